// SPDX-License-Identifier: GPL-3.0-or-later
#include "tools/settings/CameraSettings.h"

namespace lkv::camera {

// Turns the five setting bytes of config.cfg into CameraSettings and back, in one shared order;
// the same index also picks each byte's limit in kMaximum. A file shorter than 26 bytes gives the
// defaults throughout.
CameraSettings SettingsFromFile(std::span<const std::uint8_t> file) {
    CameraSettings settings;
    if (file.size() < kMinimumReadable) return settings;
    const auto pick = [&](std::size_t index, std::uint8_t fallback) {
        const std::uint8_t value = file[kSettingsOffset + index];
        // At index 2 the limit is 2, so a raw 2 is kept and a raw 3 becomes the default 0.
        return value <= kMaximum[index] ? value : fallback;
    };
    const CameraSettings defaults;
    settings.level = pick(0, defaults.level);
    settings.firstSwitch = pick(1, defaults.firstSwitch);
    settings.threeWay = pick(2, defaults.threeWay);
    settings.numeric = pick(3, defaults.numeric);
    settings.secondSwitch = pick(4, defaults.secondSwitch);
    return settings;
}

std::array<std::uint8_t, kSettingsCount> SettingsBytes(const CameraSettings& s) {
    return {s.level, s.firstSwitch, s.threeWay, s.numeric, s.secondSwitch};
}

}  // namespace lkv::camera
