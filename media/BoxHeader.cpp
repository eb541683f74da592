// SPDX-License-Identifier: GPL-3.0-or-later
#include "BoxHeader.h"

#include <array>

namespace lkv {

// Decodes one box header without judging its size; a size of 0 or one below the header length
// reaches the caller unchanged.
std::optional<BoxHeader> ReadBoxHeader(const ByteSource& source, std::uint64_t pos) {
    std::array<std::byte, 8> raw{};
    if (!source.ReadExact(pos, raw)) return std::nullopt;
    BoxHeader header;
    header.size = LoadBE32(raw.data());
    header.type = LoadBE32(raw.data() + 4);
    if (header.size == 1) {
        std::array<std::byte, 8> large{};
        // The first test keeps pos + 8 from wrapping round.
        if (pos > UINT64_MAX - 8 || !source.ReadExact(pos + 8, large)) return std::nullopt;
        header.size = LoadBE64(large.data());
        header.headerLength = 16;
    }
    return header;
}

}  // namespace lkv
