#pragma once
// The accident report command in the order the user sees it: no recording
// gives a box; otherwise full screen ends, playback pauses, the player is
// pictured, the target is asked for, and the writer runs with the window
// busy. No widgets: the main view answers the steps.

#include <filesystem>
#include <functional>
#include <optional>
#include <string>

#include "tools/report/AccidentReport.h"

namespace lkv {

// The default name the save dialog offers, and its only file type.
inline constexpr char kReportDefaultName[] = "Accidents_report.xls";
inline constexpr char kReportFilter[] = "Report File (*.xls)";

struct ReportCommandSteps {
    std::function<bool()> hasRecording;
    std::function<void()> showNoRecording;  // box 227
    std::function<void()> leaveFullScreen;
    std::function<void()> pause;
    // The player window and the band below it, 670 x 495.
    std::function<ReportPicture()> capture;
    // Empty when the user cancels.
    std::function<std::optional<std::filesystem::path>()> chooseTarget;
    // The recording's name, its current fix, now and the program's folder.
    std::function<ReportRequest(std::filesystem::path target, ReportPicture picture)> request;
    std::function<void(bool busy)> setBusy;
    // Starts the writer away from the GUI thread and returns at once; done
    // then runs on the GUI thread with the writer's result.
    std::function<void(ReportRequest request, std::function<void(const ReportResult&)> done)> write;
    std::function<void(const std::string& text)> showMessage;
    std::function<void(const std::filesystem::path& saved)> openSaved;
};

enum class ReportCommandStart { NoRecording, Cancelled, Writing };

ReportCommandStart RunReportCommand(const ReportCommandSteps& steps);

}  // namespace lkv
