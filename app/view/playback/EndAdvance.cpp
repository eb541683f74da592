// SPDX-License-Identifier: GPL-3.0-or-later
#include "app/view/playback/EndAdvance.h"

namespace lkv {

std::optional<int> TripRow(const PlaylistAccess& playlist, int current, const std::optional<std::string>& following) {
    if (!following) return std::nullopt;
    // The list may show a trip out of time order (folders first, sorted by a
    // column): the trip's own order wins.
    for (int row = 0; row < playlist.RowCount(); ++row)
        if (row != current && playlist.RowName(row) == following) return row;
    return std::nullopt;
}

}  // namespace lkv
