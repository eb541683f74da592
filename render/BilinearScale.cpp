#include "render/BilinearScale.h"

#include <algorithm>
#include <cmath>
#include <cstring>

#if defined(__SSE2__)
#include <emmintrin.h>
#endif

namespace lkv {
namespace {

// Source position of each target pixel centre: the first of the two neighbours
// and the weight (of 256) of the second. The last source pixel is reached as
// the second neighbour with full weight, so both neighbours are always inside.
void MakeTaps(int sourceSize, int targetSize, auto& taps) {
    taps.resize(std::size_t(targetSize));
    const double step = double(sourceSize) / double(targetSize);
    for (int i = 0; i < targetSize; ++i) {
        const double at = std::clamp((i + 0.5) * step - 0.5, 0.0, double(sourceSize - 1));
        int first = int(at);
        int weight = int(std::lround((at - first) * 256.0));
        if (sourceSize == 1) {
            first = 0;
            weight = 0;
        } else if (first >= sourceSize - 1) {
            first = sourceSize - 2;
            weight = 256;
        }
        taps[std::size_t(i)] = {first, weight};
    }
}

inline std::uint8_t Blend(int a, int b, int weight) {
    return std::uint8_t((a * (256 - weight) + b * weight + 128) >> 8);
}

}  // namespace

void BilinearScaler::Prepare(const PixelView& source, const PixelTarget& target) {
    if (source.width == sourceWidth_ && source.height == sourceHeight_ && target.width == targetWidth_ &&
        target.height == targetHeight_)
        return;
    MakeTaps(source.width, target.width, columns_);
    MakeTaps(source.height, target.height, rows_);
    columnWeights_.resize(columns_.size());
    for (std::size_t i = 0; i < columns_.size(); ++i) {
        const auto first = std::int16_t(256 - columns_[i].weight), second = std::int16_t(columns_[i].weight);
        columnWeights_[i] = {{first, first, first, first, second, second, second, second}};
    }
    for (auto& line : lines_) line.assign(std::size_t(target.width) * 4, 0);
    sourceWidth_ = source.width;
    sourceHeight_ = source.height;
    targetWidth_ = target.width;
    targetHeight_ = target.height;
}

void BilinearScaler::Horizontal(const std::uint8_t* sourceRow, std::uint8_t* out) const {
    const int width = targetWidth_;
    int x = 0;
#if defined(__SSE2__)
    if (sourceWidth_ >= 2) {
        const __m128i zero = _mm_setzero_si128();
        const __m128i half = _mm_set1_epi16(128);
        const auto* weights = reinterpret_cast<const __m128i*>(columnWeights_.data());
        // Both neighbours of a target pixel in one load, as 16-bit lanes
        // b0 g0 r0 a0 b1 g1 r1 a1, times their weights; four pixels per round.
        auto pair = [&](int column) {
            const __m128i pixels = _mm_loadl_epi64(
                reinterpret_cast<const __m128i*>(sourceRow + std::size_t(columns_[std::size_t(column)].index) * 4));
            return _mm_mullo_epi16(_mm_unpacklo_epi8(pixels, zero), _mm_load_si128(weights + column));
        };
        auto sum = [&](__m128i p, __m128i q) {
            const __m128i both = _mm_add_epi16(_mm_unpacklo_epi64(p, q), _mm_unpackhi_epi64(p, q));
            return _mm_srli_epi16(_mm_add_epi16(both, half), 8);
        };
        for (; x + 4 <= width; x += 4) {
            const __m128i first = sum(pair(x), pair(x + 1));
            const __m128i second = sum(pair(x + 2), pair(x + 3));
            _mm_storeu_si128(reinterpret_cast<__m128i*>(out + std::size_t(x) * 4), _mm_packus_epi16(first, second));
        }
    }
#endif
    for (; x < width; ++x) {
        const Tap tap = columns_[std::size_t(x)];
        const std::uint8_t* a = sourceRow + std::size_t(tap.index) * 4;
        const std::uint8_t* b = sourceWidth_ >= 2 ? a + 4 : a;
        for (int c = 0; c < 4; ++c) out[std::size_t(x) * 4 + std::size_t(c)] = Blend(a[c], b[c], tap.weight);
    }
}

void BilinearScaler::Scale(const PixelView& source, const PixelTarget& target) {
    if (source.width <= 0 || source.height <= 0 || target.width <= 0 || target.height <= 0) return;
    Prepare(source, target);
    lineRow_[0] = lineRow_[1] = -1;
    const std::size_t bytes = std::size_t(target.width) * 4;

    // The stretched line of a source row, computed once per picture.
    auto line = [&](int row) -> const std::uint8_t* {
        for (int i = 0; i < 2; ++i)
            if (lineRow_[i] == row) return lines_[i].data();
        // Replace the line that is not the other neighbour being kept.
        const int slot = lineRow_[0] < lineRow_[1] ? 0 : 1;
        Horizontal(source.pixels + source.pitch * row, lines_[slot].data());
        lineRow_[slot] = row;
        return lines_[slot].data();
    };

    for (int y = 0; y < target.height; ++y) {
        const Tap tap = rows_[std::size_t(y)];
        std::uint8_t* out = target.pixels + target.pitch * y;
        const std::uint8_t* top = line(tap.index);
        if (tap.weight == 0 || source.height == 1) {
            std::memcpy(out, top, bytes);
            continue;
        }
        const std::uint8_t* bottom = line(tap.index + 1);
        if (tap.weight == 256) {
            std::memcpy(out, bottom, bytes);
            continue;
        }
        std::size_t i = 0;
#if defined(__SSE2__)
        const __m128i zero = _mm_setzero_si128();
        const __m128i half = _mm_set1_epi16(128);
        const __m128i wTop = _mm_set1_epi16(short(256 - tap.weight));
        const __m128i wBottom = _mm_set1_epi16(short(tap.weight));
        for (; i + 16 <= bytes; i += 16) {
            const __m128i a = _mm_loadu_si128(reinterpret_cast<const __m128i*>(top + i));
            const __m128i b = _mm_loadu_si128(reinterpret_cast<const __m128i*>(bottom + i));
            const __m128i lo = _mm_srli_epi16(
                _mm_add_epi16(_mm_add_epi16(_mm_mullo_epi16(_mm_unpacklo_epi8(a, zero), wTop),
                                            _mm_mullo_epi16(_mm_unpacklo_epi8(b, zero), wBottom)),
                              half),
                8);
            const __m128i hi = _mm_srli_epi16(
                _mm_add_epi16(_mm_add_epi16(_mm_mullo_epi16(_mm_unpackhi_epi8(a, zero), wTop),
                                            _mm_mullo_epi16(_mm_unpackhi_epi8(b, zero), wBottom)),
                              half),
                8);
            _mm_storeu_si128(reinterpret_cast<__m128i*>(out + i), _mm_packus_epi16(lo, hi));
        }
#endif
        for (; i < bytes; ++i) out[i] = Blend(top[i], bottom[i], tap.weight);
    }
}

}  // namespace lkv
