// SPDX-License-Identifier: GPL-3.0-or-later
#include "DesktopOpen.h"

#include <QDesktopServices>
#include <QString>
#include <QUrl>

namespace lkv {

// Makes the path absolute before building the file URL, because the application that opens it may
// run in another working directory.
bool OpenWithDesktopApplication(const std::filesystem::path& path) {
    const std::filesystem::path absolute = std::filesystem::absolute(path);
    return QDesktopServices::openUrl(QUrl::fromLocalFile(QString::fromStdString(absolute.string())));
}

}  // namespace lkv
