// SPDX-License-Identifier: GPL-3.0-or-later
#include "media/RecordingMetadata.h"

#include <cstddef>
#include <cstdint>
#include <cstdlib>

// Feeds arbitrary bytes to the metadata reader through an in-memory source and aborts when a count
// disagrees with its array. The reader's result is ignored, so the counts must hold for rejected
// input too.
extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const lkv::MemorySource source(std::span(reinterpret_cast<const std::byte*>(data), size));
    lkv::RecordingMetadata m;
    lkv::ReadRecordingMetadata(m, source);
    // What consumers rely on: counts never exceed the arrays they describe.
    if (m.gpsCount < 0 || std::size_t(m.gpsCount) > m.gpsPoints.size()) std::abort();
    if (m.gsensorCount < 0 || std::size_t(m.gsensorCount) > m.gsensorSamples.size()) std::abort();
    if (std::size_t(m.speedCount) != m.speedValues.size()) std::abort();
    return 0;
}
