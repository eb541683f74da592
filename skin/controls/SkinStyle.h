// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// Style bits of the skinned controls. The low bits mean the same for every
// CBaseWnd; each high bit is read by one control class.

#include <cstdint>

namespace lkv {

inline constexpr std::uint32_t SKS_BUFFERED = 0x1;
inline constexpr std::uint32_t SKS_PARENT_BKGND = 0x2;
inline constexpr std::uint32_t SKS_TRACK_HOVER = 0x4;
inline constexpr std::uint32_t SKS_HAND_CURSOR = 0x8;
inline constexpr std::uint32_t SKS_TILE_VERT = 0x10000;
inline constexpr std::uint32_t SKS_THREE_PART = 0x20000;
inline constexpr std::uint32_t SKS_SHAPED = 0x40000;
inline constexpr std::uint32_t SKS_TEXT = 0x40000;
inline constexpr std::uint32_t SKS_TOGGLE = 0x80000;
inline constexpr std::uint32_t SKS_FRAME = 0x100000;

}  // namespace lkv
