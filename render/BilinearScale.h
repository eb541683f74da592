// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// Bilinear stretch of an opaque 32-bit picture (four 8-bit channels per pixel),
// pixel centres aligned and edges clamped, as a smooth painter transform
// samples it. Written for the video window: each picture is stretched once to
// the client size, so painting it is a plain copy.

#include <cstddef>
#include <cstdint>
#include <vector>

namespace lkv {

struct PixelView {
    const std::uint8_t* pixels;
    int width;
    int height;
    std::ptrdiff_t pitch;  // bytes from one row to the next
};

struct PixelTarget {
    std::uint8_t* pixels;
    int width;
    int height;
    std::ptrdiff_t pitch;
};

// Best: the widest instructions this processor has; the others exist so tests
// can check each path against the same expectations.
enum class ScalerPath { Best, Sse2, Portable };

class BilinearScaler {
  public:
    explicit BilinearScaler(ScalerPath path = ScalerPath::Best);

    // Sizes of zero or less leave the target untouched. With opaque, every
    // target pixel's fourth byte is 255 whatever the source's is, as an
    // opaque or premultiplied image needs it.
    void Scale(const PixelView& source, const PixelTarget& target, bool opaque = false);

    struct Tap {
        int index;   // first of the two source pixels (columns) or rows
        int weight;  // of the second, 0..256
    };
    struct alignas(16) ColumnWeights {
        std::int16_t lanes[8];  // four of the first neighbour's weight, four of the second's
    };

  private:
    void Prepare(const PixelView& source, const PixelTarget& target);
    void Horizontal(const std::uint8_t* sourceRow, std::uint8_t* out, bool opaque) const;

    std::vector<Tap> columns_;
    std::vector<Tap> rows_;
    std::vector<ColumnWeights> columnWeights_;
    std::vector<std::uint8_t> lines_[2];  // horizontally stretched source rows
    int lineRow_[2] = {-1, -1};
    bool avx2_ = false;
    bool sse2_ = false;
    int sourceWidth_ = 0, sourceHeight_ = 0, targetWidth_ = 0, targetHeight_ = 0;
};

}  // namespace lkv
