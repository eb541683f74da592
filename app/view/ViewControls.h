// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// The main view's own skinned controls: title bar, borders, control bar.

#include <span>

#include "app/view/layout/ControlPlacement.h"
#include "platform/MessageIds.h"
#include "skin/controls/SkinControlTable.h"

namespace lkv::view {

inline constexpr int kTitleBar = 20042;
inline constexpr int kLeftBorder = 20043;
inline constexpr int kRightBorderUpper = 20044;
inline constexpr int kRightStrip = 20045;
inline constexpr int kControlBar = 20046;
inline constexpr int kRightBorderLower = 20053;
inline constexpr int kVolumeSlider = 20004;
inline constexpr int kRateSlider = 20018;
inline constexpr int kBrightnessSlider = 20029;
inline constexpr int kPositionSlider = 20017;
inline constexpr int kSpeedText = 20047;
inline constexpr int kUnitLabel = 20050;
inline constexpr int kSecondUnitLabel = 20051;
inline constexpr int kRateText = 20049;
inline constexpr int kTimeText = 20054;
// A button's control id is the command it sends (platform/MessageIds.h).
constexpr int Button(cmd::CommandId command) { return int(command); }

std::span<const ControlRow> MainViewRows();

// The adjustment group shares its id with the control bar; it is found by row.
inline constexpr std::size_t kAdjustmentGroupRow = 25;
// Where the adjustment and position sliders start, on the view and on the
// control panel alike.
struct SliderStart {
    int rangeMax;
    int position;
};
inline constexpr SliderStart kVolumeStart{128, 64};
inline constexpr SliderStart kRateStart{10, 5};
inline constexpr SliderStart kBrightnessStart{30, 15};
inline constexpr SliderStart kPositionStart{100, 0};
// Does nothing unless slider is a skinned slider.
void StartSlider(QWidget* slider, SliderStart start);

// The control id of each control the layout moves.
int ControlIdOf(Control control);

}  // namespace lkv::view
