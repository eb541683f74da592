// SPDX-License-Identifier: GPL-3.0-or-later
#include "tools/capture/FrameCapture.h"

#include <QFileDialog>
#include <QGuiApplication>
#include <QMessageBox>
#include <QRegularExpression>

#include "platform/messages/DebugChannel.h"
#include "render/FrameFile.h"
#include "skin/store/UiText.h"

namespace lkv {
namespace {

// Saves the shown picture under a name the user chooses and reports how it went. CaptureFrame
// leads the flow: it asks the chooser for a path, refuses an existing one, grabs the picture and
// passes it to SaveFrameFile. The chooser is a parameter, so the flow can run without the dialog.
// An existing file or a failed save brings up a message, while cancelling or having no picture is
// told only through the result.
QString WithPath(const QString& text, const std::filesystem::path& path) {
    return text + QStringLiteral(" (%1)").arg(QString::fromStdString(path.string()));
}

// Links are not followed, so a dangling link counts as existing. So does a path whose status
// cannot be read, because only a clear not_found lets the save go on.
bool Exists(const std::filesystem::path& path) {
    std::error_code ec;
    return std::filesystem::symlink_status(path, ec).type() != std::filesystem::file_type::not_found;
}

}  // namespace

void ShowFrameMessage(QWidget* parent, const QString& text) {
    QMessageBox box(QMessageBox::NoIcon, QGuiApplication::applicationDisplayName(), text, QMessageBox::Ok, parent);
    box.exec();
}

QString SuffixOfFilter(const QString& filter) {
    // Takes a filter with exactly one plain pattern: "PNG File (*.png)" gives "png", while "(*.jpg
    // *.jpeg)" does not match and gives an empty suffix.
    static const QRegularExpression pattern(QStringLiteral(R"(\(\*\.([A-Za-z0-9]+)\))"));
    const QRegularExpressionMatch match = pattern.match(filter);
    return match.hasMatch() ? match.captured(1) : QString();
}

std::unique_ptr<QFileDialog> MakeCaptureDialog(QWidget* parent) {
    auto dialog = std::make_unique<QFileDialog>(parent);
    dialog->setAcceptMode(QFileDialog::AcceptSave);
    dialog->setFileMode(QFileDialog::AnyFile);
    // Qt's own dialog: platform dialogs may ignore the suffix that follows
    // the chosen file type.
    dialog->setOptions(QFileDialog::DontConfirmOverwrite | QFileDialog::DontUseNativeDialog);
    dialog->setNameFilters(QString::fromLatin1(kCaptureFilters).split(QStringLiteral(";;")));
    // Set by hand to match the first filter, since filterSelected comes only once the user picks a
    // type.
    dialog->setDefaultSuffix(QStringLiteral("jpg"));
    QFileDialog* raw = dialog.get();
    // The lambda holds the plain pointer because ownership moves to the caller; with the dialog as
    // context, the connection ends when the dialog does.
    QObject::connect(raw, &QFileDialog::filterSelected, raw,
                     [raw](const QString& filter) { raw->setDefaultSuffix(SuffixOfFilter(filter)); });
    return dialog;
}

QString SuggestedCaptureName(double zoomFactor) {
    // Written as a negation so that NaN, like 1.0 and below, gives no suggestion.
    if (!(zoomFactor > 1.0)) return {};
    return QStringLiteral("zoom-%1x").arg(zoomFactor, 0, 'f', 1);
}

std::optional<std::filesystem::path> ChooseCapturePath(QWidget* parent, const QString& suggestedName) {
    const auto dialog = MakeCaptureDialog(parent);
    if (!suggestedName.isEmpty()) dialog->selectFile(suggestedName);
    if (dialog->exec() != QDialog::Accepted || dialog->selectedFiles().isEmpty()) return std::nullopt;
    return std::filesystem::path(dialog->selectedFiles().constFirst().toStdString());
}

CaptureOutcome CaptureFrame(const FrameToolContext& context, const ChooseImagePath& choose) {
    const auto path = choose(context.parent, SuggestedCaptureName(context.zoomFactor));
    if (!path || path->empty()) return CaptureOutcome::kCancelled;
    // Built ahead because two places need it: the check before the grab and a file that turns up
    // during the save.
    const QString exists = WithPath(LoadUiText(ids::kStrCaptureExists, context.language), *path);
    if (Exists(*path)) {
        context.showMessage(context.parent, exists);
        return CaptureOutcome::kExists;
    }
    // Calling an empty std::function would throw, so a missing grab counts as no picture.
    const auto picture = context.grab ? context.grab() : std::nullopt;
    if (!picture) return CaptureOutcome::kNoPicture;

    // Only an unknown format and a failed write leave the switch, and they share the log line and
    // message below.
    switch (SaveFrameFile(*path, *picture)) {
        case FrameFileResult::kSaved: return CaptureOutcome::kSaved;
        case FrameFileResult::kNoPicture: return CaptureOutcome::kNoPicture;
        case FrameFileResult::kExists:
            // Made by someone else after the check above; it stays as it is.
            context.showMessage(context.parent, exists);
            return CaptureOutcome::kExists;
        case FrameFileResult::kUnknownFormat:
        case FrameFileResult::kWriteFailed: break;
    }
    DebugLine("capture: could not save " + path->string());
    context.showMessage(context.parent, WithPath(LoadUiText(ids::kStrCaptureFailed, context.language), *path));
    return CaptureOutcome::kFailed;
}

}  // namespace lkv
