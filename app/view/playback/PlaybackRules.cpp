// SPDX-License-Identifier: GPL-3.0-or-later
#include "app/view/playback/PlaybackRules.h"

#include <algorithm>
#include <array>
#include <charconv>
#include <cmath>
#include <limits>

namespace lkv::playback {

namespace {

// Turns slider positions, GPS speeds, fractions and sample counts into bounded numbers and short
// texts. The functions keep no state: ReadoutAt gets its previous target from the caller and
// returns the new one. This table holds one rate for each slider position from 0 to kRateMax.
constexpr std::array<double, kRateMax + 1> kRates{0.5, 0.6, 0.7, 0.8, 0.9, 1.0, 1.2, 1.4, 1.6, 1.8, 2.0};

std::string FixedOneDecimal(double value) {
    std::array<char, 32> buffer{};
    // to_chars ignores the locale, unlike printf.
    const auto result = std::to_chars(buffer.data(), buffer.data() + buffer.size(), value, std::chars_format::fixed, 1);
    // to_chars writes no terminating zero, so the end of the text comes from result.ptr.
    return std::string(buffer.data(), result.ptr);
}

}  // namespace

double RateForPosition(int position) { return kRates[static_cast<std::size_t>(std::clamp(position, 0, kRateMax))]; }

std::string RateText(double rate) { return "X " + FixedOneDecimal(rate); }

std::string SpeedText(int number) { return number < 0 ? std::string("    ---") : "    " + std::to_string(number); }

int ShownSpeedFromKnots(double knots, SpeedUnit unit) {
    if (!std::isfinite(knots) || knots <= 0) return kNoSpeed;
    const double rounded = SpeedFromKnots(knots, unit) + 0.5;
    constexpr double kLargest = std::numeric_limits<int>::max();
    // Compared as a double before the cast, because converting a value too large for int is
    // undefined. The added half makes the cast round: 2.4 becomes 2 and is shown as 0, 2.5 becomes
    // 3 and stays.
    const int shown = rounded >= kLargest ? std::numeric_limits<int>::max() : static_cast<int>(rounded);
    return shown < 3 ? 0 : shown;
}

int ShownSpeedFigure(std::int32_t figure, SpeedUnit unit) {
    if (figure < 0) return kNoSpeed;
    if (unit == SpeedUnit::kKmh) return figure;
    return static_cast<int>(SpeedFromKmh(figure, unit) + 0.5);
}

int SliderPositionFor(double fraction, int maximum) {
    if (!std::isfinite(fraction) || maximum <= 0) return 0;
    return static_cast<int>(std::clamp(fraction, 0.0, 1.0) * maximum);
}

int GraphSeekPosition(int value, int maximum) {
    if (maximum <= 0) return 0;
    const double v = std::clamp(value, 0, 10'000);
    // Worked out in double, as value times maximum can pass the int range: 2500 of 300000 gives
    // 75000.
    return static_cast<int>(v / 100.0 * maximum / 100.0);
}

std::optional<int> KeepAlivePeriodMs(int timeoutSeconds) {
    if (timeoutSeconds <= 0) return std::nullopt;
    // The system's own limit is far below this; it only keeps the ms in range.
    const std::int64_t t = std::min(timeoutSeconds, 24 * 3600);
    // Ten seconds before the timeout, or half of it when that is later, but at least one second:
    // 600 s gives 590000 ms, 15 s gives 7500 ms, 1 s gives 1000 ms.
    const std::int64_t ms = std::max({t * 1000 - 10'000, t * 500, std::int64_t{1000}});
    return static_cast<int>(ms);
}

SampleReadout ReadoutAt(std::size_t sampleCount, int percent, double lastTarget) {
    const double count = static_cast<double>(sampleCount);
    const double target = sampleCount == 0 ? 0.0 : count / 100.0 * percent;
    // At 100 percent the target equals the count, one past the last sample, so there is no index
    // and the kept target returns to 0.
    if (sampleCount == 0 || target >= count || target < 0) return {std::nullopt, 0.0};
    double index = target;
    // With 200 samples, a last target of 50 and 30 percent, the target is 60 and the index 55. A
    // second call at 30 percent finds the target unchanged and lands on 60.
    if (target != lastTarget) index = (lastTarget + target) * 0.5;
    const auto whole = static_cast<std::size_t>(std::clamp(index, 0.0, count - 1));
    return {whole, target};
}

}  // namespace lkv::playback
