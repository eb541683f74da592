#pragma once
// The main view's own skinned controls: title bar, borders, control bar.

#include <span>

#include "app/view/ControlPlacement.h"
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
inline constexpr int kPauseButton = 20009;
inline constexpr int kPlaylistButton = 20006;

std::span<const ControlRow> MainViewRows();

// The adjustment group shares its id with the control bar; it is found by row.
inline constexpr std::size_t kAdjustmentGroupRow = 25;
// The control id of each control the layout moves.
int ControlIdOf(Control control);

}  // namespace lkv::view
