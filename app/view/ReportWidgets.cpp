#include "app/view/ReportWidgets.h"

#include <QFileDialog>
#include <QPainter>
#include <QQuickWidget>

#include <utility>

#include "app/view/ReportCommand.h"
#include "tools/report/ReportPictureFile.h"

namespace lkv {
namespace {

constexpr int kBandBelow = 185;

// A scene drawn by the GPU (the map's web view) leaves nothing in render();
// its own frame buffer holds what the screen shows.
void PaintScenes(QPainter& painter, QWidget* top, QPoint topAt) {
    for (QQuickWidget* scene : top->findChildren<QQuickWidget*>()) {
        if (!scene->isVisibleTo(top) || scene->size().isEmpty()) continue;
        const QImage frame = scene->grabFramebuffer();
        if (frame.isNull()) continue;
        painter.drawImage(QRect(topAt + scene->mapTo(top, QPoint(0, 0)), scene->size()), frame);
    }
}

}  // namespace

QImage RenderReportShot(QWidget* window, std::span<QWidget* const> panels) {
    const QRect area(window->geometry().topLeft(), QSize(window->width(), window->height() + kBandBelow));
    QImage shot(area.size(), QImage::Format_RGB32);
    shot.fill(Qt::black);
    {
        QPainter painter(&shot);
        window->render(&painter, QPoint(0, 0), QRegion(), QWidget::DrawChildren);
        PaintScenes(painter, window, QPoint(0, 0));
        for (QWidget* panel : panels) {
            if (!panel || !panel->isVisible() || !panel->geometry().intersects(area)) continue;
            const QPoint at = panel->geometry().topLeft() - area.topLeft();
            panel->render(&painter, at, QRegion(), QWidget::DrawChildren);
            PaintScenes(painter, panel, at);
        }
    }
    return shot.scaled(kReportShotWidth, kReportShotHeight, Qt::IgnoreAspectRatio, Qt::SmoothTransformation);
}

std::optional<std::filesystem::path> ChooseReportTarget(QWidget* parent) {
    QFileDialog dialog(parent);
    dialog.setAcceptMode(QFileDialog::AcceptSave);
    dialog.setFileMode(QFileDialog::AnyFile);
    // Qt's own dialog, as capture uses: the same on every desktop. Replacing
    // a file is asked about.
    dialog.setOption(QFileDialog::DontUseNativeDialog);
    dialog.setNameFilter(QString::fromLatin1(kReportFilter));
    dialog.setDefaultSuffix(QStringLiteral("xls"));
    dialog.selectFile(QString::fromLatin1(kReportDefaultName));
    if (dialog.exec() != QDialog::Accepted || dialog.selectedFiles().isEmpty()) return std::nullopt;
    return std::filesystem::path(dialog.selectedFiles().constFirst().toStdString());
}

ReportWorker::~ReportWorker() {
    if (thread_.joinable()) {
        thread_.request_stop();
        thread_.join();
    }
}

bool ReportWorker::Start(Job job, Done done) {
    if (busy_) return false;
    busy_ = true;
    thread_ = std::jthread([this, job = std::move(job), done = std::move(done)](std::stop_token stop) mutable {
        ReportResult result = job(stop);
        // Dropped when this object is gone by the time the GUI thread gets to it.
        QMetaObject::invokeMethod(
            this,
            [this, result = std::move(result), done = std::move(done)] {
                thread_.join();
                busy_ = false;
                done(result);
            },
            Qt::QueuedConnection);
    });
    return true;
}

}  // namespace lkv
