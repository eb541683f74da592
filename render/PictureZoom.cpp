// SPDX-License-Identifier: GPL-3.0-or-later
#include "render/PictureZoom.h"

#include <algorithm>
#include <cmath>

namespace lkv {

// Turns a zoom into a crop rectangle inside the picture. ZoomCrop passes its input through the
// clamping first, so it accepts out-of-range and non-finite values. At factor 4 half the view is
// 0.125, so a centre of 0.05 moves to 0.125.
PictureZoom Clamped(const PictureZoom& zoom) {
    PictureZoom out = zoom;
    out.factor = std::isfinite(zoom.factor) ? std::clamp(zoom.factor, PictureZoom::kMin, PictureZoom::kMax) : 1.0;
    const double half = 0.5 / out.factor;
    const auto centre = [half](double c) { return std::isfinite(c) ? std::clamp(c, half, 1.0 - half) : 0.5; };
    out.centreX = centre(zoom.centreX);
    out.centreY = centre(zoom.centreY);
    return out;
}

QRect ZoomCrop(QSize frame, const PictureZoom& zoom) {
    if (frame.isEmpty()) return {};
    const PictureZoom z = Clamped(zoom);
    if (!z.Zoomed()) return QRect(QPoint(0, 0), frame);
    const auto side = [&](int whole) { return std::clamp(int(std::lround(whole / z.factor)), 1, whole); };
    const int width = side(frame.width());
    const int height = side(frame.height());
    const auto start = [](double centre, int whole, int part) {
        // For 1920 pixels at factor 2 and centre 0.5, part is 960 and first is 480.
        int first = int(std::lround(centre * whole - part / 2.0));
        first = std::clamp(first, 0, whole - part);
        // Rounding down keeps the crop inside.
        return first & ~1;
    };
    return QRect(start(z.centreX, frame.width(), width), start(z.centreY, frame.height(), height), width, height);
}

}  // namespace lkv
