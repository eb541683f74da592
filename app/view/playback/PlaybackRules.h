// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// The arithmetic of playback: rates, speeds, slider
// positions and the keep-alive period. Every input may come from a file or
// an engine thread, so none of these trusts its argument.

#include <cstdint>
#include <optional>
#include <span>
#include <string>

#include "media/SpeedUnit.h"

namespace lkv::playback {

inline constexpr int kRateMax = 10;
inline constexpr int kRateStart = 5;
inline constexpr int kVolumeMax = 128;
inline constexpr int kVolumeStart = 64;
inline constexpr int kBrightnessMax = 30;
inline constexpr int kBrightnessStart = 15;
inline constexpr int kPositionStartMax = 100;
inline constexpr int kNoSpeed = -1;

// Rate of a rate slider position, clamped to 0..10: 0.5 … 1.0 … 2.0.
double RateForPosition(int position);
// "X 1.0", one decimal and a point in every locale.
std::string RateText(double rate);
// "    42", or "    ---" for any negative number.
std::string SpeedText(int number);
// The shown speed of a GPS speed in unit: rounded, below 3 shown as 0;
// kNoSpeed for zero, negative or non-finite knots.
int ShownSpeedFromKnots(double knots, SpeedUnit unit = SpeedUnit::kKmh);
// The camera's own figure (km/h) as shown: unchanged in km/h, rounded in mph;
// kNoSpeed for none (any negative).
int ShownSpeedFigure(std::int32_t figure, SpeedUnit unit = SpeedUnit::kKmh);
// The engine's brightness offset of a brightness slider position.
inline int BrightnessOffset(int position) { return position * 10 - 150; }
// trunc(fraction × maximum) for a fraction clamped to [0, 1].
int SliderPositionFor(double fraction, int maximum);
// The position slider's position of a graph click v in 0 … 10000.
int GraphSeekPosition(int value, int maximum);
// The keep-alive timer's period for a screen saver timeout in seconds; none
// when the screen saver is off. Never shorter than a second.
std::optional<int> KeepAlivePeriodMs(int timeoutSeconds);

// Which sample the read-outs show at a whole percent of the recording.
struct SampleReadout {
    std::optional<std::size_t> index;  // none: zero the read-outs
    double target = 0;                 // kept for the next tick
};
// The read-out moves half-way from the previous target to the new one.
SampleReadout ReadoutAt(std::size_t sampleCount, int percent, double lastTarget);

}  // namespace lkv::playback
