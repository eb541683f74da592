// SPDX-License-Identifier: GPL-3.0-or-later
// Writes the seed inputs of the fuzz targets: the test fixtures' recordings
// in every side-data form, and typical sentences.

#include "tests/support/CameraFile.h"

#include <iostream>

using namespace lkv::test;

// Turns one set of side data into starting inputs for three fuzz targets, a directory for each.
// The same camera file goes to the probe and the metadata directory, once per side-data placement,
// and two hand-built box layouts go to the probe alone. Each sentence is written with several
// leading flag bytes.
int main(int argc, char** argv) {
    if (argc != 4) {
        std::cerr << "usage: write-fuzz-seeds PROBE_DIR METADATA_DIR SENTENCE_DIR\n";
        return 2;
    }
    const std::filesystem::path probe = argv[1], metadata = argv[2], sentences = argv[3];
    for (const auto& dir : {probe, metadata, sentences}) std::filesystem::create_directories(dir);

    SideData side;
    side.gpsSentences = {RmcSentence('V', 0, 0, 0), RmcSentence('A', 35.68, 139.76, 12.5),
                         RmcSentence('A', -0.43, -0.12, 3.0, "GN")};
    side.gsensor = {{0.1f, -0.2f, 0.98f}, {1.5f, -2.25f, 0.5f}};
    side.speeds = {-1, 42};
    int n = 0;
    for (const SidePlacement placement :
         {SidePlacement::TopLevel, SidePlacement::InUdat, SidePlacement::InUdta, SidePlacement::SideTrack}) {
        const Bytes file = MakeCameraFile(side, {placement, true, 30});
        WriteBytes(metadata / ("camera" + std::to_string(n) + ".mp4"), file);
        // The number moves on only here, after both writes, so the two directories share names.
        WriteBytes(probe / ("camera" + std::to_string(n++) + ".mp4"), file);
    }
    WriteBytes(probe / "marker.mp4", Concat({U32BE(2), BytesOf("mdat"), Zeros(8)}));
    WriteBytes(probe / "layout.mov", Concat({FtypBox("qt  "), Box("moov", Zeros(16)), LargeBox("mdat", Zeros(1100))}));

    n = 0;
    for (const std::string& s : side.gpsSentences) {
        // The sentence fuzzer splits this byte: 0 is index 0 unchecked, 5 is index 1 and 6 index
        // 2, both with the checksum verified.
        for (const char flags : {char(0), char(5), char(6)})
            WriteBytes(sentences / ("sentence" + std::to_string(n++)), BytesOf(std::string(1, flags) + s));
    }
    return 0;
}
