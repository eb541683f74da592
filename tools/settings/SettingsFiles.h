// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// Reading and saving the camera's two settings files on a card that may be
// pulled at any moment: existing files are changed in place (never truncated
// first), new ones are created exclusively, and every write is followed by
// fsync. A file that exists but cannot be read is never replaced. A save the
// card cannot take (full, read-only, pulled) leaves no file it began and puts
// a file it was growing back as it was; the failure carries errno.

#include <filesystem>
#include <optional>
#include <string>
#include <string_view>

#include "tools/settings/CameraSettings.h"

namespace lkv::camera {

struct FileFailure {
    std::string step;  // what was being done: "open", "write", ...
    int error = 0;     // errno, 0 when the file itself was unsuitable
    std::string Describe() const;
};

// The settings of an existing regular file of at least 26 bytes; the
// defaults for anything else (missing, unreadable, short, not a file).
CameraSettings ReadSettingsFile(const std::filesystem::path& path);

// Puts the settings at bytes 21-25 and keeps every other byte. A file
// shorter than 45 bytes is padded with zeros to 45; a missing one is created
// with 45 bytes. Empty on success.
std::optional<FileFailure> SaveSettingsFile(const std::filesystem::path& path, const CameraSettings& settings);

// Writes text, which must be a clock text (IsClockText), as the whole file.
std::optional<FileFailure> SaveClockFile(const std::filesystem::path& path, std::string_view text);

}  // namespace lkv::camera
