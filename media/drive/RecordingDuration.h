// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// A recording's length as its container states it (the movie header), read
// without decoding anything.

#include "media/ByteSource.h"

#include <filesystem>
#include <optional>

namespace lkv {

// Seconds of the movie header ("moov" → "mvhd"); none when the file has no
// readable header or states a zero time scale.
std::optional<double> ReadRecordingDuration(const ByteSource& source);
std::optional<double> ReadRecordingDuration(const std::filesystem::path& path);

}  // namespace lkv
