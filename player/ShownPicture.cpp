// SPDX-License-Identifier: GPL-3.0-or-later
// The picture on screen converted again: while paused after a change of
// brightness, zoom or window size, and at the recording's own size for the
// frame tools.

#include <cstring>

#include "player/EngineState.h"
#include "player/PictureConvert.h"
#include "render/Brightness.h"

namespace lkv {
namespace engine {

namespace {

// A reference to the shown decoded picture and the zoom; false before one.
bool CopyShown(const VideoState& vs, AVFrame& copy, PictureZoom& zoom) {
    // The lock covers only the zoom and taking a reference, so the slow conversion runs without
    // it. The reference keeps the pixels alive even if shownDecoded moves on to another picture
    // meanwhile.
    std::lock_guard guard(vs.viewLock);
    zoom = vs.zoom;
    return vs.shownDecoded->buf[0] && av_frame_ref(&copy, vs.shownDecoded.get()) == 0;
}

}  // namespace

void RedrawShownPicture(VideoState& vs) {
    // Cleared before the zoom and picture are read: a change that comes during the conversion then
    // queues another redraw instead of being lost.
    vs.redrawQueued = 0;
    EngineState& s = State();
    const int slot = vs.slot & 1;
    if (s.rendererSuspended[slot]) return;
    const std::shared_ptr<IRenderable> renderer = Renderer(slot);
    if (!renderer || !renderer->HasShownPicture()) return;
    FramePtr shown(av_frame_alloc());
    PictureZoom zoom;
    if (!shown || !CopyShown(vs, *shown, zoom)) return;
    const QRect crop = ZoomCrop(QSize(shown->width, shown->height), zoom);
    QImage picture(renderer->PictureSizeFor(DisplayShape(*shown, crop)), SurfaceImageFormat());
    // redrawScaler is separate from the scaler the decode thread uses in QueuePicture, so the two
    // conversions share no scaler state.
    if (picture.isNull() || !ConvertPicture(vs.redrawScaler, *shown, crop, picture)) return;
    renderer->ReplaceShownPicture(picture, s.brightness[slot]);
}

void QueueRedraw(VideoState& vs) {
    // The exchange returns the old value, so only the first request of a burst pushes an event:
    // ten zoom steps made before it is handled give one redraw, with the last zoom.
    if (!vs.redrawQueued.exchange(1)) PushEvent(kRedrawPictureEvent, &vs);
}

}  // namespace engine

using namespace engine;

void RedrawPicture(VideoState* player) {
    if (player) QueueRedraw(*player);
}

void SetPictureZoom(VideoState* player, const PictureZoom& zoom) {
    if (!player) return;
    {
        std::lock_guard guard(player->viewLock);
        // Stored already clamped, so the decode thread and the redraw can use it as it is.
        player->zoom = Clamped(zoom);
    }
    QueueRedraw(*player);
}

PictureZoom GetPictureZoom(VideoState* player) {
    if (!player) return {};
    std::lock_guard guard(player->viewLock);
    return player->zoom;
}

namespace {

// Runs use on the live player of slot, if any, under the players' lock.
template <typename Use>
void WithSlotPlayer(int slot, Use use) {
    EngineState& s = State();
    // FreePlayer erases a player under this lock before deleting it, so the player stays alive
    // while use runs. The callbacks take viewLock inside it; use must not take playersLock again.
    std::lock_guard guard(s.playersLock);
    for (VideoState* player : s.players)
        if ((player->slot & 1) == (slot & 1)) {
            use(*player);
            return;
        }
}

}  // namespace

void SetSlotPictureZoom(int slot, const PictureZoom& zoom) {
    WithSlotPlayer(slot, [&](VideoState& player) { SetPictureZoom(&player, zoom); });
}

PictureZoom SlotPictureZoom(int slot) {
    PictureZoom zoom;
    WithSlotPlayer(slot, [&](VideoState& player) { zoom = GetPictureZoom(&player); });
    return zoom;
}

// The shape of the whole picture, whatever the zoom; an empty size when the slot has no player or
// nothing has been shown.
QSize SlotPictureShape(int slot) {
    QSize shape;
    WithSlotPlayer(slot, [&](VideoState& player) {
        std::lock_guard guard(player.viewLock);
        const AVFrame& shown = *player.shownDecoded;
        if (shown.buf[0]) shape = DisplayShape(shown, QRect(0, 0, shown.width, shown.height));
    });
    return shape;
}

RenderResult GrabCurrentFrame(VideoState* vs, GrabbedPicture& out, QSize size) {
    if (!vs) return kRenderInvalidCall;
    EngineState& s = State();
    const int slot = vs->slot & 1;
    if (s.rendererSuspended[slot]) {
        s.redrawPending[slot] = 1;
        return kRenderDeviceLost;
    }
    const std::shared_ptr<IRenderable> renderer = Renderer(slot);
    if (!renderer) return kRenderInvalidCall;
    if (!renderer->HasShownPicture()) return kRenderNoPicture;
    FramePtr shown(av_frame_alloc());
    PictureZoom zoom;
    if (!shown || !CopyShown(*vs, *shown, zoom)) return kRenderNoPicture;
    // The recording's own pixels: the whole picture, or the zoom's part of it.
    const QRect crop = ZoomCrop(QSize(shown->width, shown->height), zoom);
    // An empty size means one pixel per source pixel of the crop. A given size is limited on each
    // side by itself: 10000x4000 becomes 8192x4000.
    QImage picture(size.isEmpty() ? crop.size() : size.boundedTo(QSize(8192, 8192)), QImage::Format_ARGB32);
    ScalerPtr scaler;
    if (picture.isNull() || !ConvertPicture(scaler, *shown, crop, picture)) return kRenderNotAvailable;
    // The pixels come from the decoded picture, which carries no brightness, so it is applied
    // here.
    picture = Brightened(picture, s.brightness[slot]);
    out.width = picture.width();
    out.height = picture.height();
    // Four bytes per ARGB32 pixel and no padding between rows: a width of 1920 gives a pitch of
    // 7680.
    out.pitch = out.width * 4;
    out.pixels.resize(std::size_t(out.pitch) * std::size_t(out.height));
    for (int y = 0; y < out.height; ++y)
        std::memcpy(out.pixels.data() + std::size_t(out.pitch) * y, picture.constScanLine(y), std::size_t(out.pitch));
    return kRenderOk;
}

}  // namespace lkv
