// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// Box headers of the ISO base media file format (QuickTime flavour).

#include "ByteSource.h"

#include <cstdint>
#include <optional>
#include <string_view>

namespace lkv {

using FourCC = std::uint32_t;

constexpr FourCC MakeFourCC(std::string_view s) {
    return (FourCC(std::uint8_t(s[0])) << 24) | (FourCC(std::uint8_t(s[1])) << 16) | (FourCC(std::uint8_t(s[2])) << 8) |
           FourCC(std::uint8_t(s[3]));
}

struct BoxHeader {
    std::uint64_t size = 0;  // whole box, header included
    FourCC type = 0;
    std::uint32_t headerLength = 8;  // 16 when the 64-bit size is used
    bool largeSize() const { return headerLength == 16; }
};

// Reads the header at pos; none when the 8 bytes (or the 64-bit size that
// size 1 announces) cannot be read.
std::optional<BoxHeader> ReadBoxHeader(const ByteSource& source, std::uint64_t pos);

}  // namespace lkv
