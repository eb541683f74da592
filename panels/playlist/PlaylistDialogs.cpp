// SPDX-License-Identifier: GPL-3.0-or-later
#include "panels/playlist/PlaylistDialogs.h"

#include <QDir>
#include <QFileDialog>
#include <QMenu>
#include <QMessageBox>
#include <QStringList>
#include <QUrl>

#include <iterator>

#include <memory>

#include "skin/controls/DropFiles.h"

namespace lkv {

namespace {

// Puts the playlist's questions to the user through modal Qt menus, file dialogs and message
// boxes. Menu items become actions carrying their command, which TrackPopupMenu reads back from
// the chosen one. Both file dialogs open at StartFolder and return local paths, with an empty
// result standing for no choice. Texts come from the loader where there is one, with fallbacks
// that differ by use.
void AddMenuItems(QMenu& menu, std::span<const MenuItem> items, const TextLoader& text) {
    for (const MenuItem& item : items) {
        const QString shown = !item.label.empty() ? QString::fromStdString(item.label)
                              : text                ? text(item.text)
                                                    : QString::number(item.text);
        // Only a filled submenu opens a level of its own. An item with an empty one becomes a
        // plain action, so a list without entries can still show as a disabled line.
        if (!item.submenu.empty()) {
            QMenu* sub = menu.addMenu(shown);
            sub->setEnabled(item.enabled);
            AddMenuItems(*sub, item.submenu, text);
            continue;
        }
        QAction* action = menu.addAction(shown);
        action->setData(item.command);
        action->setEnabled(item.enabled);
        if (item.checked) {
            action->setCheckable(true);
            action->setChecked(true);
        }
    }
}

}  // namespace

std::optional<cmd::CommandId> TrackPopupMenu(QWidget* owner, std::span<const MenuItem> items, ScreenPoint at,
                                             const TextLoader& text) {
    QMenu menu(owner);
    AddMenuItems(menu, items, text);
    const QAction* chosen = menu.exec(QPoint(at.x, at.y));
    // Dismissing the menu yields a null action, which is kept apart from any command value.
    if (!chosen) return std::nullopt;
    return chosen->data().value<cmd::CommandId>();
}

QString OpenFilesFilter(const TextLoader& text) {
    const struct {
        ids::StringId name;
        const char* english;
    } filters[] = {
        {ids::kStrFilterVideo, "Video files"}, {ids::kStrFilterMp4, "MP4 files"}, {ids::kStrFilterMov, "MOV files"}};
    QStringList parts;
    // Names and kOpenFilesPatterns are matched by index, so both must keep the same order.
    for (std::size_t i = 0; i < std::size(filters); ++i) {
        QString name = text ? text(filters[i].name) : QString();
        if (name.isEmpty()) name = QString::fromLatin1(filters[i].english);
        parts << QStringLiteral("%1 (%2)").arg(name, QString::fromLatin1(kOpenFilesPatterns[i]));
    }
    return parts.join(QStringLiteral(";;"));
}

QString FolderBrowserStart() {
    const QString user = qEnvironmentVariable("USER");
    for (const QString& base : {QStringLiteral("/media/"), QStringLiteral("/run/media/")}) {
        const QString folder = base + user;
        // Without USER the path would be the bare base folder, which may well exist, hence the
        // check for an empty name.
        if (!user.isEmpty() && QDir(folder).exists()) return folder;
    }
    return QDir::homePath();
}

QString QtPlaylistDialogs::StartFolder() const {
    const QString remembered = startFolder ? startFolder() : QString();
    // The remembered folder may be on a medium that has since been removed, so it is tested at
    // each use.
    if (!remembered.isEmpty() && QDir(remembered).exists()) return remembered;
    return FolderBrowserStart();
}

std::optional<std::filesystem::path> QtPlaylistDialogs::ChooseFolder() {
    const QString title = text_ ? text_(ids::kStrBrowseRecordings) : QString();
    // As a URL: a desktop's own dialog hands a name that is not UTF-8 over
    // byte for byte there, where a QString would replace those bytes.
    const QUrl folder = QFileDialog::getExistingDirectoryUrl(owner_, title, QUrl::fromLocalFile(StartFolder()),
                                                             QFileDialog::ShowDirsOnly, {QStringLiteral("file")});
    // The dialog ran its own event loop, in which the owner may have been destroyed; the QPointer
    // is then null.
    if (owner_) owner_->setFocus();
    std::filesystem::path path = LocalPathOfUrl(folder);
    if (path.empty()) return std::nullopt;
    return path;
}

std::vector<std::filesystem::path> QtPlaylistDialogs::ChooseFiles() {
    if (owner_) owner_->setFocus();
    const QList<QUrl> files = QFileDialog::getOpenFileUrls(owner_, QString(), QUrl::fromLocalFile(StartFolder()),
                                                           OpenFilesFilter(text_), nullptr, {}, {QStringLiteral("file")});
    std::vector<std::filesystem::path> paths;
    // URLs that yield no local path are dropped, so the result can be shorter than the selection.
    for (const QUrl& f : files)
        if (std::filesystem::path path = LocalPathOfUrl(f); !path.empty()) paths.push_back(std::move(path));
    return paths;
}

void QtPlaylistDialogs::ShowMessage(ids::StringId text, const std::string& detail) {
    QString shown = text_ ? text_(text) : QString::number(text);
    // The detail is read as UTF-8 and set off by a blank line.
    if (!detail.empty()) shown += QStringLiteral("\n\n") + QString::fromStdString(detail);
    // A supplied showBox_ replaces the message box entirely.
    if (showBox_) return showBox_(shown);
    QMessageBox box(QMessageBox::NoIcon, QStringLiteral("LKV-20 Player"), shown, QMessageBox::Ok, owner_);
    box.exec();
}

std::optional<cmd::CommandId> QtPlaylistDialogs::TrackMenu(std::span<const MenuItem> items, ScreenPoint at) {
    return TrackPopupMenu(owner_, items, at, text_);
}

}  // namespace lkv
