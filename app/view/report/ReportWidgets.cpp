// SPDX-License-Identifier: GPL-3.0-or-later
#include "app/view/report/ReportWidgets.h"

#include <QCoreApplication>
#include <QEvent>
#include <QElapsedTimer>
#include <QFileDialog>
#include <QGuiApplication>
#include <QMessageBox>
#include <QPushButton>
#include <QPainter>
#include <QQuickWidget>

#include <cmath>
#include <utility>

#include "app/view/report/ReportCommand.h"
#include "platform/messages/DebugChannel.h"
#include "platform/messages/ThreadOrder.h"
#include "skin/store/FileErrorText.h"
#include "skin/store/UiText.h"
#include "tools/report/desktop/DesktopOpen.h"
#include "tools/report/ReportPictureFile.h"

namespace lkv {
namespace {

// Draws the picture for the report from the live widgets, asks the user about files, and carries
// the writer's result from its thread back to the GUI thread. For the picture, WaitForScenes
// should run first so that web views have content; RenderReportShot then paints window and panels
// into one image, scales it and lays the video picture over it. ReportWorker runs a job on a
// jthread and posts the result to itself as an event, so the done callback runs where the worker
// object lives. This constant is the height added below the window for the docked panels.
constexpr int kBandBelow = 185;

// A scene drawn by the GPU (the map's web view) leaves nothing in render();
// its own frame buffer holds what the screen shows.
void PaintScenes(QPainter& painter, QWidget* top, QPoint topAt) {
    for (QQuickWidget* scene : top->findChildren<QQuickWidget*>()) {
        // Scenes that are hidden or have no area are not on the user's screen and have no frame to
        // grab.
        if (!scene->isVisibleTo(top) || scene->size().isEmpty()) continue;
        const QImage frame = scene->grabFramebuffer();
        if (frame.isNull()) continue;
        // mapTo gives the scene's place within top, and topAt moves it to where top itself lies in
        // the picture.
        painter.drawImage(QRect(topAt + scene->mapTo(top, QPoint(0, 0)), scene->size()), frame);
    }
}

// Tells a scene that has not drawn yet: a blank frame has the same colour in each pixel, and the
// first pixel that differs ends the search.
bool Uniform(const QImage& image) {
    // In RGB32 each pixel is one 32-bit word, which lets the rows below be read as QRgb.
    const QImage rgb = image.convertToFormat(QImage::Format_RGB32);
    const QRgb first = rgb.pixel(0, 0);
    for (int y = 0; y < rgb.height(); ++y) {
        const auto* line = reinterpret_cast<const QRgb*>(rgb.constScanLine(y));
        for (int x = 0; x < rgb.width(); ++x)
            if (line[x] != first) return false;
    }
    return true;
}

}  // namespace

// Polls instead of waiting for a signal: each round grabs the visible scenes, and one uniform
// frame is enough for another round. A scene that really shows a single colour therefore costs the
// whole limit. The frames are tested before the clock, so even a limit of zero tests them once.
void WaitForScenes(std::span<QWidget* const> panels, std::chrono::milliseconds limit) {
    QElapsedTimer clock;
    clock.start();
    for (;;) {
        bool drawn = true;
        for (QWidget* panel : panels) {
            if (!panel || !panel->isVisible()) continue;
            for (QQuickWidget* scene : panel->findChildren<QQuickWidget*>())
                if (scene->isVisibleTo(panel) && !scene->size().isEmpty() && Uniform(scene->grabFramebuffer()))
                    drawn = false;
        }
        if (drawn || clock.elapsed() >= limit.count()) return;
        // The scenes can only draw if the event loop turns; user input stays queued so that no
        // click starts something else in the meantime.
        QCoreApplication::processEvents(QEventLoop::ExcludeUserInputEvents, 20);
    }
}

// Works in two stages: the window and panels are painted at their own size and shrunk or stretched
// together, then the video picture is drawn straight into the finished cell. Drawing it before the
// scaling would scale it twice and soften it.
QImage RenderReportShot(QWidget* window, std::span<QWidget* const> panels, const ShotVideo* video) {
    // Window and panels are top-level, so their geometries share screen coordinates; subtracting
    // this corner gives a panel's place in the picture.
    const QRect area(window->geometry().topLeft(), QSize(window->width(), window->height() + kBandBelow));
    QImage shot(area.size(), QImage::Format_RGB32);
    shot.fill(Qt::black);
    {
        // The block ends the painter before the image is read for scaling.
        QPainter painter(&shot);
        window->render(&painter, QPoint(0, 0), QRegion(), QWidget::DrawChildren);
        // Scenes go on right after their own window, since render() leaves their place empty;
        // panels follow and cover what lies beneath them.
        PaintScenes(painter, window, QPoint(0, 0));
        for (QWidget* panel : panels) {
            if (!panel || !panel->isVisible() || !panel->geometry().intersects(area)) continue;
            const QPoint at = panel->geometry().topLeft() - area.topLeft();
            panel->render(&painter, at, QRegion(), QWidget::DrawChildren);
            PaintScenes(painter, panel, at);
        }
    }
    QImage cell = shot.scaled(kReportShotWidth, kReportShotHeight, Qt::IgnoreAspectRatio, Qt::SmoothTransformation);
    if (video && !video->picture.isNull() && !video->area.isEmpty()) {
        // Where the window shows the picture (its shape inside the video
        // area), then that rectangle in the cell, which is stretched unevenly.
        const QSize shape = video->picture.size();
        // This is the size of the video area and hides the outer rectangle of the same name until
        // the block ends.
        const QSize area = video->area.size();
        QRect shown(video->area.topLeft(), area);
        // Compares the two aspect ratios by cross-multiplying, in 64 bits so the products cannot
        // overflow. A 1920x1080 picture in a 640x480 area gives 691200 against 921600, so the full
        // width is kept, the height becomes 640 * 1080 / 1920 = 360, and bars of 60 lie above and
        // below. A 640x480 picture in an 800x360 area takes the first branch: 480 wide with 160 at
        // each side.
        if (qint64(area.width()) * shape.height() > qint64(area.height()) * shape.width()) {
            const int w = int(qint64(area.height()) * shape.width() / shape.height());
            shown = QRect(video->area.left() + (area.width() - w) / 2, video->area.top(), w, area.height());
        } else {
            const int h = int(qint64(area.width()) * shape.height() / shape.width());
            shown = QRect(video->area.left(), video->area.top() + (area.height() - h) / 2, area.width(), h);
        }
        const double sx = double(kReportShotWidth) / shot.width();
        const double sy = double(kReportShotHeight) / shot.height();
        // Rounds the outer edges, not the width, so rectangles that touch in the window still
        // touch in the cell. QRect's right() is the last pixel inside, hence the + 1 before
        // scaling and the - 1 after. At a scale of 0.5, left 100 and right 300 become 50 and
        // round(150.5) - 1 = 150.
        const auto inCell = [&](const QRect& r) {
            return QRect(QPoint(int(std::lround(r.left() * sx)), int(std::lround(r.top() * sy))),
                         QPoint(int(std::lround((r.right() + 1) * sx)) - 1, int(std::lround((r.bottom() + 1) * sy)) - 1));
        };
        const QRect target = inCell(shown);
        // Smooth scaling averages the pixels it leaves out when shrinking.
        const QImage picture = video->picture.scaled(target.size(), Qt::IgnoreAspectRatio, Qt::SmoothTransformation);
        QPainter painter(&cell);
        // Blackens the whole video area first: this removes the window's own scaled picture and
        // leaves the bars around the new one.
        painter.fillRect(inCell(video->area), Qt::black);
        painter.drawImage(target.topLeft(), picture);
    }
    return cell;
}

std::optional<std::filesystem::path> ChooseReportTarget(QWidget* parent) {
    QFileDialog dialog(parent);
    dialog.setAcceptMode(QFileDialog::AcceptSave);
    dialog.setFileMode(QFileDialog::AnyFile);
    // Qt's own dialog, as capture uses: the same on every desktop. Replacing
    // a file is asked about.
    dialog.setOption(QFileDialog::DontUseNativeDialog);
    dialog.setNameFilter(QString::fromLatin1(kReportFilter));
    // Qt adds the suffix only to a name without one, so "crash" comes back as "crash.xls" but
    // "crash.doc" comes back unchanged and is left to ReportTargetFor.
    dialog.setDefaultSuffix(QStringLiteral("xls"));
    dialog.selectFile(QString::fromLatin1(kReportDefaultName));
    if (dialog.exec() != QDialog::Accepted || dialog.selectedFiles().isEmpty()) return std::nullopt;
    return std::filesystem::path(dialog.selectedFiles().constFirst().toStdString());
}

QString ReportSavedText(const std::filesystem::path& saved, bool opened, LanguageId language) {
    QString text = LoadUiText(ids::kStrReportSaved, language).arg(QString::fromStdString(saved.string()));
    if (!opened) text += QStringLiteral("\n\n") + LoadUiText(ids::kStrReportNoOpener, language);
    return text;
}

QString ReportProblemText(const ReportProblem& problem, const std::filesystem::path& target, LanguageId language) {
    const QString what =
        problem.text ? LoadUiText(problem.text, language) : FileErrorText(problem.error, {}, language);
    return LoadUiText(ids::kStrReportNotSaved, language) + QLatin1Char(' ') + what +
           QStringLiteral(" (%1)").arg(QString::fromStdString(target.string()));
}

void ShowReportSaved(QWidget* parent, const std::filesystem::path& saved, bool opened, LanguageId language) {
    QMessageBox box(QMessageBox::NoIcon, QGuiApplication::applicationDisplayName(),
                    ReportSavedText(saved, opened, language), QMessageBox::Ok, parent);
    box.setObjectName(QStringLiteral("ReportSaved"));
    QPushButton* folder = box.addButton(LoadUiText(ids::kStrReportOpenFolder, language), QMessageBox::ActionRole);
    folder->setObjectName(QStringLiteral("OpenFolder"));
    // Enter and Escape both just close the box; the folder opens only when its button is pressed.
    box.setDefaultButton(QMessageBox::Ok);
    box.setEscapeButton(QMessageBox::Ok);
    box.exec();
    if (box.clickedButton() != folder) return;
    // A bare file name has no parent path, so it is made absolute before the folder is taken.
    const std::filesystem::path where = std::filesystem::absolute(saved).parent_path();
    if (!OpenWithDesktopApplication(where)) DebugLine("report: no application opens " + where.string());
}

bool AskReplaceReport(QWidget* parent, const std::filesystem::path& target, LanguageId language) {
    QMessageBox box(QMessageBox::NoIcon, QGuiApplication::applicationDisplayName(),
                    LoadUiText(ids::kStrReportReplace, language).arg(QString::fromStdString(target.string())),
                    QMessageBox::Yes | QMessageBox::No, parent);
    box.setObjectName(QStringLiteral("ReportReplace"));
    // Enter and Escape both keep the existing file; only a deliberate Yes replaces it.
    box.setDefaultButton(QMessageBox::No);
    box.setEscapeButton(QMessageBox::No);
    return box.exec() == QMessageBox::Yes;
}

ReportWorker::~ReportWorker() {
    if (thread_.joinable()) {
        // The stop request comes before the join so that a long job can end early. The thread uses
        // this object to post its result, so it has to be finished before the members go.
        thread_.request_stop();
        thread_.join();
    }
}

namespace {

// The writer's answer on its way to the GUI thread; Qt drops it with the
// worker when the worker is gone first.
class ReportDoneEvent final : public QEvent {
  public:
    // The type number is registered with Qt once, on the first call, and stays the same for the
    // rest of the run.
    static QEvent::Type Kind() {
        static const QEvent::Type kind = static_cast<QEvent::Type>(QEvent::registerEventType());
        return kind;
    }
    explicit ReportDoneEvent(ReportResult result) : QEvent(Kind()), result(std::move(result)) {}
    ReportResult result;
};

}  // namespace

bool ReportWorker::Start(Job job, Done done) {
    if (busy_) return false;
    // Set here and cleared in event(), both on the owner's thread, so the flag needs no lock.
    busy_ = true;
    // Stored before the thread starts, since the result may be posted at once.
    done_ = std::move(done);
    ReportDoneEvent::Kind();  // registered here, not on the worker
    thread_ = std::jthread([this, job = std::move(job)](std::stop_token stop) {
        auto* answer = new ReportDoneEvent(job(stop));
        // Qt's event queue orders this thread's work before the handler; the
        // thread sanitizer cannot see inside Qt, so it is told.
        detail::Release(this);
        // postEvent takes ownership of the event, and Qt deletes it after delivery.
        QCoreApplication::postEvent(this, answer);
    });
    return true;
}

bool ReportWorker::event(QEvent* e) {
    // Before the event is read: it may come from the worker.
    detail::Acquire(this);
    if (e->type() != ReportDoneEvent::Kind()) return QObject::event(e);
    // Posting is the last thing the thread does, so this join is short. It also leaves thread_
    // empty for the next Start.
    thread_.join();
    busy_ = false;
    // The callback is moved out and busy_ cleared before the call, because it may open boxes that
    // run the event loop: a new job can then start and set its own done_ without destroying the
    // one still running.
    const Done done = std::exchange(done_, nullptr);
    if (done) done(static_cast<ReportDoneEvent*>(e)->result);
    return true;
}

}  // namespace lkv
