// SPDX-License-Identifier: GPL-3.0-or-later
#include "tools/capture/FramePrint.h"

#include "render/RasterRenderer.h"

#include <QImage>
#include <QPainter>
#include <QPrintDialog>
#include <QPrinter>

#include "platform/messages/DebugChannel.h"
#include "skin/store/UiText.h"

namespace lkv {
namespace {

QImage ImageOf(const GrabbedPicture& picture) {
    if (picture.width <= 0 || picture.height <= 0 || picture.pitch < picture.width * 4 ||
        picture.pixels.size() < std::size_t(picture.pitch) * std::size_t(picture.height))
        return {};
    // Copied: the image outlives nothing it borrows.
    return QImage(picture.pixels.data(), picture.width, picture.height, picture.pitch, QImage::Format_RGB32).copy();
}

// One page, the picture as large as the printable area allows in the
// recording's shape, centred. False when nothing could be sent.
bool PrintPage(QPrinter& printer, const QImage& image) {
    QPainter painter;
    if (!painter.begin(&printer)) return false;
    painter.setRenderHint(QPainter::SmoothPixmapTransform);
    painter.drawImage(RasterRenderer::TargetRect(QSize(printer.width(), printer.height()), image.size(), false), image);
    return painter.end();
}

}  // namespace

void ConfigurePrintDialog(QPrintDialog& dialog) {
    // Print to file stays: on this desktop it is the PDF printer, the only
    // one a machine without a print server offers.
    dialog.setOptions(QAbstractPrintDialog::PrintToFile | QAbstractPrintDialog::PrintShowPageSize |
                      QAbstractPrintDialog::PrintCollateCopies);
}

bool RunPrintDialog(QPrinter& printer, QWidget* parent) {
    QPrintDialog dialog(&printer, parent);
    ConfigurePrintDialog(dialog);
    return dialog.exec() == QDialog::Accepted;
}

PrintOutcome PrintFrame(const FrameToolContext& context, const ChoosePrinter& choose) {
    const auto picture = context.grab ? context.grab() : std::nullopt;
    QPrinter printer(QPrinter::HighResolution);
    if (!choose(printer, context.parent)) return PrintOutcome::kCancelled;
    const QImage image = picture ? ImageOf(*picture) : QImage();
    if (image.isNull()) return PrintOutcome::kNoPicture;

    // Landscape for this page only; the dialog's choice is put back after.
    const QPageLayout::Orientation chosen = printer.pageLayout().orientation();
    printer.setPageOrientation(QPageLayout::Landscape);
    printer.setDocName(QString::fromLatin1(kPrintJobName));
    printer.setFullPage(false);
    const bool printed = PrintPage(printer, image);
    printer.setPageOrientation(chosen);
    if (printed) return PrintOutcome::kPrinted;

    DebugLine("print: the page could not be sent to " + printer.printerName().toStdString() +
              printer.outputFileName().toStdString());
    context.showMessage(context.parent, LoadUiText(ids::kStrPrintFailed, context.language));
    return PrintOutcome::kFailed;
}

}  // namespace lkv
