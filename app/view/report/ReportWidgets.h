// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// The accident report's pieces that need widgets: the picture of the player
// rendered from its own windows, the save dialog, and the worker thread that
// runs the writer.

#include <QImage>
#include <QString>
#include <QObject>

#include <chrono>
#include <filesystem>
#include <functional>
#include <optional>
#include <span>
#include <stop_token>
#include <thread>

#include "app/view/report/ReportCommand.h"
#include "platform/LanguageIds.h"
#include "tools/report/AccidentReport.h"

class QWidget;

namespace lkv {

// A web view shown again (after full screen) draws on later turns of the event
// loop, its first frames blank; waits, running the loop without the user's
// input, until each visible one has drawn or the limit passes.
void WaitForScenes(std::span<QWidget* const> panels, std::chrono::milliseconds limit);

// The window and the 185 pixels below it, as the user sees them: the
// window's own painting and that of the given top-level windows (the docked
// panels) where they lie in that area; black elsewhere. Stretched to
// 670 x 495. Rendered from the widgets, never copied from the screen, which
// can be stale, show other programs, or be black under XWayland.
// With a video picture, the video window's area in the result is drawn from
// it (the recording's own pixels, scaled once, in its shape between black
// bars) rather than from the window's already scaled picture.
struct ShotVideo {
    QRect area;      // in the window's coordinates
    QImage picture;  // the decoded picture at the recording's size
};
QImage RenderReportShot(QWidget* window, std::span<QWidget* const> panels, const ShotVideo* video = nullptr);

// Empty when the user cancels.
std::optional<std::filesystem::path> ChooseReportTarget(QWidget* parent);

// The texts of the report's end, in the window's language.
QString ReportSavedText(const std::filesystem::path& saved, bool opened, LanguageId language);
QString ReportProblemText(const ReportProblem& problem, const std::filesystem::path& target, LanguageId language);

// Says where the report went, over parent, with a button that opens its
// folder on the desktop; returns once the box is closed.
void ShowReportSaved(QWidget* parent, const std::filesystem::path& saved, bool opened, LanguageId language);

// Asks whether the file may be replaced.
bool AskReplaceReport(QWidget* parent, const std::filesystem::path& target, LanguageId language);

// Runs one writer at a time on its own thread; the result comes back on the
// thread that owns this object. Destruction asks the writer to stop (its
// office is ended at once) and waits for it; a result then never arrives.
class ReportWorker : public QObject {
  public:
    using Job = std::function<ReportResult(std::stop_token)>;
    using Done = std::function<void(const ReportResult&)>;

    ReportWorker() = default;
    ~ReportWorker() override;

    // False, and nothing runs, while another job has not come back.
    bool Start(Job job, Done done);
    bool Busy() const { return busy_; }

    // Held by a report command from its start until its writer is started or
    // it stops: a command that comes meanwhile (a second click queued behind
    // the first, run by the dialog's event loop) does nothing.
    class CommandScope {
      public:
        explicit CommandScope(ReportWorker& worker) : worker_(worker), held_(!worker.Busy() && !worker.commandOpen_) {
            if (held_) worker_.commandOpen_ = true;
        }
        ~CommandScope() {
            if (held_) worker_.commandOpen_ = false;
        }
        CommandScope(const CommandScope&) = delete;
        CommandScope& operator=(const CommandScope&) = delete;
        bool Held() const { return held_; }

      private:
        ReportWorker& worker_;
        bool held_;
    };

  protected:
    bool event(QEvent* e) override;

  private:
    Done done_;
    std::jthread thread_;
    bool busy_ = false;
    bool commandOpen_ = false;
};

}  // namespace lkv
