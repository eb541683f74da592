// SPDX-License-Identifier: GPL-3.0-or-later
#include "media/drive/RecordingDuration.h"

#include "tests/support/BoxWriter.h"

#include <gtest/gtest.h>

namespace lkv {
namespace {

using namespace lkv::test;

// Builds small MP4 files in memory and checks the length read from their movie header. Mvhd writes
// that header in its 32-bit or 64-bit form, and DurationOf hands the finished bytes to the reader.
// The length in seconds is the header's length divided by its time scale.
Bytes Mvhd(int version, std::uint32_t scale, std::uint64_t length) {
    Bytes payload = {std::byte(version), std::byte{0}, std::byte{0}, std::byte{0}};
    if (version == 1) {
        Append(payload, Concat({U64BE(0), U64BE(0), U32BE(scale), U64BE(length)}));
    } else {
        Append(payload, Concat({U32BE(0), U32BE(0), U32BE(scale), U32BE(std::uint32_t(length))}));
    }
    Append(payload, Zeros(80));
    return Box("mvhd", payload);
}

std::optional<double> DurationOf(const Bytes& file) { return ReadRecordingDuration(MemorySource(file)); }

TEST(RecordingDuration, BothHeaderFormsAfterOtherBoxes) {
    const Bytes ftyp = Box("ftyp", BytesOf("isom\0\0\0\0"));
    EXPECT_DOUBLE_EQ(*DurationOf(Concat({ftyp, Box("free", Zeros(60)), Box("moov", {Mvhd(0, 1000, 59'500)})})), 59.5);
    // 5,400,000,000 does not fit in 32 bits, so this needs the 64-bit form; divided by 90,000 it
    // is 60,000 seconds.
    EXPECT_DOUBLE_EQ(*DurationOf(Concat({ftyp, Box("moov", {Mvhd(1, 90'000, 5'400'000'000ull)})})), 60'000);
}

TEST(RecordingDuration, NoLengthFromBrokenOrMissingHeaders) {
    const Bytes ftyp = Box("ftyp", BytesOf("isom\0\0\0\0"));
    EXPECT_FALSE(DurationOf(Concat({ftyp, Box("moov", {Mvhd(0, 0, 100)})})));  // no time scale
    EXPECT_FALSE(DurationOf(Concat({ftyp, Box("mdat", Zeros(16))})));          // no movie header
    Bytes cut = Concat({ftyp, Box("moov", {Mvhd(0, 1000, 100)})});
    // The payload is 100 bytes and 10 remain, while the time scale begins at byte 12.
    cut.resize(cut.size() - 90);  // the header's fields are cut off
    EXPECT_FALSE(DurationOf(cut));
    EXPECT_FALSE(DurationOf(Concat({ftyp, BoxHeaderOnly("moov", 1u << 30)})));  // larger than the file
}

}  // namespace
}  // namespace lkv
