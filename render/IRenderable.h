// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// What the playback engine asks of a renderer: two picture surfaces that the
// decoder fills and the refresh step shows alternately.

#include <cstdint>
#include <functional>

#include <QSize>

#include "render/IDisplable.h"
#include "render/IOverlable.h"
#include "render/IShaderable.h"

class QImage;

namespace lkv {

class IRenderable : public IDisplable, public IShaderable {
  public:
    // Shows picture surface index (0 or 1) as a new picture.
    virtual RenderResult DisplayPicture(int index) = 0;
    // Copies a surface-sized picture into surface index, adding brightness to
    // every colour byte (clamped to 0..255). Fails with kRenderDeviceLost
    // when the output is gone; the engine then rebuilds its renderers.
    virtual RenderResult UploadPicture(int index, const std::uint8_t* pixels, const std::uint8_t* plane2,
                                       const std::uint8_t* plane3, int brightness) = 0;
    // The same for a picture in an image of the surface's format and of any
    // size up to 8192 × 8192 (the size PictureSizeFor asked for): without
    // brightness the surface shares the image instead of copying it, so the
    // caller writes its next picture into an image no one else holds
    // (QImage::isDetached).
    virtual RenderResult UploadSharedPicture(int index, const QImage& picture, int brightness) = 0;
    // The pixel size a picture of this shape (its display width and height)
    // is shown at: the output's size, or the largest rectangle of the
    // picture's shape inside it unless stretching. Pictures converted to this
    // size are shown without another scaling step.
    virtual QSize PictureSizeFor(QSize shape) const = 0;
    // Called, on any thread, when the size PictureSizeFor gives may have
    // changed (the window was resized). Null stops the calls.
    virtual void SetOutputChangedListener(std::function<void()> listener) = 0;
    // Puts picture in place of the one last shown and presents it again (a
    // paused picture converted anew: brightness, size, zoom). Does nothing
    // and answers false when nothing was shown yet or that surface already
    // holds a newer picture waiting to be shown.
    virtual bool ReplaceShownPicture(const QImage& picture, int brightness) = 0;
    // A picture was shown since the indexes were last reset or blanked.
    virtual bool HasShownPicture() const = 0;
    virtual int RemoveOverlay(std::uint16_t id) = 0;
    // Shows the last shown picture again; nothing before the first one.
    virtual void PresentAgain() = 0;
    virtual void ResetPictureIndexes() = 0;
    // Presents black and forgets the pictures: PresentAgain and GrabPicture
    // have nothing until the next DisplayPicture.
    virtual void Blank() = 0;
    virtual bool IsDeviceLost() const = 0;
    virtual IOverlable& Overlays() = 0;
};

}  // namespace lkv
