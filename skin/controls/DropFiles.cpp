// SPDX-License-Identifier: GPL-3.0-or-later
#include "skin/controls/DropFiles.h"

#include <QDragEnterEvent>
#include <QDropEvent>
#include <QMimeData>

#include <filesystem>
#include <system_error>

#include "platform/messages/MainViewHandle.h"

namespace lkv {

void ForwardDroppedFiles(const std::vector<std::string>& paths) {
    if (MainViewHandle().isNull()) return;
    // The count covers every path passed in, including those skipped below, so it is an upper
    // limit on the item messages that follow, not their exact number.
    SendToMainView({msg::WM_VIEW_DROP_BEGIN, 0, static_cast<LParam>(paths.size())});
    for (const std::string& path : paths) {
        // A path too long for the message is skipped rather than cut: a cut path
        // would name some other file.
        if (path.empty() || path.size() > kMaxDropPath) continue;
        // The error_code overload reports failures without throwing, so one unreadable item does
        // not stop the rest or the closing message. Links are followed: a link to a folder counts
        // as a folder and a dangling link is skipped.
        std::error_code ec;
        const auto status = std::filesystem::status(path, ec);
        if (ec || !std::filesystem::exists(status)) continue;
        const WParam isFolder = std::filesystem::is_directory(status) ? 1 : 0;
        // The message carries a bare pointer into the caller's string, which is valid only while
        // that string lives unchanged.
        SendToMainView({msg::WM_VIEW_DROP_ITEM, isFolder, reinterpret_cast<LParam>(path.c_str())});
    }
    SendToMainView({msg::WM_VIEW_DROP_END, 0, 0});
}

std::filesystem::path LocalPathOfUrl(const QUrl& url) {
    if (!url.isLocalFile()) return {};
    // A host other than this one names a file elsewhere; toLocalFile would
    // give it as "//host/path".
    const QString host = url.host();
    if (!host.isEmpty() && host != QLatin1String("localhost")) return {};
    // The fully encoded path is plain ASCII, so toLatin1 loses nothing, and decoding then restores
    // the raw bytes: %FF becomes the single byte 0xFF.
    return QByteArray::fromPercentEncoding(url.path(QUrl::FullyEncoded).toLatin1()).toStdString();
}

void ForwardDroppedUrls(const QList<QUrl>& urls) {
    std::vector<std::string> paths;
    paths.reserve(urls.size());
    // A URL that is not a local file becomes an empty path, which ForwardDroppedFiles skips but
    // still counts.
    for (const QUrl& url : urls) paths.push_back(LocalPathOfUrl(url).native());
    ForwardDroppedFiles(paths);
}

namespace {

class DropForwarder final : public QObject {
  public:
    using QObject::QObject;

  protected:
    bool eventFilter(QObject* watched, QEvent* e) override {
        switch (e->type()) {
            case QEvent::DragEnter:
            case QEvent::DragMove: {
                // QDragEnterEvent derives from QDragMoveEvent, so one cast serves both cases.
                // Returning true keeps the event from the window's own handlers, even when it
                // holds no URLs and is left unaccepted.
                auto* drag = static_cast<QDragMoveEvent*>(e);
                if (drag->mimeData()->hasUrls()) drag->acceptProposedAction();
                return true;
            }
            case QEvent::Drop: {
                auto* drop = static_cast<QDropEvent*>(e);
                ForwardDroppedUrls(drop->mimeData()->urls());
                drop->acceptProposedAction();
                return true;
            }
            default: return QObject::eventFilter(watched, e);
        }
    }
};

}  // namespace

void AcceptFileDrops(QWidget* window) {
    if (!window) return;
    window->setAcceptDrops(true);
    // The window is the filter's parent, so Qt deletes the filter along with it.
    window->installEventFilter(new DropForwarder(window));
}

}  // namespace lkv
