#pragma once
// The control panel's controls, in creation order.

#include <span>

#include "skin/controls/SkinControlTable.h"

namespace lkv {

inline constexpr SkinId kControlPanelSkin = 0x10000120;

inline constexpr int kPanelBackground = 23002;
inline constexpr int kPanelPosition = 23011;
inline constexpr int kPanelVolume = 23012;
inline constexpr int kPanelRate = 23013;
inline constexpr int kPanelSpeedText = 23014;
inline constexpr int kPanelRateText = 23015;
inline constexpr int kPanelUnit = 23016;
inline constexpr int kPanelSecondUnit = 23017;
inline constexpr int kPanelBrightness = 23021;
inline constexpr int kPanelTimeText = 23022;

std::span<const ControlRow> ControlPanelRows();

}  // namespace lkv
