// SPDX-License-Identifier: GPL-3.0-or-later
#include "media/NmeaSentence.h"

#include <cstddef>
#include <cstdint>
#include <cstdlib>

// First byte: the point index (0-3) and whether the checksum is verified;
// the rest is the sentence.
extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    if (size == 0) return 0;
    const int index = data[0] & 3;
    const bool verify = (data[0] & 4) != 0;
    const std::string_view sentence(reinterpret_cast<const char*>(data + 1), size - 1);

    lkv::RecordingMetadata m;
    m.gpsPoints.assign(4, lkv::GpsTrackPoint{});
    m.gpsCount = 4;
    m.gpsPoints[std::size_t(index ? index - 1 : 0)] = {'A', 1, 0, 'N', 'E', 1, 2, 3, 4, 5.0, {}};
    int firstValid = lkv::kNoValidPoint;
    lkv::ParseGpsSentence(m, index, firstValid, verify, sentence);
    if (firstValid != lkv::kNoValidPoint && firstValid != index) std::abort();
    // A sentence's date and time name a moment of 2000 to 2099 (the last day's leap second included).
    const auto& stamp = m.gpsPoints[std::size_t(index)].utcMillis;
    if (stamp && (*stamp < 946'684'800'000 || *stamp >= 4'102'531'200'000)) std::abort();
    lkv::FillLeadingPoints(m, firstValid);

    std::int32_t degrees = 0, micro = 0;
    lkv::ParseNmeaCoordinate(sentence, data[0] % 5, degrees, micro);
    return 0;
}
