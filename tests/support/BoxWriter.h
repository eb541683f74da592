// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// Writes ISO base media boxes byte by byte, for test files of any shape.

#include <cstdint>
#include <filesystem>
#include <initializer_list>
#include <span>
#include <string>
#include <string_view>
#include <vector>

namespace lkv::test {

using Bytes = std::vector<std::byte>;

Bytes BytesOf(std::string_view text);
Bytes U32BE(std::uint32_t value);
Bytes U64BE(std::uint64_t value);
Bytes U32LE(std::uint32_t value);
Bytes Zeros(std::size_t count);
Bytes Concat(std::initializer_list<Bytes> parts);
void Append(Bytes& to, const Bytes& part);

// A box with a 32-bit size; LargeBox uses size 1 and the 64-bit size.
Bytes Box(std::string_view type, const Bytes& payload);
Bytes Box(std::string_view type, std::initializer_list<Bytes> children);
Bytes LargeBox(std::string_view type, const Bytes& payload);
// A header alone that announces size bytes (for boxes the file does not hold).
Bytes BoxHeaderOnly(std::string_view type, std::uint64_t size);

void WriteBytes(const std::filesystem::path& path, std::span<const std::byte> bytes);
Bytes ReadBytes(const std::filesystem::path& path);

}  // namespace lkv::test
