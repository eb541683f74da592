// SPDX-License-Identifier: GPL-3.0-or-later
#include "platform/settings/PrivateFolder.h"

#include <sys/stat.h>
#include <unistd.h>
#include <cerrno>
#include <cstring>

namespace lkv {

namespace {

QString ErrnoText(const char* what, const std::filesystem::path& path, int error) {
    return QStringLiteral("%1 %2: %3")
        .arg(QString::fromUtf8(what), QString::fromStdString(path.string()), QString::fromUtf8(std::strerror(error)));
}

// Works from the root down: /a/b/c tries /, /a, /a/b and /a/b/c. Folders that already exist keep
// their mode.
QString MakeFolderChain(const std::filesystem::path& folder) {
    std::filesystem::path partial;
    for (const auto& part : folder) {
        partial /= part;
        // EEXIST also comes back for a plain file; the next mkdir or the folder check in
        // EnsurePrivateFolder then fails.
        if (::mkdir(partial.c_str(), 0700) != 0 && errno != EEXIST) return ErrnoText("cannot create", partial, errno);
    }
    return {};
}

}  // namespace

QString EnsurePrivateFolder(const std::filesystem::path& folder, FolderLinks links) {
    if (folder.empty() || !folder.is_absolute()) {
        return QStringLiteral("not an absolute folder path: %1").arg(QString::fromStdString(folder.string()));
    }
    // Normalising first keeps /a/x/../b from creating x on the way.
    if (QString error = MakeFolderChain(folder.lexically_normal()); !error.isEmpty()) return error;

    struct stat info {};
    // lstat describes a link itself, so with Refuse a link fails the folder test below.
    const int status = links == FolderLinks::Follow ? ::stat(folder.c_str(), &info) : ::lstat(folder.c_str(), &info);
    if (status != 0) return ErrnoText("cannot inspect", folder, errno);
    if (!S_ISDIR(info.st_mode)) return ErrnoText("not a folder:", folder, ENOTDIR);
    if (info.st_uid != ::geteuid()) {
        return QStringLiteral("folder %1 belongs to another user").arg(QString::fromStdString(folder.string()));
    }
    // Mode 0755 has 055 in these bits and becomes 0700; 0500 has none and is left alone.
    if ((info.st_mode & 077) != 0 && ::chmod(folder.c_str(), 0700) != 0) {
        return ErrnoText("cannot make private", folder, errno);
    }
    return {};
}

}  // namespace lkv
