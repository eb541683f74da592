// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// The five bytes of the camera's config.cfg that the player edits, and the
// rules that turn raw bytes into values the dialog can show.

#include <array>
#include <cstddef>
#include <cstdint>
#include <span>

namespace lkv::camera {

inline constexpr std::size_t kSettingsOffset = 21;  // bytes 21-25
inline constexpr std::size_t kSettingsCount = 5;
inline constexpr std::size_t kMinimumReadable = kSettingsOffset + kSettingsCount;  // 26
inline constexpr std::size_t kCreatedLength = 45;

struct CameraSettings {
    std::uint8_t level = 2;         // byte 21, 0-4: labelled level (slider 22101)
    std::uint8_t firstSwitch = 0;   // byte 22, 0-1
    std::uint8_t threeWay = 0;      // byte 23, 0-2
    std::uint8_t numeric = 4;       // byte 24, 0-5 (slider 22103)
    std::uint8_t secondSwitch = 1;  // byte 25, 0-1

    bool operator==(const CameraSettings&) const = default;
};

inline constexpr std::array<std::uint8_t, kSettingsCount> kMaximum = {4, 1, 2, 5, 1};

// Bytes 21-25 of a file of at least 26 bytes; any byte beyond its range
// (0x80-0xFF included: the bytes are unsigned) gives that setting's default.
CameraSettings SettingsFromFile(std::span<const std::uint8_t> file);
std::array<std::uint8_t, kSettingsCount> SettingsBytes(const CameraSettings& settings);

}  // namespace lkv::camera
