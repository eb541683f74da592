// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// Folders that only their user may enter (mode 0700), made before any file is
// placed in them so that files replaced by rename keep living in a private place.

#include <QString>

#include <filesystem>

namespace lkv {

enum class FolderLinks {
    Follow,  // the user's own config folder may be a link into a dotfiles tree
    Refuse,  // a folder in a shared place such as /tmp must not be a link
};

// Creates the folder (and missing parents, each 0700) or checks an existing one: it must be a folder owned by
// this user; group and other permissions are removed. Returns an error text, empty on success.
QString EnsurePrivateFolder(const std::filesystem::path& folder, FolderLinks links);

}  // namespace lkv
