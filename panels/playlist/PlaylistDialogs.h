// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// The playlist's questions to the user as Qt dialogs: the folder browser,
// the open-files dialog and pop-up menus.

#include <QPointer>
#include <QString>
#include <QWidget>

#include <functional>

#include "panels/playlist/PlaylistPorts.h"

namespace lkv {

using TextLoader = std::function<QString(ids::StringId)>;

// A pop-up menu at a screen point, the texts in the skin language; the chosen
// item's command, or nothing when it was dismissed.
std::optional<cmd::CommandId> TrackPopupMenu(QWidget* owner, std::span<const MenuItem> items, ScreenPoint at,
                                             const TextLoader& text);

// The open-files dialog's filters in Qt's syntax, named in the interface
// language ("Video files (*.mp4 …);;MP4 files (…);;MOV files (…)"); English
// names without a loader.
QString OpenFilesFilter(const TextLoader& text);

// Where the folder browser starts: the user's removable media, else home.
QString FolderBrowserStart();

class QtPlaylistDialogs final : public PlaylistDialogs {
  public:
    // showBox shows an OK box (the view's own, which tests replace).
    QtPlaylistDialogs(QWidget* owner, TextLoader text, std::function<void(const QString&)> showBox = {})
        : owner_(owner), text_(std::move(text)), showBox_(std::move(showBox)) {}

    std::optional<std::filesystem::path> ChooseFolder() override;
    std::vector<std::filesystem::path> ChooseFiles() override;
    std::optional<cmd::CommandId> TrackMenu(std::span<const MenuItem> items, ScreenPoint at) override;
    // Where the folder browser starts; empty or gone: FolderBrowserStart().
    std::function<QString()> startFolder;
    void ShowMessage(ids::StringId text, const std::string& detail) override;

  private:
    QString StartFolder() const;

    QPointer<QWidget> owner_;
    TextLoader text_;
    std::function<void(const QString&)> showBox_;
};

}  // namespace lkv
