// SPDX-License-Identifier: GPL-3.0-or-later
#include "panels/sensor/SensorScale.h"

#include <algorithm>
#include <cmath>

namespace lkv {

int SensorGraphValue(float reading) {
    if (std::isnan(reading)) return kSensorGraphMiddle;
    // Clamped before the conversion: a huge reading does not fit an int.
    const double clamped = std::clamp(static_cast<double>(reading), -4.0, 4.0);
    return kSensorGraphMiddle + static_cast<int>(std::trunc(clamped * 1000000.0));
}

}  // namespace lkv
