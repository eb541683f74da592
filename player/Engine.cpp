// SPDX-License-Identifier: GPL-3.0-or-later
// Engine start-up and shut-down, the engine's event loop and the rebuilding
// of lost renderers.

#include <cstdio>
#include <cstdlib>

extern "C" {
#include <libavutil/log.h>
#include <libavutil/mem.h>
#include <libavutil/time.h>
}

#include "player/EngineState.h"
#include "player/MessageSink.h"
#include "render/WidgetRenderer.h"

namespace lkv {
namespace engine {

EngineState& State() {
    static EngineState state;
    return state;
}

EngineEventQueue& Events() {
    static EngineEventQueue* const queue = std::make_unique<EngineEventQueue>().release();
    return *queue;
}

std::shared_ptr<IRenderable> Renderer(int slot) {
    EngineState& s = State();
    std::lock_guard guard(s.rendererLock);
    return s.renderers[slot & 1];
}

double Now() { return double(av_gettime_relative()) / 1000000.0; }

std::uint32_t Ticks() { return SDL_GetTicks(); }

void PushEvent(std::int32_t number, void* data) { Events().Push({number, data}); }

namespace {

constexpr std::size_t kMaxLibraryAllocation = std::size_t(512) << 20;

std::unique_ptr<IRenderable> MakeRenderer(int slot) {
    EngineState& s = State();
    if (s.factory) return s.factory(slot);
    return std::make_unique<WidgetRenderer>();
}

// Initialize, surface, stretch; null when a step fails. trace prints each
// step's result as the recovery does.
std::shared_ptr<IRenderable> CreateRenderer(int slot, const char* traceInit, const char* traceSurface) {
    EngineState& s = State();
    std::shared_ptr<IRenderable> renderer = MakeRenderer(slot);
    if (!renderer) return nullptr;
    RenderResult hr = renderer->Initialize(s.windows[slot], true);
    if (traceInit) std::printf(traceInit, unsigned(hr));
    if (hr < 0) return nullptr;
    hr = renderer->CreateVideoSurface(kSurfaceWidth, kSurfaceHeight, s.surfaceFormat);
    if (hr < 0 && !traceSurface) {
        // Try the RGB format that matches the desktop once more.
        s.surfaceFormat = SurfaceFormat::kBgra32;
        hr = renderer->CreateVideoSurface(kSurfaceWidth, kSurfaceHeight, s.surfaceFormat);
    }
    if (traceSurface) std::printf(traceSurface, unsigned(hr));
    if (hr < 0) return nullptr;
    // Pictures keep the recording's shape, bordered in black.
    renderer->SetStretch(false);
    // A window dragged larger resizes many times a second: one redraw waits at a time.
    renderer->SetOutputChangedListener([] {
        if (!State().outputChangeQueued.exchange(1)) PushEvent(kOutputChangedEvent, nullptr);
    });
    return renderer;
}

void DestroyRenderers() {
    EngineState& s = State();
    std::array<std::shared_ptr<IRenderable>, 2> old;
    {
        std::lock_guard guard(s.rendererLock);
        old.swap(s.renderers);
    }
    for (auto& renderer : old)
        if (renderer) renderer->Overlays().RemoveAllOverlays();
}

bool IsLive(VideoState* vs) { return State().players.count(vs) != 0; }

void CheckRendererHealth() {
    EngineState& s = State();
    const int countdown = s.recoveryCountdown;
    if (countdown <= 0) {
        std::shared_ptr<IRenderable> renderer0 = Renderer(0);
        if (renderer0 && renderer0->IsDeviceLost() && !s.rendererSuspended[0] && !s.rendererSuspended[1]) {
            s.rendererSuspended[0] = 1;
            s.rendererSuspended[1] = 1;
            NotifyMainView(msg::WM_VIEW_RESET_RENDERERS, 0, 0);
        }
    } else if (countdown == 1) {
        s.recoveryCountdown = 0;
        s.rendererSuspended[0] = 1;
        s.rendererSuspended[1] = 1;
        NotifyMainView(msg::WM_VIEW_RESET_RENDERERS, 0, 0);
    } else {
        s.recoveryCountdown = countdown - 1;
    }
}

int EngineEventLoop(void*) {
    EngineState& s = State();
    for (;;) {
        // The loop sleeps until an event comes. Only while a failed recovery
        // counts down does it also wake every millisecond, so that the retry
        // comes after about as long as 2000 events took at the ticker's old pace.
        std::optional<std::chrono::milliseconds> tick;
        if (s.recoveryCountdown > 1) tick = std::chrono::milliseconds(1);
        const std::optional<EngineEvent> event = Events().Wait(tick);
        CheckRendererHealth();
        if (!event) continue;
        auto* vs = static_cast<VideoState*>(event->data);
        if (event->number == kQuitEvent) {
            // A player that failed to open its streams sends this too; its
            // failure reaches the main view through OpenPlayer, and the loop
            // keeps serving the next recording. Only the engine's own quit ends it.
            if (!vs) break;
            continue;
        }
        std::lock_guard guard(s.playersLock);
        if (event->number == kOutputChangedEvent) {
            s.outputChangeQueued = 0;
            for (VideoState* player : s.players) RedrawShownPicture(*player);
            continue;
        }
        if (!vs || !IsLive(vs)) continue;
        switch (event->number) {
            case kAllocPictureEvent: AllocatePicture(*vs); break;
            case kRefreshEvent: vs->refresh.Handled(vs->tickerEnded ? kNever : VideoRefresh(*vs)); break;
            case kResumeEvent:
                SDL_LockMutex(vs->pictureMutex);
                vs->paused = 0;
                vs->frameTimer = Now();
                SDL_CondBroadcast(vs->pictureCond);
                SDL_UnlockMutex(vs->pictureMutex);
                vs->refresh.Wake();
                WakeReader(*vs);
                break;
            case kEndOfRecordingEvent: s.endReported[vs->slot & 1] = 1; break;
            case kRedrawPictureEvent: RedrawShownPicture(*vs); break;
            default: break;
        }
    }
    return 0;
}

}  // namespace

void PresentAgainOnSlot(int slot) {
    EngineState& s = State();
    if (s.rendererSuspended[slot]) {
        s.redrawPending[slot] = 1;
        return;
    }
    if (auto renderer = Renderer(slot)) renderer->PresentAgain();
    s.redrawPending[slot] = 0;
}

}  // namespace engine

using namespace engine;

bool InitEngine(QWidget* window0, QWidget* window1, RendererFactory factory) {
    EngineState& s = State();
    if (s.started) return false;
    av_log_set_level(AV_LOG_QUIET);
    av_log_set_flags(AV_LOG_SKIP_REPEATED);
    // No single allocation of the libraries may exceed this, so a size field
    // in a hostile file cannot make them reserve gigabytes.
    av_max_alloc(kMaxLibraryAllocation);
    SDL_SetHint(SDL_HINT_NO_SIGNAL_HANDLERS, "1");
    // Qt owns the windows; SDL gives audio, timers and the event queue.
    if (SDL_Init(SDL_INIT_AUDIO | SDL_INIT_TIMER | SDL_INIT_EVENTS) != 0) return false;
    static const bool quitAtExit = (std::atexit(SDL_Quit), true);
    (void)quitAtExit;
    SDL_EventState(SDL_SYSWMEVENT, SDL_IGNORE);
    SDL_EventState(SDL_WINDOWEVENT, SDL_IGNORE);
    SDL_FlushEvents(SDL_FIRSTEVENT, SDL_LASTEVENT);
    Events().Clear();

    s.surfaceFormat = SurfaceFormat::kBgra32;  // X11 desktops are 24/32-bit
    s.windows = {window0, window1};
    s.factory = std::move(factory);
    s.recoveryCountdown = 0;
    s.outputChangeQueued = 0;
    s.recovering = false;
    s.rendererSuspended[0] = s.rendererSuspended[1] = 0;
    s.endFlags[0] = s.endFlags[1] = 1;
    (void)FlushPacket();

    s.eventLoop = SDL_CreateThread(EngineEventLoop, "lkv-events", nullptr);
    if (!s.eventLoop) return false;
    s.started = true;

    std::shared_ptr<IRenderable> renderer0 = CreateRenderer(0, nullptr, nullptr);
    if (!renderer0) {
        ShutdownEngine();
        return false;
    }
    std::shared_ptr<IRenderable> renderer1 = CreateRenderer(1, nullptr, nullptr);
    {
        std::lock_guard guard(s.rendererLock);
        s.renderers = {renderer0, renderer1};
    }
    s.redrawPending[0] = s.redrawPending[1] = 1;
    return true;
}

void ShutdownEngine() {
    EngineState& s = State();
    if (!s.started) return;
    PushEvent(kQuitEvent, nullptr);
    SDL_WaitThread(s.eventLoop, nullptr);
    s.eventLoop = nullptr;
    DestroyRenderers();
    s.factory = nullptr;
    s.started = false;
}

namespace {

// After suspending, engine threads may still be inside a renderer: give them
// this long, then wait up to kRecoveryFlagWait for both slots to show that
// they noticed the suspension.
constexpr double kRecoverySettle = 2.0;    // s
constexpr double kRecoveryFlagWait = 8.0;  // s
constexpr int kRecoveryPollMs = 20;

RecoveryStatus RebuildRenderers() {
    EngineState& s = State();
    DestroyRenderers();

    std::shared_ptr<IRenderable> renderer0 = CreateRenderer(0, "[*1] hr = 0x%08X\n", "[*2] hr = 0x%08X\n");
    std::shared_ptr<IRenderable> renderer1 =
        renderer0 ? CreateRenderer(1, "[*5] hr = 0x%08X\n", "[*6] hr = 0x%08X\n") : nullptr;
    std::fflush(stdout);
    if (!renderer0 || !renderer1) {
        for (auto* r : {renderer0.get(), renderer1.get()})
            if (r) r->Overlays().RemoveAllOverlays();
        s.recoveryCountdown = 2000;
        return RecoveryStatus::kFailed;
    }
    {
        std::lock_guard guard(s.rendererLock);
        s.renderers = {renderer0, renderer1};
    }
    s.redrawPending[0] = s.redrawPending[1] = 1;
    s.rendererSuspended[0] = s.rendererSuspended[1] = 0;
    s.recoveryCountdown = 0;
    return RecoveryStatus::kDone;
}

}  // namespace

void BeginRecoverRenderers() {
    EngineState& s = State();
    if (s.recovering) return;
    s.rendererSuspended[0] = s.rendererSuspended[1] = 1;
    s.recovering = true;
    s.recoveryStarted = Now();
}

RecoveryStatus PollRecoverRenderers() {
    EngineState& s = State();
    if (!s.recovering) return RecoveryStatus::kIdle;
    const double waited = Now() - s.recoveryStarted;
    if (waited < kRecoverySettle) return RecoveryStatus::kPending;
    const bool noticed = s.redrawPending[0] && s.redrawPending[1];
    if (!noticed && waited < kRecoverySettle + kRecoveryFlagWait) return RecoveryStatus::kPending;
    s.recovering = false;
    return RebuildRenderers();
}

RecoveryStatus RecoverRenderers() {
    BeginRecoverRenderers();
    RecoveryStatus status;
    while ((status = PollRecoverRenderers()) == RecoveryStatus::kPending) SDL_Delay(kRecoveryPollMs);
    return status;
}

void BlankVideo(int slot) {
    EngineState& s = State();
    slot &= 1;
    // A suspended slot gets fresh renderers, and those start black.
    if (s.rendererSuspended[slot]) return;
    if (auto renderer = Renderer(slot)) renderer->Blank();
}

std::shared_ptr<IRenderable> EngineRenderer(int slot) { return Renderer(slot); }

std::atomic<int>& EngineVolume() { return State().volume; }

std::atomic<int>& EngineBrightnessOffset(int slot) { return State().brightness[slot & 1]; }

std::atomic<std::uint32_t>& FullScreenState() { return State().fullScreenState; }

}  // namespace lkv
