// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// Where a press on a frame static lands: the body (move) or a sizing edge.

namespace lkv {

// Edge bits of a static's frame mask.
inline constexpr unsigned kFrameLeft = 1, kFrameRight = 2, kFrameTop = 4, kFrameBottom = 8;

// The system's hit-test codes.
enum HitCode : int {
    kHitNowhere = 0,
    kHitClient = 1,
    kHitLeft = 10,
    kHitRight = 11,
    kHitTop = 12,
    kHitTopLeft = 13,
    kHitTopRight = 14,
    kHitBottom = 15,
    kHitBottomLeft = 16,
    kHitBottomRight = 17,
};

// (x, y) in the static's client coordinates, client size w x h.
int FrameHitTest(int x, int y, int w, int h, unsigned mask);

// Hit code of the most recent frame-drag start of any static; read by the
// windows that resize themselves from the forwarded drag.
inline int frameDragHit = 0;

}  // namespace lkv
