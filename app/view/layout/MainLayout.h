// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// Where the main view puts its bars, borders, controls and the two video
// windows for a given client size.

#include <array>
#include <optional>

#include "app/view/layout/MainSkinRects.h"

namespace lkv::view {

// The picture's aspect, in single precision on purpose: 800 x 700 must give
// an 800 x 600 picture, where double precision truncates to 599.
inline constexpr float kPictureAspect = 1.3333334f;
// The picture window reaches this far above and right of the picture.
inline constexpr int kPictureWindowRise = 15;
inline constexpr int kPictureWindowWiden = 20;

// The largest 4:3 picture inside area, centred in it.
Rect FitPicture(const Rect& area);

struct MainLayout {
    Rect titleBar;
    Rect controlBar;
    Rect leftBorder;
    Rect rightEdgeStrip;
    Rect rightBorderUpper;
    Rect rightBorderLower;
    Rect picture;                              // the 4:3 picture
    Rect pictureWindow;                        // the picture window: the picture widened and raised
    Rect backdrop;                             // the black backdrop: the whole video area
    std::array<Rect, kControlCount> controls;  // relative to their bar

    const Rect& operator[](Control c) const { return controls[IndexOf(c)]; }
};

// Nothing while the system has maximised the window or the client is below
// the minimum size: the controls keep their places then.
std::optional<MainLayout> Relayout(const MainSkinRects& skin, Size client, Size minimum, bool maximisedBySystem);

}  // namespace lkv::view
