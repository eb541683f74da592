// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// The six kinds of layout item. Image fields are null where the layout names
// no picture or names one the module lacks; coordinates are layout pixels.

#include "skin/common/ColorRef.h"
#include "skin/common/SkinId.h"
#include "skin/common/SkinPicture.h"

namespace lkv {

struct SkinButton {
    SkinId id = 0;
    SkinPicture normal, hover, press, disable, mask;
    int x = 0, y = 0, width = 0, height = 0;
};

struct SkinSlider {
    SkinId id = 0;
    SkinPicture thumb_normal, thumb_hover, thumb_press, thumb_disable, blank;
    int x = 0, y = 0, width = 0, height = 0;
};

struct SkinStatic {
    SkinId id = 0;
    SkinPicture start, middle, end;
    int x = 0, y = 0, width = 0, height = 0;
};

struct SkinDummy {
    SkinId id = 0;
    SkinPicture bg;
    int x = 0, y = 0, width = 0, height = 0;
};

struct SkinList {
    SkinId id = 0;
    SkinPicture col_hdr_start, col_hdr_span, col_hdr_end, hor_scrollbar_left_arrow, hor_scrollbar_right_arrow,
        hor_scrollbar_thumb, hor_scrollbar_span, ver_scrollbar_top, ver_scrollbar_bottom, ver_scrollbar_up_arrow,
        ver_scrollbar_down_arrow, ver_scrollbar_span, ver_scrollbar_thumb;
    int x = 0, y = 0, width = 0, height = 0;
};

struct SkinCombo {
    SkinId id = 0;
    SkinPicture combo_left, combo_center, combo_right, list_top, list_left, list_right, list_bottom;
    int x = 0, y = 0, width = 0, height = 0;
    ColorRef highlight_bg = 0, highlight_fg = 0, normal_bg = 0, normal_fg = 0;
};

}  // namespace lkv
