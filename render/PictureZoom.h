// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// A zoom into the decoded picture: how many times it is enlarged and which
// point of it (as fractions of its width and height) sits at the centre of the
// view. The crop it gives is scaled once to the window, so zoomed pixels are
// the recording's own.

#include <QRect>
#include <QSize>

namespace lkv {

struct PictureZoom {
    static constexpr double kMin = 1.0;
    static constexpr double kMax = 8.0;
    double factor = 1.0;
    double centreX = 0.5;
    double centreY = 0.5;

    bool Zoomed() const { return factor > kMin; }
    bool operator==(const PictureZoom&) const = default;
};

// The zoom with its factor within 1..8 and its centre moved just far enough
// that the crop stays inside the picture.
PictureZoom Clamped(const PictureZoom& zoom);

// The part of a picture of size frame that the zoom shows: frame / factor,
// at least one pixel, about the centre and inside the picture; all of it at 1×.
// Left and top are even so that subsampled colour planes start on a sample.
QRect ZoomCrop(QSize frame, const PictureZoom& zoom);

}  // namespace lkv
