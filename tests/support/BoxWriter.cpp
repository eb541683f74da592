// SPDX-License-Identifier: GPL-3.0-or-later
#include "BoxWriter.h"

#include <fstream>
#include <stdexcept>

namespace lkv::test {

// Builds ISO media boxes as byte vectors in memory and moves whole files between memory and disk.
// Small helpers turn text and integers into bytes, Concat joins them, and the box functions put a
// size and a type in front. A finished box is itself a Bytes value, so nested boxes are made from
// the inside out, each size taken from a payload that is already complete.
Bytes BytesOf(std::string_view text) {
    Bytes out(text.size());
    for (std::size_t i = 0; i < text.size(); ++i) out[i] = std::byte(text[i]);
    return out;
}

Bytes U32BE(std::uint32_t v) { return {std::byte(v >> 24), std::byte(v >> 16), std::byte(v >> 8), std::byte(v)}; }

Bytes U64BE(std::uint64_t v) { return Concat({U32BE(std::uint32_t(v >> 32)), U32BE(std::uint32_t(v))}); }

Bytes U32LE(std::uint32_t v) { return {std::byte(v), std::byte(v >> 8), std::byte(v >> 16), std::byte(v >> 24)}; }

Bytes Zeros(std::size_t count) { return Bytes(count); }

void Append(Bytes& to, const Bytes& part) { to.insert(to.end(), part.begin(), part.end()); }

Bytes Concat(std::initializer_list<Bytes> parts) {
    Bytes out;
    for (const Bytes& part : parts) Append(out, part);
    return out;
}

Bytes Box(std::string_view type, const Bytes& payload) {
    if (type.size() != 4) throw std::invalid_argument("box type must have four characters");
    // The size counts the 8 header bytes as well, so an empty payload gives 8 and a 20-byte one
    // gives 28.
    return Concat({U32BE(std::uint32_t(payload.size() + 8)), BytesOf(type), payload});
}

Bytes Box(std::string_view type, std::initializer_list<Bytes> children) { return Box(type, Concat(children)); }

Bytes LargeBox(std::string_view type, const Bytes& payload) {
    // Here the header is 16 bytes: the marker 1, the type and the 64-bit size. A 4-byte payload
    // therefore announces 20.
    return Concat({U32BE(1), BytesOf(type), U64BE(payload.size() + 16), payload});
}

Bytes BoxHeaderOnly(std::string_view type, std::uint64_t size) {
    if (size > UINT32_MAX) return Concat({U32BE(1), BytesOf(type), U64BE(size)});
    return Concat({U32BE(std::uint32_t(size)), BytesOf(type)});
}

void WriteBytes(const std::filesystem::path& path, std::span<const std::byte> bytes) {
    std::ofstream out(path, std::ios::binary | std::ios::trunc);
    out.write(reinterpret_cast<const char*>(bytes.data()), std::streamsize(bytes.size()));
    // A failed open is reported here too, because writing to a stream that did not open leaves it
    // in the failed state.
    if (!out) throw std::runtime_error("cannot write " + path.string());
}

Bytes ReadBytes(const std::filesystem::path& path) {
    std::ifstream in(path, std::ios::binary);
    if (!in) throw std::runtime_error("cannot read " + path.string());
    std::vector<char> raw((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    Bytes out(raw.size());
    for (std::size_t i = 0; i < raw.size(); ++i) out[i] = std::byte(raw[i]);
    return out;
}

}  // namespace lkv::test
