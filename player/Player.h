#pragma once
// The playback engine's control surface: one recording at a time in slot 0,
// shown through renderer 0; renderer 1 stays black. The main view learns about
// the engine through the two position queries and the messages posted to its
// sink (MessageSink.h).

#include <atomic>
#include <cstdint>
#include <filesystem>
#include <functional>
#include <memory>
#include <string>

#include "render/IRenderable.h"

class QWidget;

namespace lkv {

struct VideoState;

// Makes an uninitialised renderer for a slot; the engine initialises it on the
// slot's window. The default makes widget renderers.
using RendererFactory = std::function<std::unique_ptr<IRenderable>(int slot)>;

bool InitEngine(QWidget* window0, QWidget* window1, RendererFactory factory = {});
void ShutdownEngine();

// folder + file name of the recording; none when it cannot be played.
VideoState* OpenPlayer(const std::filesystem::path& folder, const std::string& fileName);
void ClosePlayer(VideoState* player);
// Until set, nothing is presented.
void SetVisible(VideoState* player, bool visible);

void Resume(VideoState* player);
void HoldPaused(VideoState* player);
void PauseOrStep(VideoState* player);
void SetSpeed(VideoState* player, double speed);
void SeekToFraction(VideoState* player, double fraction);
std::int64_t GetPositionSeconds(VideoState* player);
double GetPositionFraction(VideoState* player);
void RequestRedraw(VideoState* player);
void SetFullScreenMode(VideoState* player, int mode);
RenderResult GrabCurrentFrame(VideoState* player, GrabbedPicture& out);
void RecoverRenderers();

// Engine-wide values the main view writes directly.
std::atomic<int>& EngineVolume();                    // 0..128, 50 at start
std::atomic<int>& EngineBrightnessOffset(int slot);  // added to every colour byte
// Low 16 bits 1 while full screen, high 16 bits the slot shown (0xFFFF none).
std::atomic<std::uint32_t>& FullScreenState();

// What tools and tests observe of a player.
struct PlayerStats {
    std::int64_t picturesShown = 0;
    std::int64_t earlyDrops = 0;
    std::int64_t lateDrops = 0;
    double displayedPts = 0;         // seconds, of the picture last shown
    std::int64_t samplesConsumed = 0;  // sample frames handed to the output
    double consumedPosition = 0;     // stream time of the last handed-out sample
    double secondsSinceConsumed = 0; // since those samples were handed out
    double outputBufferSeconds = 0;  // one output buffer
    bool hasAudio = false;
    bool hasVideo = false;
    bool seekSettled = false;        // no seek pending or settling, ring empty
    double durationSeconds = 0;
};
PlayerStats GetPlayerStats(VideoState* player);
// The renderer of a slot (may change after a recovery).
std::shared_ptr<IRenderable> EngineRenderer(int slot);

}  // namespace lkv
