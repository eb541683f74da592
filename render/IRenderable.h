#pragma once
// What the playback engine asks of a renderer: two picture surfaces that the
// decoder fills and the refresh step shows alternately.

#include <cstdint>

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
    // The same for a picture in an image of the surface's size and format:
    // without brightness the surface shares the image instead of copying it,
    // so the caller writes its next picture into an image no one else holds
    // (QImage::isDetached).
    virtual RenderResult UploadSharedPicture(int index, const QImage& picture, int brightness) = 0;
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
