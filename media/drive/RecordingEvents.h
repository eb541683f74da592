// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// The G-sensor events of a recording file, over the length its own movie
// header states.

#include "media/drive/GSensorEvents.h"

#include <filesystem>
#include <vector>

namespace lkv {

// None when the file has no length or no readable side data.
std::vector<GSensorEvent> ReadRecordingEvents(const std::filesystem::path& path,
                                              double thresholdG = kDefaultEventThresholdG);

}  // namespace lkv
