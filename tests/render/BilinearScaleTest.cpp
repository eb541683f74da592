// SPDX-License-Identifier: GPL-3.0-or-later
// The video window's stretch against a direct evaluation of the same sampling,
// and against Qt's own smooth transform.

#include "render/BilinearScale.h"

#include <QImage>
#include <QPainter>

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <random>
#include <string>
#include <tuple>

namespace lkv {
namespace {

struct Size {
    int sourceWidth, sourceHeight, targetWidth, targetHeight;
};

std::string Name(const Size& s) {
    return std::to_string(s.sourceWidth) + "x" + std::to_string(s.sourceHeight) + "_to_" +
           std::to_string(s.targetWidth) + "x" + std::to_string(s.targetHeight);
}

// Noise, so a sample taken one pixel off shows.
std::vector<std::uint8_t> Noise(int height, std::ptrdiff_t pitch, unsigned seed) {
    std::vector<std::uint8_t> pixels(std::size_t(pitch) * std::size_t(height));
    std::mt19937 random(seed);
    for (auto& byte : pixels) byte = std::uint8_t(random());
    return pixels;
}

// Bilinear with exact weights, pixel centres aligned, edges clamped.
double Expected(const std::vector<std::uint8_t>& src, std::ptrdiff_t pitch, const Size& s, int x, int y, int c) {
    auto position = [](int i, int from, int to) {
        return std::clamp((i + 0.5) * from / to - 0.5, 0.0, double(from - 1));
    };
    const double sx = position(x, s.sourceWidth, s.targetWidth);
    const double sy = position(y, s.sourceHeight, s.targetHeight);
    const int x0 = int(sx), y0 = int(sy);
    const int x1 = std::min(x0 + 1, s.sourceWidth - 1), y1 = std::min(y0 + 1, s.sourceHeight - 1);
    const double fx = sx - x0, fy = sy - y0;
    auto at = [&](int px, int py) { return double(src[std::size_t(pitch * py + px * 4 + c)]); };
    const double top = at(x0, y0) * (1 - fx) + at(x1, y0) * fx;
    const double bottom = at(x0, y1) * (1 - fx) + at(x1, y1) * fx;
    return top * (1 - fy) + bottom * fy;
}

const char* PathName(ScalerPath path) {
    switch (path) {
        case ScalerPath::Best: return "Best";
        case ScalerPath::Sse2: return "Sse2";
        case ScalerPath::Portable: return "Portable";
    }
    return "?";
}

class BilinearScaleSizes : public ::testing::TestWithParam<std::tuple<ScalerPath, Size>> {};

TEST_P(BilinearScaleSizes, MatchesDirectSamplingAndLeavesPaddingAlone) {
    const auto [path, s] = GetParam();
    // Rows padded on both sides, to catch a pitch taken for the width.
    const std::ptrdiff_t sourcePitch = s.sourceWidth * 4 + 12;
    const std::ptrdiff_t targetPitch = s.targetWidth * 4 + 8;
    const std::vector<std::uint8_t> source = Noise(s.sourceHeight, sourcePitch, 7);
    std::vector<std::uint8_t> target(std::size_t(targetPitch) * std::size_t(s.targetHeight), 0xA5);

    BilinearScaler scaler(path);
    scaler.Scale({source.data(), s.sourceWidth, s.sourceHeight, sourcePitch},
                 {target.data(), s.targetWidth, s.targetHeight, targetPitch});

    double worst = 0, total = 0;
    for (int y = 0; y < s.targetHeight; ++y) {
        for (int x = 0; x < s.targetWidth; ++x)
            for (int c = 0; c < 4; ++c) {
                const double error = std::abs(target[std::size_t(targetPitch * y + x * 4 + c)] -
                                              Expected(source, sourcePitch, s, x, y, c));
                worst = std::max(worst, error);
                total += error;
            }
        for (std::ptrdiff_t i = s.targetWidth * 4; i < targetPitch; ++i)
            ASSERT_EQ(target[std::size_t(targetPitch * y + i)], 0xA5) << "row " << y << " padding written";
    }
    EXPECT_LE(worst, 2.0);
    // Two roundings on the way; a systematic shift would be far above this.
    EXPECT_LT(total / (double(s.targetWidth) * s.targetHeight * 4), 0.75);
}

// Widths that leave every remainder of the four- and eight-pixel rounds.
INSTANTIATE_TEST_SUITE_P(Scale, BilinearScaleSizes,
                         ::testing::Combine(::testing::Values(ScalerPath::Best, ScalerPath::Sse2, ScalerPath::Portable),
                                            ::testing::Values(Size{640, 480, 960, 720},  // the video window at 1.5
                                                              Size{640, 480, 320, 240},  // a small window
                                                              Size{640, 480, 641, 479},  // one pixel off either way
                                                              Size{7, 5, 13, 11}, Size{5, 5, 5, 5}, Size{1, 1, 4, 3},
                                                              Size{1, 6, 5, 2}, Size{6, 1, 3, 4}, Size{2, 2, 1, 1},
                                                              Size{9, 3, 15, 2})),
                         [](const auto& info) {
                             return std::string(PathName(std::get<0>(info.param))) + "_" +
                                    Name(std::get<1>(info.param));
                         });

TEST(BilinearScale, SameSizeCopiesAndConstantStaysConstant) {
    const std::vector<std::uint8_t> source = Noise(4, 36, 3);
    std::vector<std::uint8_t> target(source.size());
    BilinearScaler scaler;
    scaler.Scale({source.data(), 9, 4, 36}, {target.data(), 9, 4, 36});
    EXPECT_EQ(target, source);

    const std::vector<std::uint8_t> grey(std::size_t(640 * 4 * 480), 0x7F);
    std::vector<std::uint8_t> stretched(std::size_t(960 * 4 * 720));
    scaler.Scale({grey.data(), 640, 480, 640 * 4}, {stretched.data(), 960, 720, 960 * 4});
    EXPECT_TRUE(std::all_of(stretched.begin(), stretched.end(), [](std::uint8_t v) { return v == 0x7F; }));
}

// Opaque output, as a window's premultiplied pixels need it: the fourth byte
// of every pixel is 255, the colours are those of the plain stretch.
TEST(BilinearScale, OpaqueOutputKeepsTheColours) {
    const std::vector<std::uint8_t> source = Noise(7, 11 * 4, 5);
    for (ScalerPath path : {ScalerPath::Best, ScalerPath::Sse2, ScalerPath::Portable}) {
        SCOPED_TRACE(PathName(path));
        std::vector<std::uint8_t> plain(std::size_t(23 * 4 * 13)), opaque(plain.size());
        BilinearScaler scaler(path);
        scaler.Scale({source.data(), 11, 7, 11 * 4}, {plain.data(), 23, 13, 23 * 4});
        scaler.Scale({source.data(), 11, 7, 11 * 4}, {opaque.data(), 23, 13, 23 * 4}, true);
        for (std::size_t i = 0; i < plain.size(); ++i) {
            if (i % 4 == 3)
                EXPECT_EQ(opaque[i], 255) << i;
            else
                EXPECT_EQ(opaque[i], plain[i]) << i;
        }
    }
}

// The renderer used to paint with Qt's smooth transform; the picture must look the same.
TEST(BilinearScale, CloseToQtsSmoothTransform) {
    QImage source(640, 480, QImage::Format_RGB32);
    // Smooth content with some detail: a camera picture rather than noise.
    for (int y = 0; y < source.height(); ++y)
        for (int x = 0; x < source.width(); ++x)
            source.setPixel(x, y,
                            qRgb((x * 255) / 639, (y * 255) / 479, int(127 + 100 * std::sin(x * 0.05 + y * 0.03))));
    QImage viaQt(960, 720, QImage::Format_RGB32);
    {
        QPainter painter(&viaQt);
        painter.setRenderHint(QPainter::SmoothPixmapTransform);
        painter.drawImage(viaQt.rect(), source);
    }
    QImage ours(960, 720, QImage::Format_RGB32);
    BilinearScaler scaler;
    scaler.Scale({source.constBits(), 640, 480, source.bytesPerLine()}, {ours.bits(), 960, 720, ours.bytesPerLine()});
    int worst = 0;
    for (int y = 0; y < 720; ++y)
        for (int x = 0; x < 960; ++x) {
            const QRgb a = viaQt.pixel(x, y), b = ours.pixel(x, y);
            worst = std::max(
                {worst, std::abs(qRed(a) - qRed(b)), std::abs(qGreen(a) - qGreen(b)), std::abs(qBlue(a) - qBlue(b))});
        }
    EXPECT_LE(worst, 2);
}

}  // namespace
}  // namespace lkv
