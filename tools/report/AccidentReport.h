// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// Writes the accident report: the form beside the program, filled with
// today's date, the recording's date and time, the address of its current fix
// and a picture of the player, saved under the chosen name.

#include "AddressLookup.h"
#include "ReportCells.h"
#include "SpreadsheetEngine.h"
#include "XLAutomation.h"
#include "media/RecordingMetadata.h"

#include <filesystem>
#include <functional>
#include <optional>
#include <string>
#include <vector>

namespace lkv {

struct ReportRequest {
    std::filesystem::path target;      // the file the user chose
    std::string recordingName;         // the open recording's file name; may be empty
    std::optional<GpsTrackPoint> fix;  // the current fix, when one is known
    ReportPicture picture;             // the captured window; may be empty
    LocalDateTime now;
    std::filesystem::path programFolder;  // holds "Report.src" and "Address_DB"
};

struct ReportContext {
    AutomationSetup automation;
    AddressLookup* address = nullptr;  // none: the report goes without an address
    // Shows the saved file to the user (the desktop's default application).
    std::function<void(const std::filesystem::path&)> openSaved;
};

enum class ReportOutcome {
    Saved,
    WrongExtension,   // silent
    TemplateMissing,  // silent
    OfficeFailed,     // the office could not be started; a box says so
    OpenFailed,       // the form did not open
    CellFailed,       // a date or time cell could not be written
    AddressFailed,    // the address could not be written
    TargetInUse,      // an existing file of that name cannot be replaced
    FolderUnwritable, // no file can be made in the target's folder; error says why
    SaveFailed,       // error says why when the move into place failed
};

struct ReportResult {
    ReportOutcome outcome = ReportOutcome::SaveFailed;
    std::vector<std::string> messages;  // box texts to show, in order
    int error = 0;                      // errno of a failed file step, else 0
    bool Saved() const { return outcome == ReportOutcome::Saved; }
};

// The extension of a report, in any letter case: "a.XLS" is one.
bool HasReportExtension(const std::filesystem::path& target);

inline constexpr char kReportTemplateName[] = "Report.src";

ReportResult WriteAccidentReport(const ReportRequest& request, const ReportContext& context);

// A short machine-readable name: "saved", "wrong-extension", ...
const char* ReportOutcomeName(ReportOutcome outcome);

}  // namespace lkv
