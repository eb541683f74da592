// SPDX-License-Identifier: GPL-3.0-or-later
#include "ReportPictureFile.h"

#include <array>
#include <cstring>
#include <fstream>
#include <system_error>

namespace lkv {

namespace {

// Makes report pictures from two sources: a uniform BMP written out field by field, and a PNG file
// whose bytes are handed on undecoded. Both fill the same struct with encoded bytes and a size in
// pixels. For the PNG that size comes from the leading header, the only part of the file examined
// here.
constexpr std::uintmax_t kMaxPictureBytes = 64u << 20;
constexpr std::uint32_t kMaxSide = 8192;

// Least significant byte first, as BMP stores its numbers: 40 in four bytes becomes 28 00 00 00 in
// hex.
void PutLe(std::vector<std::byte>& out, std::uint32_t value, int bytes) {
    for (int i = 0; i < bytes; ++i) out.push_back(static_cast<std::byte>((value >> (8 * i)) & 0xFF));
}

std::uint32_t BigEndian32(const std::byte* p) {
    return (std::to_integer<std::uint32_t>(p[0]) << 24) | (std::to_integer<std::uint32_t>(p[1]) << 16) |
           (std::to_integer<std::uint32_t>(p[2]) << 8) | std::to_integer<std::uint32_t>(p[3]);
}

}  // namespace

ReportPicture GreyPicture(int width, int height) {
    ReportPicture picture;
    picture.widthPx = width;
    picture.heightPx = height;
    // BMP rows are padded to a multiple of four bytes: 670 pixels need 2010 bytes and take 2012.
    const std::uint32_t rowBytes = (static_cast<std::uint32_t>(width) * 3 + 3) & ~3u;
    // Width and height must be positive and small enough for this product to fit 32 bits; 2012 *
    // 495 is 995940.
    const std::uint32_t pixelBytes = rowBytes * static_cast<std::uint32_t>(height);
    std::vector<std::byte>& out = picture.encoded;
    out.reserve(54 + pixelBytes);
    out.push_back(std::byte{'B'});
    out.push_back(std::byte{'M'});
    PutLe(out, 54 + pixelBytes, 4);
    PutLe(out, 0, 4);
    // The pixels start after the 14-byte file header and the 40-byte information header.
    PutLe(out, 54, 4);
    PutLe(out, 40, 4);  // information header
    PutLe(out, static_cast<std::uint32_t>(width), 4);
    PutLe(out, static_cast<std::uint32_t>(height), 4);
    PutLe(out, 1, 2);
    PutLe(out, 24, 2);
    PutLe(out, 0, 4);
    PutLe(out, pixelBytes, 4);
    PutLe(out, 3780, 4);  // 96 dpi in pixels per metre
    PutLe(out, 3780, 4);
    PutLe(out, 0, 4);
    PutLe(out, 0, 4);
    // The row padding gets the same value as the pixels, so no row needs separate handling.
    out.resize(out.size() + pixelBytes, std::byte{0x80});
    return picture;
}

bool ReadPngPicture(const std::filesystem::path& path, ReportPicture& picture, std::string& why) {
    std::error_code ec;
    const std::uintmax_t size = std::filesystem::file_size(path, ec);
    if (ec) {
        why = "cannot read " + path.string() + ": " + ec.message();
        return false;
    }
    // 33 bytes are the 8-byte signature plus the whole 25-byte header chunk, so the fixed offsets
    // read below stay inside the buffer. The upper bound is checked before that buffer is
    // allocated.
    if (size < 33 || size > kMaxPictureBytes) {
        why = path.string() + " is not a PNG picture of a usable size";
        return false;
    }
    std::vector<std::byte> bytes(static_cast<std::size_t>(size));
    std::ifstream in(path, std::ios::binary);
    if (!in.read(reinterpret_cast<char*>(bytes.data()), static_cast<std::streamsize>(bytes.size()))) {
        why = "cannot read " + path.string();
        return false;
    }
    static constexpr unsigned char kSignature[] = {0x89, 'P', 'N', 'G', '\r', '\n', 0x1A, '\n'};
    // The first chunk of a PNG is its header: length 13, "IHDR", width, height.
    if (std::memcmp(bytes.data(), kSignature, 8) != 0 || BigEndian32(bytes.data() + 8) != 13 ||
        std::memcmp(bytes.data() + 12, "IHDR", 4) != 0) {
        why = path.string() + " is not a PNG picture";
        return false;
    }
    // The width follows the signature, the chunk length and the chunk type: 8 + 4 + 4 = 16. PNG
    // numbers are big-endian.
    const std::uint32_t width = BigEndian32(bytes.data() + 16);
    const std::uint32_t height = BigEndian32(bytes.data() + 20);
    if (width == 0 || height == 0 || width > kMaxSide || height > kMaxSide) {
        why = path.string() + ": picture size out of range";
        return false;
    }
    // The caller's picture is changed only after every check has passed, so a failure leaves it as
    // it was.
    picture.encoded = std::move(bytes);
    picture.widthPx = static_cast<int>(width);
    picture.heightPx = static_cast<int>(height);
    return true;
}

}  // namespace lkv
