// SPDX-License-Identifier: GPL-3.0-or-later
#include "render/BilinearScale.h"

#include <algorithm>
#include <cmath>
#include <cstring>

#if defined(__x86_64__)
#include <immintrin.h>
// Defined only for 64-bit x86 builds; without it the vector routines drop out and the portable
// loops do all the work.
#define LKV_SCALER_X86 1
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
        // The half-pixel shifts line up pixel centres, and the clamp holds the outermost targets
        // on the edge pixels. Stretching 4 pixels to 8 gives a step of 0.5: target 0 falls at
        // -0.25 and is clamped to 0, target 1 falls at 0.25, so index 0 with weight 64, and target
        // 7 is clamped from 3.25 to 3.
        const double at = std::clamp((i + 0.5) * step - 0.5, 0.0, double(sourceSize - 1));
        int first = int(at);
        int weight = int(std::lround((at - first) * 256.0));
        // A single pixel has no second neighbour, and the branch below would give it index -1.
        if (sourceSize == 1) {
            first = 0;
            weight = 0;
        } else if (first >= sourceSize - 1) {
            // Target 7 of the 4 to 8 example lands on pixel 3 and is stored as index 2 with weight
            // 256, so reading index + 1 stays inside the row.
            first = sourceSize - 2;
            weight = 256;
        }
        taps[std::size_t(i)] = {first, weight};
    }
}

inline std::uint8_t Blend(int a, int b, int weight) {
    // The weights add up to 256, so the largest sum is 255 * 256 + 128 = 65408, which still yields
    // 255. Adding 128 rounds to nearest: 10 and 20 at weight 64 give 3328 >> 8 = 13. Weight 0
    // returns a exactly and weight 256 returns b.
    return std::uint8_t((a * (256 - weight) + b * weight + 128) >> 8);
}

// One target row from its two stretched neighbour lines.
void BlendRowsPortable(const std::uint8_t* top, const std::uint8_t* bottom, std::uint8_t* out, std::size_t bytes,
                       int weight, std::size_t from = 0) {
    // The vector versions pass the first byte they left undone as from.
    for (std::size_t i = from; i < bytes; ++i) out[i] = Blend(top[i], bottom[i], weight);
}

#if defined(LKV_SCALER_X86)
// Gives the same bytes as Blend, 16 at a time, by widening them to 16-bit lanes.
void BlendRowsSse2(const std::uint8_t* top, const std::uint8_t* bottom, std::uint8_t* out, std::size_t bytes,
                   int weight) {
    const __m128i zero = _mm_setzero_si128();
    const __m128i half = _mm_set1_epi16(128);
    const __m128i wTop = _mm_set1_epi16(short(256 - weight));
    const __m128i wBottom = _mm_set1_epi16(short(weight));
    auto blend = [&](__m128i a, __m128i b) {
        const __m128i sum = _mm_add_epi16(_mm_mullo_epi16(a, wTop), _mm_mullo_epi16(b, wBottom));
        // The sum can reach 65408, which is negative as a signed lane, so the shift has to be the
        // logical one. The result is at most 255, and the later saturating pack leaves it
        // unchanged.
        return _mm_srli_epi16(_mm_add_epi16(sum, half), 8);
    };
    std::size_t i = 0;
    for (; i + 16 <= bytes; i += 16) {
        const __m128i a = _mm_loadu_si128(reinterpret_cast<const __m128i*>(top + i));
        const __m128i b = _mm_loadu_si128(reinterpret_cast<const __m128i*>(bottom + i));
        const __m128i lo = blend(_mm_unpacklo_epi8(a, zero), _mm_unpacklo_epi8(b, zero));
        const __m128i hi = blend(_mm_unpackhi_epi8(a, zero), _mm_unpackhi_epi8(b, zero));
        _mm_storeu_si128(reinterpret_cast<__m128i*>(out + i), _mm_packus_epi16(lo, hi));
    }
    BlendRowsPortable(top, bottom, out, bytes, weight, i);
}

// The attribute permits AVX2 instructions in this function alone, so it may be called only after
// the processor check in the constructor. The lambdas inside are functions of their own and carry
// the attribute too.
__attribute__((target("avx2"))) void BlendRowsAvx2(const std::uint8_t* top, const std::uint8_t* bottom,
                                                   std::uint8_t* out, std::size_t bytes, int weight) {
    const __m256i zero = _mm256_setzero_si256();
    const __m256i half = _mm256_set1_epi16(128);
    const __m256i wTop = _mm256_set1_epi16(short(256 - weight));
    const __m256i wBottom = _mm256_set1_epi16(short(weight));
    auto blend = [&](__m256i a, __m256i b) __attribute__((target("avx2"))) {
        const __m256i sum = _mm256_add_epi16(_mm256_mullo_epi16(a, wTop), _mm256_mullo_epi16(b, wBottom));
        return _mm256_srli_epi16(_mm256_add_epi16(sum, half), 8);
    };
    std::size_t i = 0;
    // Unpacking and packing both work within 128-bit lanes, so bytes keep their order.
    for (; i + 32 <= bytes; i += 32) {
        const __m256i a = _mm256_loadu_si256(reinterpret_cast<const __m256i*>(top + i));
        const __m256i b = _mm256_loadu_si256(reinterpret_cast<const __m256i*>(bottom + i));
        const __m256i lo = blend(_mm256_unpacklo_epi8(a, zero), _mm256_unpacklo_epi8(b, zero));
        const __m256i hi = blend(_mm256_unpackhi_epi8(a, zero), _mm256_unpackhi_epi8(b, zero));
        _mm256_storeu_si256(reinterpret_cast<__m256i*>(out + i), _mm256_packus_epi16(lo, hi));
    }
    // Up to 31 bytes can remain here.
    BlendRowsPortable(top, bottom, out, bytes, weight, i);
}
#endif

// A source row stretched to the target width, as far as whole rounds go;
// returns the first column left. Both neighbours of a target pixel come in
// one 8-byte load, as 16-bit lanes b0 g0 r0 a0 b1 g1 r1 a1, times their weights.
#if defined(LKV_SCALER_X86)
using Tap = BilinearScaler::Tap;
using ColumnWeights = BilinearScaler::ColumnWeights;

// Needs a source at least two pixels wide, because each load takes two pixels. MakeTaps keeps the
// index at or below width - 2, so the load ends within the row.
int StretchLineSse2(const std::uint8_t* row, std::uint8_t* out, const Tap* columns, const ColumnWeights* weightTable,
                    int width) {
    const __m128i zero = _mm_setzero_si128();
    const __m128i half = _mm_set1_epi16(128);
    const auto* weights = reinterpret_cast<const __m128i*>(weightTable);
    auto pair = [&](int column) {
        const __m128i pixels =
            _mm_loadl_epi64(reinterpret_cast<const __m128i*>(row + std::size_t(columns[column].index) * 4));
        // This is an aligned load: each weight entry must be 16 bytes long and start on a 16-byte
        // boundary.
        return _mm_mullo_epi16(_mm_unpacklo_epi8(pixels, zero), _mm_load_si128(weights + column));
    };
    // p and q each hold one column, the weighted first neighbour in the low half and the second in
    // the high half. Regrouping the halves lets one addition finish both pixels.
    auto sum = [&](__m128i p, __m128i q) {
        const __m128i both = _mm_add_epi16(_mm_unpacklo_epi64(p, q), _mm_unpackhi_epi64(p, q));
        return _mm_srli_epi16(_mm_add_epi16(both, half), 8);
    };
    int x = 0;
    for (; x + 4 <= width; x += 4) {
        const __m128i first = sum(pair(x), pair(x + 1));
        const __m128i second = sum(pair(x + 2), pair(x + 3));
        _mm_storeu_si128(reinterpret_cast<__m128i*>(out + std::size_t(x) * 4), _mm_packus_epi16(first, second));
    }
    return x;
}

__attribute__((target("avx2"))) int StretchLineAvx2(const std::uint8_t* row, std::uint8_t* out, const Tap* columns,
                                                    const ColumnWeights* weightTable, int width) {
    const __m256i half = _mm256_set1_epi16(128);
    // Pixels come out as x, x+2, x+4, x+6 in the low lane and x+1, x+3 ... in the high one.
    const __m256i order = _mm256_setr_epi32(0, 4, 1, 5, 2, 6, 3, 7);
    auto load = [&](int column) __attribute__((target("avx2"))) {
        return _mm_loadl_epi64(reinterpret_cast<const __m128i*>(row + std::size_t(columns[column].index) * 4));
    };
    // Columns c and c+1: one 128-bit lane each.
    auto twoPairs = [&](int column) __attribute__((target("avx2"))) {
        const __m256i pixels = _mm256_cvtepu8_epi16(_mm_unpacklo_epi64(load(column), load(column + 1)));
        // Reads two adjacent table entries at once, one per lane. The load is unaligned because an
        // entry need not start on a 32-byte boundary.
        const __m256i weights = _mm256_loadu_si256(reinterpret_cast<const __m256i*>(weightTable + column));
        return _mm256_mullo_epi16(pixels, weights);
    };
    auto sum = [&](__m256i p, __m256i q) __attribute__((target("avx2"))) {
        const __m256i both = _mm256_add_epi16(_mm256_unpacklo_epi64(p, q), _mm256_unpackhi_epi64(p, q));
        return _mm256_srli_epi16(_mm256_add_epi16(both, half), 8);
    };
    int x = 0;
    for (; x + 8 <= width; x += 8) {
        const __m256i first = sum(twoPairs(x), twoPairs(x + 2));
        const __m256i second = sum(twoPairs(x + 4), twoPairs(x + 6));
        // The pack leaves the even columns in the low lane and the odd ones in the high lane; the
        // permutation interleaves them back into x to x+7.
        const __m256i packed = _mm256_permutevar8x32_epi32(_mm256_packus_epi16(first, second), order);
        _mm256_storeu_si256(reinterpret_cast<__m256i*>(out + std::size_t(x) * 4), packed);
    }
    // The pointers are advanced because the SSE2 version counts from column 0. With a width of 15,
    // this loop does 8 columns, SSE2 does 4, and 12 is returned, leaving 3 to the caller.
    return x + StretchLineSse2(row, out + std::size_t(x) * 4, columns + x, weightTable + x, width - x);
}
#endif

}  // namespace

BilinearScaler::BilinearScaler(ScalerPath path) {
#if defined(LKV_SCALER_X86)
    // AVX2 is a matter of the running processor and is asked for at run time, while SSE2 belongs
    // to every x86-64 processor and depends on the requested path alone.
    avx2_ = path == ScalerPath::Best && __builtin_cpu_supports("avx2");
    sse2_ = path != ScalerPath::Portable;
#else
    (void)path;
#endif
}

// The tables depend on the four sizes and not on the pixels, so pictures of unchanged size reuse
// them.
void BilinearScaler::Prepare(const PixelView& source, const PixelTarget& target) {
    if (source.width == sourceWidth_ && source.height == sourceHeight_ && target.width == targetWidth_ &&
        target.height == targetHeight_)
        return;
    MakeTaps(source.width, target.width, columns_);
    MakeTaps(source.height, target.height, rows_);
    columnWeights_.resize(columns_.size());
    for (std::size_t i = 0; i < columns_.size(); ++i) {
        // Four copies of each weight match the four channels of each neighbour in the stretch
        // routines: weight 64 becomes 192 four times, then 64 four times.
        const auto first = std::int16_t(256 - columns_[i].weight), second = std::int16_t(columns_[i].weight);
        columnWeights_[i] = {{first, first, first, first, second, second, second, second}};
    }
    for (auto& line : lines_) line.assign(std::size_t(target.width) * 4, 0);
    sourceWidth_ = source.width;
    sourceHeight_ = source.height;
    targetWidth_ = target.width;
    targetHeight_ = target.height;
}

void BilinearScaler::Horizontal(const std::uint8_t* sourceRow, std::uint8_t* out, bool opaque) const {
    int x = 0;
#if defined(LKV_SCALER_X86)
    // A row of one pixel must not reach the vector code, whose 8-byte load would run past its end.
    if (sourceWidth_ >= 2 && avx2_)
        x = StretchLineAvx2(sourceRow, out, columns_.data(), columnWeights_.data(), targetWidth_);
    else if (sourceWidth_ >= 2 && sse2_)
        x = StretchLineSse2(sourceRow, out, columns_.data(), columnWeights_.data(), targetWidth_);
#endif
    // Finishes the columns the vector code left, or does the whole row when none ran.
    for (; x < targetWidth_; ++x) {
        const Tap tap = columns_[std::size_t(x)];
        const std::uint8_t* a = sourceRow + std::size_t(tap.index) * 4;
        const std::uint8_t* b = sourceWidth_ >= 2 ? a + 4 : a;
        for (int c = 0; c < 4; ++c) out[std::size_t(x) * 4 + std::size_t(c)] = Blend(a[c], b[c], tap.weight);
    }
    // Blending two lines that are opaque keeps them opaque: marking the
    // stretched source lines is enough.
    if (opaque)
        for (std::size_t i = 3; i < std::size_t(targetWidth_) * 4; i += 4) out[i] = 255;
}

// Works in two passes: source rows are stretched to the target width, then each target row is
// mixed from two of them. An empty source or target returns early and leaves the target untouched.
void BilinearScaler::Scale(const PixelView& source, const PixelTarget& target, bool opaque) {
    if (source.width <= 0 || source.height <= 0 || target.width <= 0 || target.height <= 0) return;
    Prepare(source, target);
    // The stretched lines hold the previous picture's pixels even when the sizes are the same, so
    // they are forgotten here.
    lineRow_[0] = lineRow_[1] = -1;
    const std::size_t bytes = std::size_t(target.width) * 4;

    // The stretched line of a source row, computed once per picture.
    auto line = [&](int row) -> const std::uint8_t* {
        for (int i = 0; i < 2; ++i)
            if (lineRow_[i] == row) return lines_[i].data();
        // Replace the line that is not the other neighbour being kept.
        const int slot = lineRow_[0] < lineRow_[1] ? 0 : 1;
        // Source rows are asked for in rising order, so the lower number is the one no longer
        // needed. Going from rows 0 and 1 to rows 1 and 2, row 1 is found and row 2 overwrites row
        // 0; the pointer already held as top stays valid.
        Horizontal(source.pixels + source.pitch * row, lines_[slot].data(), opaque);
        lineRow_[slot] = row;
        return lines_[slot].data();
    };

    for (int y = 0; y < target.height; ++y) {
        const Tap tap = rows_[std::size_t(y)];
        std::uint8_t* out = target.pixels + target.pitch * y;
        const std::uint8_t* top = line(tap.index);
        // With weight 0 the lower row would add nothing, and with a single source row there is
        // none to read.
        if (tap.weight == 0 || source.height == 1) {
            std::memcpy(out, top, bytes);
            continue;
        }
        const std::uint8_t* bottom = line(tap.index + 1);
        if (tap.weight == 256) {
            std::memcpy(out, bottom, bytes);
            continue;
        }
#if defined(LKV_SCALER_X86)
        // AVX2 is tested first because sse2_ is set as well whenever avx2_ is.
        if (avx2_) {
            BlendRowsAvx2(top, bottom, out, bytes, tap.weight);
            continue;
        }
        if (sse2_) {
            BlendRowsSse2(top, bottom, out, bytes, tap.weight);
            continue;
        }
#endif
        BlendRowsPortable(top, bottom, out, bytes, tap.weight);
    }
}

}  // namespace lkv
