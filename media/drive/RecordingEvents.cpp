// SPDX-License-Identifier: GPL-3.0-or-later
#include "media/drive/RecordingEvents.h"

#include "media/drive/RecordingDuration.h"

#include <algorithm>

namespace lkv {

std::vector<GSensorEvent> ReadRecordingEvents(const std::filesystem::path& path, double thresholdG) {
    const auto duration = ReadRecordingDuration(path);
    if (!duration) return {};
    RecordingMetadata metadata;
    if (!ReadRecordingMetadata(metadata, path)) return {};
    // The stated count may claim more samples than were read.
    const std::size_t count =
        std::min<std::size_t>(std::size_t(std::max(metadata.gsensorCount, 0)), metadata.gsensorSamples.size());
    return FindGSensorEvents(std::span(metadata.gsensorSamples).first(count), *duration, thresholdG);
}

}  // namespace lkv
