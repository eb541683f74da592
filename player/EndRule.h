// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// When a recording has ended: after its last picture and its last sound, and
// only within the last second of its length. The read thread applies the rule
// at the end of the input and sleeps in between looks.

#include <cstdint>

#include "player/VideoState.h"

namespace lkv::engine {

// Closer to the end than this counts as the end: a recording's length is
// rounded by its container and its last picture lasts a frame.
inline constexpr std::int64_t kEndDistance = 1000000;  // µs

// Whether positionSeconds lies within kEndDistance of a recording of
// durationMicroseconds; a length that is unknown or not positive always does.
bool NearEnd(std::int64_t durationMicroseconds, double positionSeconds);

// True when the recording has ended; mutes and pauses the sound at the end,
// and makes it heard again when the position moved away from it.
bool ApplyEndRule(VideoState& vs);
// Restores the volume the end muted (a seek away from the end).
void Unmute(VideoState& vs);
// When the end rule may change by itself: the sound's last buffers play out,
// the clock reaches the last second. kNever while paused.
double EndDeadline(const VideoState& vs);
// Empty packets that drain the decoders at the end of the input.
void PutEndPackets(VideoState& vs);

}  // namespace lkv::engine
