// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// How a G-sensor reading becomes a graph value: 4,000,000 + the reading in
// millionths, so the graph's 0 ... 8,000,000 spans -4 ... +4 with 0 on the
// middle line.

namespace lkv {

inline constexpr int kSensorGraphTop = 8000000;
inline constexpr int kSensorGraphMiddle = 4000000;

// Readings beyond +-4 give the limits; a NaN (an unreadable sample) gives
// the middle line.
int SensorGraphValue(float reading);

}  // namespace lkv
