#pragma once
// Which files a folder scan hands to the catalogue, and in what order.

#include <filesystem>
#include <vector>

namespace lkv {

// The files directly inside folder (no subfolders), in lower-cased name
// order: the order a camera's FAT card lists them. ext4 and others return
// hash order, which would make row 0 of the same card differ between
// machines. Empty when the folder cannot be read.
std::vector<std::filesystem::path> FilesInNameOrder(const std::filesystem::path& folder);

// The folders an open scans: the folder itself, then its Event and its
// Normal subfolder where they exist (found without regard to case).
std::vector<std::filesystem::path> CardFolders(const std::filesystem::path& folder);

}  // namespace lkv
