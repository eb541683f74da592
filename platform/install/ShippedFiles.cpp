// SPDX-License-Identifier: GPL-3.0-or-later
#include "platform/install/ShippedFiles.h"

#include <system_error>

namespace lkv {

std::filesystem::path ShippedFilesFolderFor(const std::filesystem::path& programFolder) {
    const std::filesystem::path installed = (programFolder / ".." / LKV_SHIPPED_SUBDIR).lexically_normal();
    std::error_code ec;
    return std::filesystem::is_directory(installed, ec) ? installed : programFolder;
}

std::filesystem::path ShippedFilesFolder() {
    std::error_code ec;
    const std::filesystem::path self = std::filesystem::read_symlink("/proc/self/exe", ec);
    // Without /proc the program cannot know where it is; the package's
    // location is the one guess that is not the working directory.
    if (ec || self.empty()) return LKV_SHIPPED_FALLBACK;
    return ShippedFilesFolderFor(self.parent_path());
}

}  // namespace lkv
