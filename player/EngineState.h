// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// Engine-wide state (one set per process, indexed by slot) and the functions
// the engine's threads share.

#include <SDL2/SDL.h>

#include <array>
#include <atomic>
#include <cstdint>
#include <memory>
#include <mutex>
#include <set>

#include "player/EventQueue.h"
#include "player/Player.h"
#include "player/VideoState.h"
#include "render/RenderResult.h"

namespace lkv::engine {

// Engine-internal events, carrying the player (or nothing for the engine's own quit).
inline constexpr std::int32_t kAllocPictureEvent = 24;
inline constexpr std::int32_t kRefreshEvent = 25;
inline constexpr std::int32_t kQuitEvent = 26;
inline constexpr std::int32_t kResumeEvent = 27;
inline constexpr std::int32_t kEndOfRecordingEvent = 28;
inline constexpr std::int32_t kRedrawPictureEvent = 29;  // the player's shown picture, converted again
inline constexpr std::int32_t kOutputChangedEvent = 30;  // no player: a renderer's window changed size

inline constexpr int kSurfaceWidth = 640;
inline constexpr int kSurfaceHeight = 480;

// Threads of the engine: the GUI thread (the main view's calls and the
// renderer recovery), the engine start-up worker (InitEngine), the event loop
// ("lkv-events"), and per player the read, decode, refresh-ticker and SDL audio
// threads (VideoState.h).
//
// Lock order, outermost first; a thread holding one lock takes only locks
// further down the list:
//   playersLock (event loop, across each handler)
//     → pictureMutex of the player (never held while calling out)
//     → rendererLock (only to copy a renderer pointer)
//     → the renderer's surfaceLock_ (RasterRenderer)
//       → its OverlayStore lock_, then WidgetRenderer::frontLock_ or
//         HeadlessRenderer::lock_
// A player's viewLock (the shown decoded picture and the zoom) is a leaf.
// On the GUI thread a paint takes WidgetPaintRelay::lock_ → frontLock_.
// The packet queues' mutexes are leaves, and so are the locks of the wake-ups
// (Wakeup.h) and of the event queue.
struct EngineState {
    // --- GUI thread, under rendererLock -------------------------------------
    // Engine threads copy a pointer under the lock and use the renderer
    // outside it; the renderer object itself is thread-safe.
    std::mutex rendererLock;
    std::array<std::shared_ptr<IRenderable>, 2> renderers;

    // --- Immutable while started (InitEngine writes them before the event
    // loop starts; ShutdownEngine clears them after it ended) ----------------
    std::array<QWidget*, 2> windows{};
    RendererFactory factory;
    SurfaceFormat surfaceFormat = SurfaceFormat::kBgra32;
    SDL_Thread* eventLoop = nullptr;

    // --- Atomic, any thread -------------------------------------------------
    std::array<std::atomic<int>, 2> endFlags{1, 1};
    std::array<std::atomic<int>, 2> rendererSuspended{0, 0};
    std::array<std::atomic<int>, 2> redrawPending{0, 0};
    std::array<std::atomic<std::uint32_t>, 2> lastPresentTick{0, 0};
    std::array<std::atomic<int>, 2> endReported{0, 0};
    std::array<std::atomic<int>, 2> brightness{0, 0};
    std::atomic<int> volume{50};
    std::atomic<int> savedVolume{50};
    std::atomic<int> recoveryCountdown{0};  // event loop counts down, the recovery sets it
    std::atomic<int> outputChangeQueued{0};  // one kOutputChangedEvent at a time
    std::atomic<std::uint32_t> fullScreenState{0xFFFF0000u};
    std::atomic<bool> started{false};
    std::atomic<std::intptr_t> lastIdentity{0};  // of the last opened player

    // --- GUI thread only: the renderer recovery in progress -----------------
    bool recovering = false;
    double recoveryStarted = 0;  // Now() when it began

    // --- Under playersLock ---------------------------------------------------
    // Players the event loop may still dispatch to. ClosePlayer removes its
    // player under the lock, so no handler runs on a freed one.
    std::mutex playersLock;
    std::set<VideoState*> players;
};

EngineState& State();
// Every thread posts, the event loop takes. Never destroyed: an event loop the
// program abandons at exit may still wait on it.
EngineEventQueue& Events();
std::shared_ptr<IRenderable> Renderer(int slot);

std::uint32_t Ticks();
void PushEvent(std::int32_t number, void* data);

// Read thread and its components (ReadThread.cpp, VideoDecoder.cpp, AudioOutput.cpp).
int ReadThreadMain(void* player);
int RefreshThreadMain(void* player);
bool OpenVideoComponent(VideoState& vs, int streamIndex);
void CloseVideoComponent(VideoState& vs);
bool OpenAudioComponent(VideoState& vs, int streamIndex);
void CloseAudioComponent(VideoState& vs);
void PauseAudioOutput(VideoState& vs, bool pause);
// Tells the read thread that a packet left a queue, the ring or the sound ran
// dry, or the decoder drained; it wakes only when it waits for that.
void NotifyReader(VideoState& vs);
// Something the read thread must act on at once: a seek, a pause change, closing.
void WakeReader(VideoState& vs);

// Clocks and refresh (VideoRefresh.cpp).
double VideoClock(const VideoState& vs);
double AudioClock(const VideoState& vs);
double MasterClock(const VideoState& vs);
void UpdateDisplayedPts(VideoState& vs, double pts, std::int64_t position);  // picture mutex held
void TogglePause(VideoState& vs);
double TargetDelay(const VideoState& vs, double delay);
// Shows the next picture when it is due; returns when the next refresh is
// due (Now() seconds), kNever when only a wake can change anything.
double VideoRefresh(VideoState& vs);
void AllocatePicture(VideoState& vs);
void PresentAgainOnSlot(int slot);

// The shown picture converted again with the current zoom, size and
// brightness (ShownPicture.cpp): the event loop runs it, anyone queues it.
void RedrawShownPicture(VideoState& vs);
void QueueRedraw(VideoState& vs);

}  // namespace lkv::engine
