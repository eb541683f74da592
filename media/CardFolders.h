// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// The card's folder rule, shared by the player's scan and `lkv-inspect card`:
// which folders an open reads, and in what order their files come.

#include <filesystem>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace lkv {

// ASCII lower-casing of a name; other bytes stay as they are, so a name that
// is not UTF-8 keeps its bytes.
std::string LowerName(std::string_view name);

// The subfolder of folder named like wanted without regard to case, as on the
// camera's FAT card; an exact match wins over other spellings.
std::optional<std::filesystem::path> FindSubfolderIgnoringCase(const std::filesystem::path& folder,
                                                               std::string_view wanted);

// The folders an open scans: the folder itself, then its Event and its
// Normal subfolder where they exist. Subfolders of those are not entered.
std::vector<std::filesystem::path> CardFolders(const std::filesystem::path& folder);

// The files directly inside folder (no subfolders), in lower-cased name
// order: the order a camera's FAT card lists them. ext4 and others return
// hash order, which would make row 0 of the same card differ between
// machines. Empty when the folder cannot be read.
std::vector<std::filesystem::path> FilesInNameOrder(const std::filesystem::path& folder);

}  // namespace lkv
