#include "panels/playlist/PlaylistDialogs.h"

#include <QDir>
#include <QFileDialog>
#include <QMenu>
#include <QStringList>

#include <iterator>

#include <memory>

namespace lkv {

std::optional<cmd::CommandId> TrackPopupMenu(QWidget* owner, std::span<const MenuItem> items, ScreenPoint at,
                                             const TextLoader& text) {
    QMenu menu(owner);
    for (const MenuItem& item : items) {
        QAction* action = menu.addAction(text ? text(item.text) : QString::number(item.text));
        action->setData(item.command);
        if (item.checked) {
            action->setCheckable(true);
            action->setChecked(true);
        }
    }
    const QAction* chosen = menu.exec(QPoint(at.x, at.y));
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
        if (!user.isEmpty() && QDir(folder).exists()) return folder;
    }
    return QDir::homePath();
}

std::optional<std::filesystem::path> QtPlaylistDialogs::ChooseFolder() {
    const QString title = text_ ? text_(ids::kStrBrowseRecordings) : QString();
    const QString folder =
        QFileDialog::getExistingDirectory(owner_, title, FolderBrowserStart(), QFileDialog::ShowDirsOnly);
    if (owner_) owner_->setFocus();
    if (folder.isEmpty()) return std::nullopt;
    return std::filesystem::path(folder.toStdString());
}

std::vector<std::filesystem::path> QtPlaylistDialogs::ChooseFiles() {
    if (owner_) owner_->setFocus();
    const QStringList files =
        QFileDialog::getOpenFileNames(owner_, QString(), FolderBrowserStart(), OpenFilesFilter(text_));
    std::vector<std::filesystem::path> paths;
    for (const QString& f : files) paths.emplace_back(f.toStdString());
    return paths;
}

std::optional<cmd::CommandId> QtPlaylistDialogs::TrackMenu(std::span<const MenuItem> items, ScreenPoint at) {
    return TrackPopupMenu(owner_, items, at, text_);
}

}  // namespace lkv
