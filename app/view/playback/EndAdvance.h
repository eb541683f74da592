// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// Where the end-of-recording advance goes: on into the recording that follows
// on in its trip when the playlist holds it, else to the next row.

#include <optional>
#include <string>

#include "app/view/playback/PlaybackPorts.h"

namespace lkv {

// The row that holds following, the catalogue name of the recording that
// follows on in the trip from the one of row current; none when there is no
// such recording or the list does not show it (the advance takes the next row).
std::optional<int> TripRow(const PlaylistAccess& playlist, int current, const std::optional<std::string>& following);

}  // namespace lkv
