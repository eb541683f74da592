// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// Where the files that ship with the programs live: the resource module, the
// address database and its library, the report form and the office plugin.
// In the build tree they sit beside the program; installed under a prefix,
// the programs are in <prefix>/bin and the files in <prefix>/lib/lkv-20-player.
// Found from the running executable, so a moved prefix still works and the
// working directory never matters.

#include <filesystem>

namespace lkv {

// The folder holding the shipped files for a program in programFolder.
std::filesystem::path ShippedFilesFolderFor(const std::filesystem::path& programFolder);

// The same for the running program.
std::filesystem::path ShippedFilesFolder();

// A shipped file by its name relative to that folder.
inline std::filesystem::path ShippedFile(const std::filesystem::path& relative) {
    return ShippedFilesFolder() / relative;
}

}  // namespace lkv
