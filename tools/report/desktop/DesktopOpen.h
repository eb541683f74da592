// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// Shows a saved file in the desktop's default application for its type.

#include <filesystem>

namespace lkv {

// Asks the desktop to open path; false when no application took it.
bool OpenWithDesktopApplication(const std::filesystem::path& path);

}  // namespace lkv
