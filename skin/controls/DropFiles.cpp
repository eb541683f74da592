#include "skin/controls/DropFiles.h"

#include <filesystem>
#include <system_error>

#include "platform/messages/MainViewHandle.h"

namespace lkv {

void ForwardDroppedFiles(const std::vector<std::string>& paths) {
    if (MainViewHandle().isNull()) return;
    SendToMainView({msg::WM_VIEW_DROP_BEGIN, 0, static_cast<LParam>(paths.size())});
    for (const std::string& path : paths) {
        // A path too long for the message is skipped rather than cut: a cut path
        // would name some other file.
        if (path.empty() || path.size() > kMaxDropPath) continue;
        std::error_code ec;
        const auto status = std::filesystem::status(path, ec);
        if (ec || !std::filesystem::exists(status)) continue;
        const WParam isFolder = std::filesystem::is_directory(status) ? 1 : 0;
        SendToMainView({msg::WM_VIEW_DROP_ITEM, isFolder, reinterpret_cast<LParam>(path.c_str())});
    }
    SendToMainView({msg::WM_VIEW_DROP_END, 0, 0});
}

void ForwardDroppedUrls(const QList<QUrl>& urls) {
    std::vector<std::string> paths;
    paths.reserve(urls.size());
    for (const QUrl& url : urls) paths.push_back(url.toLocalFile().toStdString());
    ForwardDroppedFiles(paths);
}

}  // namespace lkv
