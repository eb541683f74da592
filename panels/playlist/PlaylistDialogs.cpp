#include "panels/playlist/PlaylistDialogs.h"

#include <QDir>
#include <QFileDialog>
#include <QMenu>

#include <memory>

namespace lkv {

namespace {

void AddMenuItems(QMenu& menu, std::span<const MenuItem> items, const TextLoader& text) {
    for (const MenuItem& item : items) {
        const QString shown = !item.label.empty() ? QString::fromStdString(item.label)
                              : text                ? text(item.text)
                                                    : QString::number(item.text);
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
    if (!chosen) return std::nullopt;
    return chosen->data().value<cmd::CommandId>();
}

QString FolderBrowserStart() {
    const QString user = qEnvironmentVariable("USER");
    for (const QString& base : {QStringLiteral("/media/"), QStringLiteral("/run/media/")}) {
        const QString folder = base + user;
        if (!user.isEmpty() && QDir(folder).exists()) return folder;
    }
    return QDir::homePath();
}

QString QtPlaylistDialogs::StartFolder() const {
    const QString remembered = startFolder ? startFolder() : QString();
    if (!remembered.isEmpty() && QDir(remembered).exists()) return remembered;
    return FolderBrowserStart();
}

std::optional<std::filesystem::path> QtPlaylistDialogs::ChooseFolder() {
    const QString title = text_ ? text_(ids::kStrBrowseRecordings) : QString();
    const QString folder =
        QFileDialog::getExistingDirectory(owner_, title, StartFolder(), QFileDialog::ShowDirsOnly);
    if (owner_) owner_->setFocus();
    if (folder.isEmpty()) return std::nullopt;
    return std::filesystem::path(folder.toStdString());
}

std::vector<std::filesystem::path> QtPlaylistDialogs::ChooseFiles() {
    if (owner_) owner_->setFocus();
    const QStringList files =
        QFileDialog::getOpenFileNames(owner_, QString(), StartFolder(), QString::fromLatin1(kOpenFilesFilter));
    std::vector<std::filesystem::path> paths;
    for (const QString& f : files) paths.emplace_back(f.toStdString());
    return paths;
}

std::optional<cmd::CommandId> QtPlaylistDialogs::TrackMenu(std::span<const MenuItem> items, ScreenPoint at) {
    return TrackPopupMenu(owner_, items, at, text_);
}

}  // namespace lkv
