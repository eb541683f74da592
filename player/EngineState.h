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

#include "player/Player.h"
#include "player/VideoState.h"
#include "render/RenderResult.h"

namespace lkv::engine {

// Engine-internal events; the user code carries the number.
inline constexpr std::int32_t kAllocPictureEvent = 24;
inline constexpr std::int32_t kRefreshEvent = 25;
inline constexpr std::int32_t kQuitEvent = 26;
inline constexpr std::int32_t kResumeEvent = 27;
inline constexpr std::int32_t kEndOfRecordingEvent = 28;

inline constexpr int kSurfaceWidth = 640;
inline constexpr int kSurfaceHeight = 480;

struct EngineState {
    std::mutex rendererLock;  // guards the two pointers, not the renderers
    std::array<std::shared_ptr<IRenderable>, 2> renderers;
    std::array<QWidget*, 2> windows{};
    RendererFactory factory;

    std::array<std::atomic<int>, 2> endFlags{1, 1};
    std::array<std::atomic<int>, 2> rendererSuspended{0, 0};
    std::array<std::atomic<int>, 2> redrawPending{0, 0};
    std::array<std::atomic<std::uint32_t>, 2> lastPresentTick{0, 0};
    std::array<std::atomic<int>, 2> endReported{0, 0};
    std::array<std::atomic<int>, 2> brightness{0, 0};
    std::atomic<int> volume{50};
    std::atomic<int> savedVolume{50};
    std::atomic<int> recoveryCountdown{0};
    std::atomic<std::uint32_t> fullScreenState{0xFFFF0000u};
    SurfaceFormat surfaceFormat = SurfaceFormat::kBgra32;

    std::atomic<bool> started{false};
    SDL_Thread* eventLoop = nullptr;

    // Players the event loop may still dispatch to. ClosePlayer removes its
    // player under the lock, so no handler runs on a freed one.
    std::mutex playersLock;
    std::set<VideoState*> players;
};

EngineState& State();
std::shared_ptr<IRenderable> Renderer(int slot);

double Now();  // seconds, monotonic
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

// Clocks and refresh (Clocks.cpp, VideoRefresh.cpp).
double VideoClock(const VideoState& vs);
double AudioClock(const VideoState& vs);
double MasterClock(const VideoState& vs);
void UpdateDisplayedPts(VideoState& vs, double pts, std::int64_t position);  // picture mutex held
void TogglePause(VideoState& vs);
double TargetDelay(const VideoState& vs, double delay);
void VideoRefresh(VideoState& vs);
void AllocatePicture(VideoState& vs);
void PresentAgainOnSlot(int slot);

}  // namespace lkv::engine
