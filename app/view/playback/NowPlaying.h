// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// What plays and what is selected: the one record the playback and playlist
// controllers share. Playback writes the open recording's row and name and,
// on every stop, the name to select again; the playlist keeps the row right
// when it refills, and writes the name to select when nothing plays.

#include <string>

namespace lkv {

struct NowPlaying {
    int currentIndex = -1;         // playlist row of the open recording, -1 when none
    std::string currentPath;       // catalogue name of the open recording, empty when none
    std::string lastSelectedPath;  // catalogue name to select again after the list is refilled
};

}  // namespace lkv
