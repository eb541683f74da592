// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// The subcommands of lkv-inspect. Each lives in its own *Command.cpp and gets
// the arguments after its name.

#include <span>
#include <string>
#include <string_view>

namespace lkv::inspect {

inline constexpr int kExitOk = 0;
inline constexpr int kExitBadInput = 1;  // a file cannot be read or is not a recording
inline constexpr int kExitUsage = 2;

using Args = std::span<const std::string>;

int InspectFile(Args args);
int InspectCard(Args args);
int InspectGpx(Args args);
int InspectKml(Args args);
int InspectCsv(Args args);
int InspectRes(Args args);
int InspectFrame(Args args);
int InspectAddress(Args args);
int InspectReport(Args args);
int InspectEvents(Args args);
int InspectTrips(Args args);
int InspectClip(Args args);

struct Command {
    std::string_view name;
    std::string_view usage;
    int (*run)(Args);
};

inline constexpr Command kCommands[] = {
    {"file", "file PATH", InspectFile},
    {"card", "card FOLDER [--mask 127|2|4] [--descending] [--grouped]", InspectCard},
    {"gpx", "gpx PATH...", InspectGpx},
    {"kml", "kml PATH...", InspectKml},
    {"csv", "csv PATH [--unit kmh|mph]", InspectCsv},
    {"res", "res [MODULE] [--png DIR] [--sheet DIR]", InspectRes},
    {"frame", "frame [--size WxH] PATH SECONDS OUT.png", InspectFrame},
    {"address", "address LAT LON [--full] [--db PATH]", InspectAddress},
    {"report", "report RECORDING SECOND OUT.xls [--picture PNG]", InspectReport},
    {"events", "events PATH [--threshold G]", InspectEvents},
    {"trips", "trips FOLDER", InspectTrips},
    {"clip", "clip RECORDING... --from S --to S --out OUT.mp4 [--burn-in]", InspectClip},
};

// Prints the usage of every command to standard error; returns kExitUsage.
int UsageError(std::string_view problem);

// Runs the command args[0] names with the arguments after it.
int RunCommand(Args args);

}  // namespace lkv::inspect
