// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// The displaying half of a renderer: a window, picture surfaces, stretch.

#include <cstdint>
#include <vector>

#include "render/RenderResult.h"

class QWidget;

namespace lkv {

// A copy of a picture handed to the caller, rows top-down.
struct GrabbedPicture {
    std::vector<std::uint8_t> pixels;
    int width = 0;
    int height = 0;
    int pitch = 0;
};

class IDisplable {
  public:
    virtual ~IDisplable() = default;

    // window may be null for renderers that show nothing on screen.
    virtual RenderResult Initialize(QWidget* window, bool windowed) = 0;
    virtual RenderResult CheckFormatConversion(SurfaceFormat format) = 0;
    virtual RenderResult CreateVideoSurface(int width, int height, SurfaceFormat format) = 0;
    // Copies one picture into the single source surface and presents it.
    virtual RenderResult UploadAndDisplay(const std::uint8_t* plane1, const std::uint8_t* plane2,
                                          const std::uint8_t* plane3) = 0;
    // Copies what was last presented, overlays included.
    virtual RenderResult CaptureRenderTarget(GrabbedPicture& out) = 0;
    // kRenderNoPicture when no picture was shown yet.
    virtual RenderResult GrabPicture(GrabbedPicture& out) = 0;
    virtual void SetStretch(bool stretch) = 0;
    virtual bool GetStretch() const = 0;
};

}  // namespace lkv
