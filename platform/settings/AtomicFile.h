// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// Replacing a whole file so that a reader sees either the old or the new
// content, never a part of it, and a failed write leaves the old file alone.

#include <QByteArrayView>
#include <QString>

#include <filesystem>

namespace lkv {

enum class ReplacedFileMode {
    kOwnerOnly,  // 0600: settings, secrets
    kDocument,   // what the user's documents get: the old file's mode, or 0666 less the umask
};

// Writes the bytes to a fresh file beside the target, flushes it to the disk,
// renames it over the target and flushes the folder. Returns an error text,
// empty on success; on failure the temporary file is gone and the target is as
// it was.
QString ReplaceFileAtomically(const std::filesystem::path& target, QByteArrayView bytes,
                              ReplacedFileMode mode = ReplacedFileMode::kOwnerOnly);

}  // namespace lkv
