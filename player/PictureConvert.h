// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// Converting a decoded picture, or a part of it, in one scaling step to the
// size and pixel format it is shown or saved at.

#include <QImage>
#include <QRect>
#include <QSize>

#include "player/VideoState.h"

namespace lkv::engine {

// The image format of the engine's surface (32-bit or 16-bit RGB).
QImage::Format SurfaceImageFormat();

// The shape a region of the picture is seen with: its size with the sample
// aspect ratio applied to the width (pixels that are not square).
QSize DisplayShape(const AVFrame& frame, QRect region);

// Converts region of frame into destination (its size and a 32-bit or 16-bit
// RGB format), with a bicubic filter that widens its taps when shrinking so
// that fine detail does not alias. scaler is the cache kept between calls.
// False, with a line on the standard error stream, when no context can be made.
bool ConvertPicture(ScalerPtr& scaler, const AVFrame& frame, QRect region, QImage& destination);

}  // namespace lkv::engine
