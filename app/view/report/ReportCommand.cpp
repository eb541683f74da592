#include "app/view/report/ReportCommand.h"

#include <utility>

namespace lkv {

ReportCommandStart RunReportCommand(const ReportCommandSteps& steps) {
    if (!steps.hasRecording()) {
        steps.showNoRecording();
        return ReportCommandStart::NoRecording;
    }
    steps.leaveFullScreen();
    steps.pause();
    // Pictured before the dialog opens, so the dialog is not in it.
    ReportPicture picture = steps.capture();
    const std::optional<std::filesystem::path> target = steps.chooseTarget();
    if (!target || target->empty()) return ReportCommandStart::Cancelled;

    steps.setBusy(true);
    // The steps are copied: the command returns before the writer ends.
    steps.write(steps.request(*target, std::move(picture)), [steps, saved = *target](const ReportResult& result) {
        steps.setBusy(false);
        for (const std::string& text : result.messages) steps.showMessage(text);
        if (result.Saved()) steps.openSaved(saved);
    });
    return ReportCommandStart::Writing;
}

}  // namespace lkv
