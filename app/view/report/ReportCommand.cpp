// SPDX-License-Identifier: GPL-3.0-or-later
#include "app/view/report/ReportCommand.h"

#include <system_error>
#include <utility>

namespace lkv {

// Runs the report command as a fixed chain of callbacks, so the order can be followed without
// widgets. The chosen name is first turned into the real target: "crash.XLS" stays, "crash.doc"
// becomes "crash.doc.xls". After the early exits the writer is started and the command returns;
// the writer's callback later ends the busy state and turns the result into either the saved
// notice or a ReportProblem.
std::filesystem::path ReportTargetFor(const std::filesystem::path& chosen) {
    if (HasReportExtension(chosen)) return chosen;
    std::filesystem::path target = chosen;
    target += ".xls";
    return target;
}

std::optional<ReportProblem> ReportProblemOf(const ReportResult& result) {
    switch (result.outcome) {
        case ReportOutcome::Saved:
        case ReportOutcome::OfficeFailed: return std::nullopt;
        case ReportOutcome::TemplateMissing: return ReportProblem{ids::kStrReportFormMissing};
        case ReportOutcome::OpenFailed: return ReportProblem{ids::kStrReportFormUnusable};
        case ReportOutcome::CellFailed:
        case ReportOutcome::AddressFailed: return ReportProblem{ids::kStrReportNotFilled};
        case ReportOutcome::TargetInUse: return ReportProblem{ids::kStrReportTargetInUse};
        // Text 0 marks a problem worded from the file error instead of a module string.
        case ReportOutcome::FolderUnwritable: return ReportProblem{0, result.error};
        case ReportOutcome::WrongExtension:
        case ReportOutcome::SaveFailed:
            // Without an error number there is nothing to word, so the general text is used.
            if (result.error) return ReportProblem{0, result.error};
            return ReportProblem{ids::kStrReportStoreFailed};
    }
    return ReportProblem{ids::kStrReportStoreFailed};
}

ReportCommandStart RunReportCommand(const ReportCommandSteps& steps) {
    if (!steps.hasRecording()) {
        steps.showNoRecording();
        return ReportCommandStart::NoRecording;
    }
    steps.leaveFullScreen();
    steps.pause();
    // Pictured before the dialog opens, so the dialog is not in it.
    ReportPicture picture = steps.capture();
    const std::optional<std::filesystem::path> chosen = steps.chooseTarget();
    // An empty path counts as a cancel; otherwise it would become a file named just ".xls".
    if (!chosen || chosen->empty()) return ReportCommandStart::Cancelled;
    const std::filesystem::path target = ReportTargetFor(*chosen);
    // The dialog asked about replacing the chosen name, not this one.
    std::error_code ec;
    // symlink_status does not follow links, so a link whose destination is gone still counts as an
    // existing file.
    if (target != *chosen && std::filesystem::exists(std::filesystem::symlink_status(target, ec)) &&
        !steps.confirmReplace(target))
        return ReportCommandStart::Cancelled;

    steps.setBusy(true);
    // The steps are copied: the command returns before the writer ends.
    steps.write(steps.request(target, std::move(picture)), [steps, target](const ReportResult& result) {
        // Busy ends before any box opens, so the window is usable again when the user is told the
        // outcome.
        steps.setBusy(false);
        for (const std::string& text : result.messages) steps.showMessage(text);
        if (result.Saved()) {
            // Opening comes first because the notice that follows has to say whether it worked.
            const bool opened = steps.openSaved(target);
            steps.confirmSaved(target, opened);
        } else if (const std::optional<ReportProblem> problem = ReportProblemOf(result)) {
            steps.showProblem(*problem, target);
        }
    });
    return ReportCommandStart::Writing;
}

}  // namespace lkv
