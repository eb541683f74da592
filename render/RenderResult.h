// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// Results of renderer operations: 0 success, 1 "nothing shown yet" where an
// operation says so, negative values are failures.

#include <cstdint>

namespace lkv {

using RenderResult = std::int32_t;

inline constexpr RenderResult kRenderOk = 0;
inline constexpr RenderResult kRenderNoPicture = 1;
inline constexpr RenderResult kRenderDeviceLost = -2005530520;      // 0x88760868
inline constexpr RenderResult kRenderInvalidCall = -2005530516;     // 0x8876086C
inline constexpr RenderResult kRenderInvalidPointer = -2147467261;  // 0x80004003
inline constexpr RenderResult kRenderNotAvailable = -2005530518;    // 0x8876086A

// Pixel layout of the picture surfaces; chosen from the desktop's depth.
enum class SurfaceFormat : std::int32_t {
    kBgra32 = 21,  // 32-bit B, G, R, A bytes (A8R8G8B8)
    kRgb565 = 23,  // 16-bit 5-6-5 little-endian (R5G6B5)
};

inline constexpr int BytesPerPixel(SurfaceFormat format) { return format == SurfaceFormat::kBgra32 ? 4 : 2; }

}  // namespace lkv
