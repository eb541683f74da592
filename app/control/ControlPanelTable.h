// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// The control panel's controls, in creation order.

#include <span>

#include <optional>

#include "platform/MessageIds.h"
#include "skin/controls/SkinControlTable.h"

namespace lkv {

inline constexpr SkinId kControlPanelSkin = 0x10000120;

// The panel's own commands; those in this range restart its hide timer.
inline constexpr int kPanelFirst = 23001;
inline constexpr int kPanelLast = 23024;

inline constexpr int kPanelBackground = 23002;
inline constexpr int kPanelPrevious = 23003;
inline constexpr int kPanelPlay = 23004;
inline constexpr int kPanelPause = 23005;
inline constexpr int kPanelStop = 23006;
inline constexpr int kPanelStep = 23007;
inline constexpr int kPanelNext = 23008;
inline constexpr int kPanelCapture = 23009;
inline constexpr int kPanelResetVolume = 23018;
inline constexpr int kPanelResetRate = 23019;
inline constexpr int kPanelResetBrightness = 23020;
inline constexpr int kPanelReport = 23023;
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

// The main view's command a button of the panel stands for; none for the
// panel's other controls.
std::optional<cmd::CommandId> ViewCommandOf(int panelButton);

}  // namespace lkv
