// SPDX-License-Identifier: GPL-3.0-or-later
// lkv-inspect gpx PATH..., kml PATH... and csv PATH [--unit kmh|mph]: the
// files the playlist's exports save, on standard output. Nothing reaches the
// output unless every file reads.
#include "Commands.h"

#include "media/RecordingMetadata.h"
#include "media/SpeedUnitSetting.h"
#include "platform/settings/SettingsStore.h"
#include "tools/gpx/CsvWriter.h"
#include "tools/gpx/GpxWriter.h"
#include "tools/gpx/KmlWriter.h"

#include <iostream>
#include <optional>
#include <vector>

namespace lkv::inspect {

namespace {

// Reads every path, or says which one failed.
bool ReadAll(Args paths, std::vector<RecordingMetadata>& out) {
    for (const std::string& arg : paths) {
        RecordingMetadata metadata;
        OpenFailure failure = OpenFailure::None;
        if (!ReadRecordingMetadata(metadata, arg, &failure)) {
            std::cerr << "lkv-inspect: " << arg
                      << (failure == OpenFailure::None ? ": not a recording\n" : ": cannot be read\n");
            return false;
        }
        out.push_back(std::move(metadata));
    }
    return true;
}

template <typename Writer>
int WriteTracks(Args args, Writer writer) {
    std::vector<RecordingMetadata> recordings;
    if (!ReadAll(args, recordings)) return kExitBadInput;
    for (std::size_t i = 0; i < args.size(); ++i)
        writer.AddTrack(std::filesystem::path(args[i]).filename().native(), recordings[i]);
    std::cout << writer.Finish();
    return kExitOk;
}

}  // namespace

int InspectGpx(Args args) {
    if (args.empty()) return UsageError("gpx takes one or more PATHs");
    return WriteTracks(args, GpxWriter("lkv-inspect"));
}

int InspectKml(Args args) {
    if (args.empty()) return UsageError("kml takes one or more PATHs");
    return WriteTracks(args, KmlWriter("lkv-inspect"));
}

int InspectCsv(Args args) {
    std::vector<std::string> paths;
    std::optional<SpeedUnit> unit;
    for (std::size_t i = 0; i < args.size(); ++i) {
        if (args[i] == "--unit") {
            if (i + 1 >= args.size() || !(unit = ParseSpeedUnit(args[++i]))) return UsageError("--unit is kmh or mph");
        } else {
            paths.push_back(args[i]);
        }
    }
    if (paths.size() != 1) return UsageError("csv takes one PATH");
    std::vector<RecordingMetadata> recordings;
    if (!ReadAll(paths, recordings)) return kExitBadInput;
    // Without --unit, the player's: its setting, else the locale's.
    const SettingsStore store;
    CsvWriter writer(unit.value_or(ReadSpeedUnit(&store)));
    writer.AddRecording(recordings.front());
    std::cout << writer.Finish();
    return kExitOk;
}

}  // namespace lkv::inspect
