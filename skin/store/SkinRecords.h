#pragma once
// The six kinds of layout item. Image fields are null where the layout names
// no picture or names one the module lacks; coordinates are layout pixels.

#include "skin/store/SkinBitmap.h"

#include <cstdint>

namespace lkv {

using SkinId = std::uint32_t;
// A colour as the layout gives it: red in the low byte, then green, blue.
using Colorref = std::uint32_t;

inline constexpr Colorref MakeColorref(int r, int g, int b) {
    return Colorref(r & 0xFF) | (Colorref(g & 0xFF) << 8) | (Colorref(b & 0xFF) << 16);
}

struct SkinButton {
    SkinId id = 0;
    SkinImage normal, hover, press, disable, mask;
    int x = 0, y = 0, width = 0, height = 0;
};

struct SkinSlider {
    SkinId id = 0;
    SkinImage thumb_normal, thumb_hover, thumb_press, thumb_disable, blank;
    int x = 0, y = 0, width = 0, height = 0;
};

struct SkinStatic {
    SkinId id = 0;
    SkinImage start, middle, end;
    int x = 0, y = 0, width = 0, height = 0;
};

struct SkinDummy {
    SkinId id = 0;
    SkinImage bg;
    int x = 0, y = 0, width = 0, height = 0;
};

struct SkinList {
    SkinId id = 0;
    SkinImage col_hdr_start, col_hdr_span, col_hdr_end, hor_scrollbar_left_arrow, hor_scrollbar_right_arrow,
        hor_scrollbar_thumb, hor_scrollbar_span, ver_scrollbar_top, ver_scrollbar_bottom, ver_scrollbar_up_arrow,
        ver_scrollbar_down_arrow, ver_scrollbar_span, ver_scrollbar_thumb;
    int x = 0, y = 0, width = 0, height = 0;
};

struct SkinCombo {
    SkinId id = 0;
    SkinImage combo_left, combo_center, combo_right, list_top, list_left, list_right, list_bottom;
    int x = 0, y = 0, width = 0, height = 0;
    Colorref highlight_bg = 0, highlight_fg = 0, normal_bg = 0, normal_fg = 0;
};

}  // namespace lkv
