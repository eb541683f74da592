// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// The 32-bit identifier of a layout item (0x1000xxxx), grouped by window.

#include <cstdint>

namespace lkv {

using SkinId = std::uint32_t;

}  // namespace lkv
