// SPDX-License-Identifier: GPL-3.0-or-later
#include "skin/store/Dib.h"

#include <gtest/gtest.h>

#include <cstring>
#include <vector>

namespace lkv {
namespace {

// A 24-bit bitmap resource of the given size with its pixels.
std::vector<std::uint8_t> Dib(std::int32_t width, std::int32_t height, std::uint16_t bits = 24) {
    // A 40-byte header filled with zeros, so the fields not set below, compression among them,
    // stay 0.
    std::vector<std::uint8_t> d(40, 0);
    auto put32 = [&d](std::size_t at, std::uint32_t v) { std::memcpy(&d[at], &v, 4); };
    put32(0, 40);
    put32(4, static_cast<std::uint32_t>(width));
    put32(8, static_cast<std::uint32_t>(height));
    d[12] = 1;
    d[14] = static_cast<std::uint8_t>(bits);
    // Rows are padded to 4 bytes: 3 pixels of 24 bits give (72 + 31) / 32 = 3 words, or 12 bytes.
    const std::size_t row = ((std::size_t(width > 0 ? width : 0) * bits + 31) / 32) * 4;
    // A negative height marks a top-down bitmap, so its absolute value counts. Only the added
    // bytes become 0x7F.
    d.resize(40 + row * std::size_t(height < 0 ? -height : height), 0x7F);
    return d;
}

TEST(DecodeDib, DecodesAWellFormedBitmap) {
    int bits = 0;
    const auto image = DecodeDib(Dib(3, 2), &bits);
    ASSERT_TRUE(image);
    EXPECT_EQ(image->size(), QSize(3, 2));
    EXPECT_EQ(bits, 24);
    EXPECT_EQ(image->pixel(0, 0), qRgb(0x7F, 0x7F, 0x7F));
    ASSERT_TRUE(DecodeDib(Dib(3, -2)));  // top-down
}

TEST(DecodeDib, RefusesHeadersThatDoNotFitTheData) {
    std::vector<std::vector<std::uint8_t>> bad;
    bad.push_back({});
    bad.push_back(std::vector<std::uint8_t>(39, 0));
    // One byte short is the closest miss a size check must catch.
    auto shortPixels = Dib(4, 4);
    shortPixels.resize(shortPixels.size() - 1);
    bad.push_back(shortPixels);
    // The header claims a width of 100000 over the data of a single pixel.
    auto huge = Dib(1, 1);
    const std::uint32_t side = 100000;
    std::memcpy(&huge[4], &side, 4);
    bad.push_back(huge);
    auto zero = Dib(1, 1);
    std::memset(&zero[4], 0, 4);
    bad.push_back(zero);
    auto header = Dib(2, 2);
    // The header's own size field now points far beyond the data.
    const std::uint32_t big = 1u << 30;
    std::memcpy(&header[0], &big, 4);
    bad.push_back(header);
    auto bits = Dib(2, 2);
    bits[14] = 7;
    bad.push_back(bits);
    auto rle = Dib(2, 2, 8);
    // Byte 16 begins the compression field; 1 means run-length coding.
    rle[16] = 1;
    bad.push_back(rle);
    auto palette = Dib(2, 2, 8);  // 256 palette entries missing
    bad.push_back(palette);
    for (std::size_t i = 0; i < bad.size(); ++i) EXPECT_FALSE(DecodeDib(bad[i])) << "case " << i;
}

}  // namespace
}  // namespace lkv
