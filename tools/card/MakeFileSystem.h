// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// Runs mkfs.vfat or mkfs.exfat on an unmounted device or an image file: an
// argument vector, never a shell, with the C locale; its messages go to the
// debug channel. It runs to its end: stopping it halfway would leave a
// half-written file system.

#include "tools/card/CardFileSystem.h"

#include <filesystem>
#include <string>
#include <vector>

namespace lkv {

// `-I` lets mkfs.vfat take a whole disk without a partition table.
std::vector<std::string> MkfsArguments(const std::filesystem::path& target, CardFileSystem kind, bool wholeDisk);

// True when the formatter exited with status 0.
bool MakeFileSystem(const std::filesystem::path& target, CardFileSystem kind, bool wholeDisk);

}  // namespace lkv
