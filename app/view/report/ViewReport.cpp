// SPDX-License-Identifier: GPL-3.0-or-later
#include "app/view/report/ViewReport.h"

#include <QCoreApplication>
#include <QGuiApplication>

#include <array>
#include <utility>

#include "platform/install/ShippedFiles.h"
#include "app/view/CChildView.h"
#include "app/view/report/ReportCommand.h"
#include "app/view/report/ReportWidgets.h"
#include "app/view/ViewPlayback.h"
#include "platform/messages/DebugChannel.h"
#include "player/Player.h"
#include "tools/report/AddressLookup.h"
#include "tools/report/desktop/DesktopOpen.h"
#include "tools/report/desktop/ReportShot.h"

namespace lkv {
namespace {

// The form and the address database ship beside the program.
std::optional<GpsTrackPoint> CurrentFix(const SideDataCursor& cursor) {
    // The second is used as an index into gps: with three points, 0 to 2 are valid while -1 and 3
    // give no fix. The size is cast to signed because a negative second compared as unsigned would
    // look huge.
    if (cursor.lastGpsSecond < 0 || cursor.lastGpsSecond >= static_cast<std::int64_t>(cursor.gps.size()))
        return std::nullopt;
    return cursor.gps[static_cast<std::size_t>(cursor.lastGpsSecond)];
}

// Override cursors form a stack, so each call with true needs exactly one with false.
// RunReportCommand keeps the pair: true just before the writer starts, false first thing when its
// result arrives.
void SetBusy(QWidget* window, bool busy) {
    window->setEnabled(!busy);
    if (busy)
        QGuiApplication::setOverrideCursor(Qt::BusyCursor);
    else
        QGuiApplication::restoreOverrideCursor();
}

}  // namespace

// Fills in each step with the main view's answer and hands them to RunReportCommand. The steps
// hold view and worker by reference and are copied into the writer's callback, so both must still
// exist when the result arrives, long after this function has returned. The scope covers the
// stretch before the writer runs, in which the capture and the dialogs turn the event loop; from
// then on the worker's own busy flag takes over.
void RunViewReport(CChildView& view, ReportWorker& worker) {
    const ReportWorker::CommandScope command(worker);
    if (!command.Held()) return;
    QWidget* const window = view.window();
    ReportCommandSteps steps;
    steps.hasRecording = [&view] { return view.player() != nullptr; };
    steps.showNoRecording = [&view] { view.ShowStringMessage(ids::kStrNoRecordingOpen); };
    steps.leaveFullScreen = [&view] { view.LeaveFullScreen(); };
    steps.pause = [&view] {
        // Without a playback object there is nothing to pause, and the command goes on.
        if (ViewPlayback* playing = view.playing()) playing->playback().Pause();
    };
    // The order matters: the posted layout has to be done before the panels are asked for, and the
    // panels' scenes have to be drawn before the picture is rendered.
    steps.capture = [&view, window] {
        // Leaving full screen posts the layout and the panels' showing.
        QCoreApplication::processEvents(QEventLoop::ExcludeUserInputEvents);
        const std::array<QWidget*, 3> panels = view.dockedPanels();
        // Web views that stay blank hold the command up for at most about a second and a half.
        WaitForScenes(panels, std::chrono::milliseconds(1500));
        // The video area from the recording's own picture, scaled once.
        ShotVideo video;
        GrabbedPicture native;
        // Needs a video window, a player and a successful grab. If one fails, video.picture stays
        // null and the report shows the video as the window painted it.
        if (QWidget* picture = view.videoWindow(); picture && view.player() &&
                                                  GrabCurrentFrame(view.player(), native) == kRenderOk) {
            // RenderReportShot expects the area in the window's coordinates, so it is mapped from
            // the video widget.
            video.area = QRect(picture->mapTo(window, QPoint(0, 0)), picture->size());
            // A QImage built over foreign memory does not own it; copy() gives the picture its own
            // pixels, independent of the grabbed buffer.
            video.picture = QImage(native.pixels.data(), native.width, native.height, native.pitch,
                                   QImage::Format_RGB32)
                                .copy();
        }
        return ReportPictureFromImage(RenderReportShot(window, panels, video.picture.isNull() ? nullptr : &video));
    };
    steps.chooseTarget = [window] { return ChooseReportTarget(window); };
    steps.confirmReplace = [window, language = view.language()](const std::filesystem::path& target) {
        return AskReplaceReport(window, target, language);
    };
    // Collects on the GUI thread all that the writer needs, so the job never touches the view.
    // Without playback the recording name and the fix keep their defaults.
    steps.request = [&view](std::filesystem::path target, ReportPicture picture) {
        ReportRequest request;
        request.target = std::move(target);
        request.picture = std::move(picture);
        request.now = LocalNow();
        request.programFolder = ShippedFilesFolder();
        if (ViewPlayback* playing = view.playing()) {
            request.recordingName = playing->playback().CurrentPath();
            request.fix = CurrentFix(playing->playback().cursor());
        }
        return request;
    };
    steps.setBusy = [window](bool busy) { SetBusy(window, busy); };
    steps.write = [&worker](ReportRequest request, std::function<void(const ReportResult&)> done) {
        // The request moves into the job, which owns it for as long as the thread runs.
        const auto job = [request = std::move(request)](std::stop_token stop) {
            // Made on the writer's thread and kept in this scope, because the context holds only a
            // plain pointer to it while the report is written.
            const std::unique_ptr<AddressLookup> address = MakePlacefindLookup();
            ReportContext context;
            context.address = address.get();
            // Passes the worker's stop request on to the office automation, so destroying the
            // worker can end a running report.
            context.automation.office.stop = stop;
            const ReportResult result = WriteAccidentReport(request, context);
            DebugLine(std::string("report: ") + ReportOutcomeName(result.outcome) + " " + request.target.string());
            return result;
        };
        // The command scope was granted only with the worker idle and holds off other report
        // commands until this one returns, so the job finds the worker free.
        worker.Start(job, std::move(done));
    };
    steps.showMessage = [&view](const std::string& text) { view.ShowMessageText(QString::fromStdString(text)); };
    // A false result is not an error of the report: the file is saved, and the notice adds that no
    // application opened it.
    steps.openSaved = [](const std::filesystem::path& saved) {
        const bool opened = OpenWithDesktopApplication(saved);
        if (!opened) DebugLine("report: no application opens " + saved.string());
        return opened;
    };
    steps.confirmSaved = [window, language = view.language()](const std::filesystem::path& saved, bool opened) {
        ShowReportSaved(window, saved, opened, language);
    };
    steps.showProblem = [&view](const ReportProblem& problem, const std::filesystem::path& target) {
        DebugLine("report: not saved " + target.string());
        view.ShowMessageText(ReportProblemText(problem, target, view.language()));
    };
    RunReportCommand(steps);
}

}  // namespace lkv
