// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// Where the running copy's lock and socket live: a folder only this user may
// enter, so another user's copy neither blocks nor answers ours.

#include <QString>

#include <filesystem>

namespace lkv {

struct InstancePaths {
    std::filesystem::path folder;
    std::filesystem::path lockFile;
    QString socketPath;  // absolute, so the server is not looked up in Qt's own temporary folder

    static InstancePaths InFolder(const std::filesystem::path& folder);
};

// $XDG_RUNTIME_DIR when it is an absolute path, else /tmp/lkv-<uid>.
std::filesystem::path DefaultRuntimeFolder();

}  // namespace lkv
