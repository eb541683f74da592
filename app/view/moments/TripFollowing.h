// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// Which recording of a trip playing on goes into after one of them ends.

#include <cstddef>
#include <optional>
#include <span>
#include <string>

#include "TripMoments.h"

namespace lkv {

// The name of the first Normal recording after trip[current] (trip in time
// order) that starts later: playing on follows the camera's Normal chain, and
// an Event copy holds moments that chain shows too. None where the chain ends.
std::optional<std::string> FollowingInTrip(std::span<const MomentRecording> trip, std::size_t current);

}  // namespace lkv
