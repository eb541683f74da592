// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// The accident report command in the order the user sees it: no recording
// gives a box; otherwise full screen ends, playback pauses, the player is
// pictured, the target is asked for, and the writer runs with the window
// busy. Its end is always told: where the report went, with a way to its
// folder, or what failed. No widgets: the main view answers the steps.

#include <filesystem>
#include <functional>
#include <optional>
#include <string>

#include "platform/StringIds.h"
#include "tools/report/AccidentReport.h"

namespace lkv {

// The default name the save dialog offers, and its only file type.
inline constexpr char kReportDefaultName[] = "Accidents_report.xls";
inline constexpr char kReportFilter[] = "Report File (*.xls)";

// The file a chosen name stands for: ".xls" in any letter case stays, any
// other name gets ".xls" added.
std::filesystem::path ReportTargetFor(const std::filesystem::path& chosen);

// What the user is told when no report was saved: a text of the module, or
// (text 0) the words for the file error. None when the writer's own boxes
// say it (the office could not be started).
struct ReportProblem {
    ids::StringId text = 0;
    int error = 0;
    bool operator==(const ReportProblem&) const = default;
};
std::optional<ReportProblem> ReportProblemOf(const ReportResult& result);

struct ReportCommandSteps {
    std::function<bool()> hasRecording;
    std::function<void()> showNoRecording;  // box 227
    std::function<void()> leaveFullScreen;
    std::function<void()> pause;
    // The player window and the band below it, 670 x 495.
    std::function<ReportPicture()> capture;
    // Empty when the user cancels.
    std::function<std::optional<std::filesystem::path>()> chooseTarget;
    // Asked when ".xls" was added to the chosen name and that file exists.
    std::function<bool(const std::filesystem::path& target)> confirmReplace;
    // The recording's name, its current fix, now and the program's folder.
    std::function<ReportRequest(std::filesystem::path target, ReportPicture picture)> request;
    std::function<void(bool busy)> setBusy;
    // Starts the writer away from the GUI thread and returns at once; done
    // then runs on the GUI thread with the writer's result.
    std::function<void(ReportRequest request, std::function<void(const ReportResult&)> done)> write;
    std::function<void(const std::string& text)> showMessage;
    // False when no application took the file.
    std::function<bool(const std::filesystem::path& saved)> openSaved;
    // Where it went, and whether it was opened; offers its folder.
    std::function<void(const std::filesystem::path& saved, bool opened)> confirmSaved;
    std::function<void(const ReportProblem& problem, const std::filesystem::path& target)> showProblem;
};

enum class ReportCommandStart { NoRecording, Cancelled, Writing };

ReportCommandStart RunReportCommand(const ReportCommandSteps& steps);

}  // namespace lkv
