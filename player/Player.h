// SPDX-License-Identifier: GPL-3.0-or-later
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

#include <QSize>

#include "render/IRenderable.h"
#include "render/PictureZoom.h"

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
bool IsVisible(VideoState* player);
// True once the recording has played to its end (the position queries then
// return −1). False while it plays, also when its length is unknown and
// GetPositionFraction is −1 throughout.
bool HasEnded(VideoState* player);
// The player's identity in the messages it posts (lParam of 10009): the low
// bit is the slot, the rest counts players opened in this process. Never 0 and
// never reused, so a message still queued from a closed player matches no
// later one: the receiver compares lParam with its current player's identity.
std::intptr_t PlayerIdentity(VideoState* player);

void Resume(VideoState* player);
void HoldPaused(VideoState* player);
void PauseOrStep(VideoState* player);
void SetSpeed(VideoState* player, double speed);
void SeekToFraction(VideoState* player, double fraction);
std::int64_t GetPositionSeconds(VideoState* player);
double GetPositionFraction(VideoState* player);
void RequestRedraw(VideoState* player);
// Without a player only leaving full screen (mode 0) is taken.
void SetFullScreenMode(VideoState* player, int mode);
// The picture on screen at the recording's own pixels (the zoom's part of it
// while zoomed), with the brightness offset; kRenderNoPicture before one.
// A size converts it once, straight from the decoded picture, to that size.
RenderResult GrabCurrentFrame(VideoState* player, GrabbedPicture& out, QSize size = {});
// Converts the shown picture again with the current brightness, zoom and
// window size, so that a paused picture follows them.
void RedrawPicture(VideoState* player);
// The zoom into the player's pictures (1× when it opens); setting it shows the
// paused picture zoomed too.
void SetPictureZoom(VideoState* player, const PictureZoom& zoom);
PictureZoom GetPictureZoom(VideoState* player);
// The same for whichever player is open on a slot, for the slot's video
// window: nothing happens (and 1× is answered) while none is.
void SetSlotPictureZoom(int slot, const PictureZoom& zoom);
PictureZoom SlotPictureZoom(int slot);
// The shape of the slot's shown picture (display width and height); empty
// before one was shown.
QSize SlotPictureShape(int slot);
// The slot's video window turns black and keeps no picture to present again
// or grab until the next one is shown (after Stop, while nothing is open).
void BlankVideo(int slot);

// Rebuilding both renderers after 10007. Begin suspends them; Poll, called
// from the GUI thread's timer, stays pending for 2 s and then until every
// engine thread has left the renderers (8 s at most), and then rebuilds them
// on the calling thread. A failure makes the engine ask again later (10007).
enum class RecoveryStatus { kIdle, kPending, kDone, kFailed };
void BeginRecoverRenderers();
RecoveryStatus PollRecoverRenderers();
// Both in one call, blocking up to 10 s: only where nothing the renderers
// need runs on the calling thread (headless renderers, tools).
RecoveryStatus RecoverRenderers();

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
    double displayedPts = 0;           // seconds, of the picture last shown
    std::int64_t samplesConsumed = 0;  // sample frames handed to the output
    double consumedPosition = 0;       // stream time of the last handed-out sample
    double secondsSinceConsumed = 0;   // since those samples were handed out
    double outputBufferSeconds = 0;    // one output buffer
    bool hasAudio = false;
    bool hasVideo = false;
    bool seekSettled = false;  // no seek pending or settling, ring empty
    bool seekFailed = false;   // the last seek could not be done or its target lies past the last picture
    bool readError = false;    // the input can no longer be read (10009 was posted)
    double durationSeconds = 0;
};
PlayerStats GetPlayerStats(VideoState* player);
// The renderer of a slot (may change after a recovery).
std::shared_ptr<IRenderable> EngineRenderer(int slot);

}  // namespace lkv
