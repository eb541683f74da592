// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// Skin ids of the layout items the gallery shows: pieces of the main view,
// the playlist panel, the sensor panel and the card dialog.

#include "skin/controls/SkinSource.h"

namespace lkv::gallery {

inline constexpr SkinId kMainTitleBar = 0x10000010;
inline constexpr SkinId kButtonsFirst = 0x10000051;  // 0x10000051 ... 0x10000058
inline constexpr int kButtonCount = 8;
inline constexpr SkinId kVolumeSlider = 0x1000005d;
inline constexpr SkinId kPositionSlider = 0x1000005f;
inline constexpr SkinId kSensorPanel = 0x10000100;
inline constexpr SkinId kSensorGraph = 0x10000101;
inline constexpr SkinId kPlaylistList = 0x10000141;
inline constexpr SkinId kPlaylistBar = 0x10000142;
inline constexpr SkinId kPlaylistSide = 0x10000143;
inline constexpr SkinId kCardCombo = 0x10000215;

}  // namespace lkv::gallery
