// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// The creation pattern of every skinned window: the control goes where the
// skin puts its id (relative to an origin), reports to the window that
// handles its commands, and draws the pictures the skin gives that id.

#include <cstdint>

#include "skin/controls/CButtonEx.h"
#include "skin/controls/CSliderCtrlEx.h"
#include "skin/controls/CStaticEx.h"
#include "skin/controls/SkinSource.h"

namespace lkv {

struct SkinControlSpec {
    SkinId id = 0;
    Rect origin;  // empty for top-level pieces
    int controlId = 0;
    QObject* notifyTarget = nullptr;  // the window that handles the commands
    std::uint32_t styleBits = 0;      // added to the control's own
};

// Children of parent; Qt's parent ownership frees them.
CButtonEx* CreateSkinButton(const SkinSource& skin, QWidget* parent, const SkinControlSpec& request);
CStaticEx* CreateSkinStatic(const SkinSource& skin, QWidget* parent, const SkinControlSpec& request);
CSliderCtrlEx* CreateSkinSlider(const SkinSource& skin, QWidget* parent, const SkinControlSpec& request);

}  // namespace lkv
