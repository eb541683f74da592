// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// Writing a grabbed picture to an image file whose format follows the file's
// extension (any format Qt's image writer supports, case-insensitive).

#include <filesystem>

#include "render/IDisplable.h"

namespace lkv {

enum class FrameFileResult {
    kSaved,
    kExists,         // nothing written: the file is there already
    kUnknownFormat,  // nothing written: no writer claims the extension
    kNoPicture,
    kWriteFailed,  // nothing left behind
};

// The writer format for path's extension, or empty when none claims it.
std::string FrameFileFormat(const std::filesystem::path& path);

FrameFileResult SaveFrameFile(const std::filesystem::path& path, const GrabbedPicture& picture,
                              bool replaceExisting = false);

}  // namespace lkv
