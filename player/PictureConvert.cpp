// SPDX-License-Identifier: GPL-3.0-or-later
#include "player/PictureConvert.h"

#include <algorithm>
#include <cstdio>

#include "player/EngineState.h"

namespace lkv::engine {

// Turns a region of a decoded frame into an image with libswscale. ConvertPicture clips the
// region, crops a second reference to the frame and scales into the destination, whose size and
// format the caller has already chosen. The scaler context lives in the caller's ScalerPtr between
// calls, so two threads must not share one at the same time.
QImage::Format SurfaceImageFormat() {
    return State().surfaceFormat == SurfaceFormat::kBgra32 ? QImage::Format_ARGB32 : QImage::Format_RGB16;
}

QSize DisplayShape(const AVFrame& frame, QRect region) {
    const AVRational aspect = frame.sample_aspect_ratio;
    if (aspect.num <= 0 || aspect.den <= 0 || aspect.num == aspect.den) return region.size();
    // A 720×576 region with 16:15 pixels becomes 768×576. The 64-bit product cannot overflow, and
    // the clamp keeps a very narrow shape at least one pixel wide.
    const qint64 width = qint64(region.width()) * aspect.num / aspect.den;
    return {int(std::clamp<qint64>(width, 1, 8192)), region.height()};
}

namespace {

AVPixelFormat OutputFormat(const QImage& image) {
    return image.format() == QImage::Format_RGB16 ? AV_PIX_FMT_RGB565LE : AV_PIX_FMT_BGRA;
}

}  // namespace

bool ConvertPicture(ScalerPtr& scaler, const AVFrame& frame, QRect region, QImage& destination) {
    const QRect whole(0, 0, frame.width, frame.height);
    region = region.intersected(whole);
    if (destination.isNull() || region.isEmpty()) {
        std::fputs("Cannot initialize the conversion context\n", stderr);
        return false;
    }
    // A part of the picture: the same planes seen from its corner.
    FramePtr cropped;
    const AVFrame* source = &frame;
    if (region != whole) {
        // The clone shares the picture's buffers but has its own crop fields and plane pointers,
        // so the caller's frame stays unchanged.
        cropped.reset(av_frame_clone(&frame));
        if (cropped) {
            cropped->crop_left = std::size_t(region.left());
            cropped->crop_top = std::size_t(region.top());
            // QRect::right() is the last column inside the region: for left 480 and width 960 in a
            // 1920-wide frame it is 1439, leaving 480 to crop.
            cropped->crop_right = std::size_t(frame.width - region.right() - 1);
            cropped->crop_bottom = std::size_t(frame.height - region.bottom() - 1);
            if (av_frame_apply_cropping(cropped.get(), AV_FRAME_CROP_UNALIGNED) < 0) cropped.reset();
        }
        if (!cropped) return false;
        source = cropped.get();
    }
    // sws_getCachedContext returns the old context or frees it and makes another. Releasing it
    // first keeps the reset from freeing it a second time.
    scaler.reset(sws_getCachedContext(scaler.release(), source->width, source->height, AVPixelFormat(source->format),
                                      destination.width(), destination.height(), OutputFormat(destination),
                                      SWS_BICUBIC, nullptr, nullptr, nullptr));
    if (!scaler) {
        std::fputs("Cannot initialize the conversion context\n", stderr);
        return false;
    }
    std::uint8_t* planes[4] = {destination.bits(), nullptr, nullptr, nullptr};
    int pitches[4] = {int(destination.bytesPerLine()), 0, 0, 0};
    sws_scale(scaler.get(), source->data, source->linesize, 0, source->height, planes, pitches);
    return true;
}

}  // namespace lkv::engine
