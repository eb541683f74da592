// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// Thumb arithmetic of the skinned scroll bars, free of any window.

namespace lkv {

// Vertical bar from top to bottom: top cap, up arrow, track, down arrow,
// bottom cap. The horizontal bar is the same with no caps.
struct BarGeometry {
    int length = 0;      // H of the vertical bar, W of the horizontal one
    int startCap = 0;    // top.h; 0 for the horizontal bar
    int startArrow = 0;  // up.h or left.w
    int endArrow = 0;    // down.h or right.w
    int endCap = 0;      // bottom.h; 0 for the horizontal bar
    int thumb = 0;       // thumb.h or thumb.w

    int TrackLength() const { return length - startCap - startArrow - endArrow - endCap - thumb; }
    int TrackStart() const { return startCap + startArrow; }
    int ThumbMax() const { return length - endCap - endArrow - thumb; }
    // Pixels of track per scroll unit; 0 when the list cannot scroll.
    double Ratio(int limit) const { return limit > 0 ? static_cast<double>(TrackLength()) / limit : 0.0; }
    int ThumbFor(int pos, int limit) const { return TrackStart() + static_cast<int>(Ratio(limit) * pos); }
    int Clamp(int thumbPos) const {
        if (thumbPos > ThumbMax()) thumbPos = ThumbMax();
        if (thumbPos < TrackStart()) thumbPos = TrackStart();
        return thumbPos;
    }
    // Scroll position that puts the thumb at thumbPos; 0 without a range.
    int PositionFor(int thumbPos, int limit) const {
        const double ratio = Ratio(limit);
        return ratio > 0.0 ? static_cast<int>((thumbPos - TrackStart()) / ratio) : 0;
    }
};

}  // namespace lkv
