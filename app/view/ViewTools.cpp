// SPDX-License-Identifier: GPL-3.0-or-later
#include "app/view/ViewTools.h"

#include <QCursor>
#include <QDesktopServices>
#include <QDir>
#include <QFileDialog>
#include <QMenu>
#include <QUrl>

#include <filesystem>

#include "app/view/ViewPlayback.h"
#include "player/Player.h"
#include "app/view/playlist/TrackExportCommand.h"
#include "panels/information/ProInformation.h"
#include "panels/playlist/PlaylistDlg.h"
#include "tools/capture/FrameCapture.h"
#include "tools/capture/FramePrint.h"
#include "tools/card/CardCommand.h"
#include "tools/card/CardDialog.h"
#include "skin/store/UiText.h"

namespace lkv {

// Runs the view's tool commands over borrowed widgets; a command without the widgets or the
// recording it relies on ends early. Saving and printing a frame pause playback and pass on a
// context from FrameTools, while the card command stops playback. The card and export commands
// hand callbacks to their runners, which use them to reach the view, the playlist and the message
// box.
QString ViewTools::Text(ids::StringId id) const { return LoadUiText(id, w_.language); }

bool ViewTools::HasPlayer() const { return w_.playing && w_.playing->CurrentPlayer(); }

// A tool over the picture holds it still, as the pause command does.
void ViewTools::Pause() {
    if (w_.playing) w_.playing->playback().Pause();
}

FrameToolContext ViewTools::FrameTools() const {
    FrameToolContext context;
    context.parent = w_.view;
    context.language = w_.language;
    // Looks the player up at each grab, because the recording may have closed since the context
    // was built. No player or a failed grab both give an empty result.
    context.grab = [playing = w_.playing]() -> std::optional<GrabbedPicture> {
        GrabbedPicture picture;
        VideoState* const open = playing ? playing->CurrentPlayer() : nullptr;
        if (!open || GrabCurrentFrame(open, picture) != kRenderOk) return std::nullopt;
        return picture;
    };
    // Unlike the picture, the zoom is read once, as it stands when the context is built.
    VideoState* const open = w_.playing ? w_.playing->CurrentPlayer() : nullptr;
    context.zoomFactor = GetPictureZoom(open).factor;
    return context;
}

void ViewTools::CaptureMenu() {
    if (!HasPlayer()) {
        if (w_.showMessage) w_.showMessage(Text(ids::kStrNoRecordingOpen));
        return;
    }
    QMenu menu(w_.view);
    QAction* capture = menu.addAction(Text(ids::kStrMenuSaveFrame));
    QAction* print = menu.addAction(Text(ids::kStrMenuPrintFrame));
    // Stays null when the view offers no clip saving, and the menu then has two items.
    QAction* clip = w_.saveClip ? menu.addAction(Text(ids::kStrMenuSaveClip)) : nullptr;
    const QAction* chosen = menu.exec(QCursor::pos());
    if (chosen == capture) CaptureFrame();
    if (chosen == print) PrintFrame();
    // A dismissed menu returns null, which would equal a null clip, so clip is tested first;
    // otherwise an empty saveClip would be called.
    if (clip && chosen == clip) w_.saveClip();
}

void ViewTools::CaptureFrame() {
    if (!HasPlayer()) return;
    Pause();
    // The lkv:: is needed because the bare name finds this method, which takes no argument.
    lkv::CaptureFrame(FrameTools());
}

void ViewTools::PrintFrame() {
    Pause();
    if (!HasPlayer()) return;
    lkv::PrintFrame(FrameTools());
}

void ViewTools::CardDialog() {
    if (!w_.skin) return;
    // The callbacks are matched by position: show a text, prepare, open the dialog. Preparing
    // stops playback rather than pausing it. The last one dereferences the skin, hence the test
    // above.
    RunCardCommand({[this](ids::StringId text) {
                        if (w_.showMessage) w_.showMessage(Text(text));
                    },
                    [this] {
                        if (w_.playing) w_.playing->playback().Stop();
                        if (w_.centreDialogs) w_.centreDialogs();
                    },
                    [this] { RunCardDialog(w_.view, *w_.skin); }});
}

void ViewTools::Information() {
    if (!w_.skinSource) return;
    // Acts on the next dialog to open, so it comes right before the call that opens one.
    if (w_.centreDialogs) w_.centreDialogs();
    ShowInformation(w_.view, *w_.skinSource, w_.language);
}

void ViewTools::CameraSettings() {
    if (!w_.skinSource) return;
    if (w_.centreDialogs) w_.centreDialogs();
    // The memory is a member, so it lasts from one opening of the dialog to the next.
    RunCameraSettings(w_.view, *w_.skinSource, w_.language, settingsMemory_);
}

// The maker's home page, in the user's browser.
void ViewTools::HomePage() { QDesktopServices::openUrl(QUrl(QStringLiteral("https://lkv20.example.com/"))); }

void ViewTools::ExportTrack(TrackFormat format) {
    if (!w_.playing || !w_.playlistPanel) return;
    TrackExportIo io;
    io.selectedRecordings = [this] {
        std::vector<std::filesystem::path> paths;
        const PlaylistListView& rows = w_.playlistPanel->rows();
        // A selected row without a path in the catalogue is left out, so the list can be shorter
        // than the selection, or empty.
        for (int row : rows.SelectedRows())
            if (auto path = w_.playing->catalogue().GetPath(rows.RowName(row))) paths.push_back(std::move(*path));
        return paths;
    };
    const TrackExportTexts texts = TextsOf(format);
    io.chooseTarget = [this, format,
                       texts](const std::filesystem::path& suggested) -> std::optional<std::filesystem::path> {
        // A bare file name lands in the home folder; an absolute suggestion is kept as it is.
        const QString start = QDir::home().filePath(QString::fromStdString(suggested.string()));
        const std::string_view extension = TrackExtension(format);
        const QString pattern = QString::fromLatin1(extension.data(), qsizetype(extension.size()));
        // With an extension of ".gpx" this gives "GPX (*.gpx)": mid(1) drops the dot for the label
        // and the pattern keeps it.
        const QString filter = pattern.mid(1).toUpper() + QStringLiteral(" (*") + pattern + QLatin1Char(')');
        // The menu's text serves as the dialog's title, without its ellipsis character.
        const QString chosen =
            QFileDialog::getSaveFileName(w_.view, Text(texts.menu).remove(QChar(0x2026)), start, filter);
        // A cancelled dialog returns an empty name.
        if (chosen.isEmpty()) return std::nullopt;
        return std::filesystem::path(chosen.toStdString());
    };
    io.showError = [this](ids::StringId message, const std::string& reason) {
        QString text = Text(message);
        if (!reason.empty()) text += QStringLiteral(" (%1)").arg(QString::fromStdString(reason));
        if (w_.showMessage) w_.showMessage(text);
    };
    RunTrackExport(format, io, w_.speedUnit ? w_.speedUnit() : SpeedUnit::kKmh);
}

}  // namespace lkv
