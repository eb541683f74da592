// SPDX-License-Identifier: GPL-3.0-or-later
#include "app/view/layout/MainLayout.h"

namespace lkv::view {
namespace {

// Computes the main view's rectangles for a client size from those of the skin. Relayout takes the
// control bar off the bottom, gives the video area what the borders and bars leave, and fits the
// picture into it. The side borders follow from the video area's size, and each control is placed
// by the shift its rule names.
Rect PlaceControl(const ControlRule& rule, const Rect& skinRect, const MainSkinRects& skin, Size client, Size minimum) {
    // Never negative, because Relayout returns before this for a client below the minimum.
    const int growth = client.width - minimum.width;
    switch (rule.shift) {
        case Shift::None: return skinRect;
        case Shift::WithRightEnd: return ShiftedRight(skinRect, growth);
        // Integer division drops the odd pixel: a growth of 101 moves the group by 50.
        case Shift::CentredGroup: return ShiftedRight(skinRect, growth / 2);
        case Shift::CentredAlone: {
            const int left = (client.width - skinRect.width()) / 2;
            return {left, skinRect.top, left + skinRect.width(), skinRect.bottom};
        }
        case Shift::StretchRight:
            // The right edge keeps its distance from the bar's right end: 900 on a bar ending at
            // 974 becomes 1126 for a client 1200 wide.
            return {skinRect.left, skinRect.top, skinRect.right + client.width - skin.controlBar.right,
                    skinRect.bottom};
    }
    return skinRect;
}

}  // namespace

// Tries the full height first and falls back to the full width when that picture would be too
// wide. An area of 1000 x 600 gives 800 x 600, shifted right by 100.
Rect FitPicture(const Rect& area) {
    const int areaWidth = area.width();
    const int areaHeight = area.height();
    const float fullHeightWidth = static_cast<float>(areaHeight) * kPictureAspect;
    int width = areaWidth;
    int height = areaHeight;
    if (areaWidth < static_cast<int>(fullHeightWidth)) {
        const float fullWidthHeight = static_cast<float>(areaWidth) / kPictureAspect;
        height = static_cast<int>(fullWidthHeight);
    } else {
        width = static_cast<int>(fullHeightWidth);
    }
    const int left = area.left + (areaWidth - width) / 2;
    const int top = area.top + (areaHeight - height) / 2;
    return {left, top, left + width, top + height};
}

std::optional<MainLayout> Relayout(const MainSkinRects& skin, Size client, Size minimum, bool maximisedBySystem) {
    // The calculations below rely on this check, since a smaller client could make the video area
    // negative.
    if (maximisedBySystem || client.width < minimum.width || client.height < minimum.height) return std::nullopt;
    const int W = client.width;
    const int H = client.height;
    MainLayout out;

    const int barHeight = skin.controlBar.height();
    out.controlBar = {0, H - barHeight, W, H};

    const int videoTop = skin.videoArea.top;
    const int videoHeight = H - videoTop - barHeight;
    const int videoWidth = W - skin.leftBorder.width() - skin.rightBorderUpper.width() - skin.rightEdgeStrip.width();
    const Rect pictureArea{skin.leftBorder.width(), videoTop, skin.leftBorder.width() + videoWidth,
                           videoTop + videoHeight};
    out.picture = FitPicture(pictureArea);
    // Only the top and right edges move, so the window still shares the picture's left and bottom
    // edges.
    out.pictureWindow = {out.picture.left, out.picture.top - kPictureWindowRise,
                         out.picture.right + kPictureWindowWiden, out.picture.bottom};
    out.backdrop = RectAt(TopLeft(skin.videoArea), {videoWidth, videoHeight});

    const int sideColumn = skin.videoArea.left + videoWidth;
    out.rightBorderUpper = RectAt({sideColumn, skin.rightBorderUpper.top}, SizeOf(skin.rightBorderUpper));
    // The lower border takes the video height that the upper one leaves.
    out.rightBorderLower = RectAt({sideColumn, skin.rightBorderLower.top},
                                  {skin.rightBorderLower.width(), videoHeight - skin.rightBorderUpper.height()});

    for (const ControlRule& rule : kControlRules)
        out.controls[IndexOf(rule.control)] = PlaceControl(rule, skin[rule.control], skin, client, minimum);

    // These run the full client height or width, so they overlap at the corners.
    out.leftBorder = {0, 0, skin.leftBorder.width(), H};
    out.rightEdgeStrip = {W - skin.rightEdgeStrip.width(), 0, W, H};
    out.titleBar = {0, 0, W, skin.titleBar.height()};
    return out;
}

}  // namespace lkv::view
