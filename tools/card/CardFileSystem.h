// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// The file system a card gets, and the two facts that prove it was written:
// the medium's size decides FAT32 or exFAT, the boot sector's type text
// shows which one is there.

#include "tools/card/RemovableDrives.h"

#include <cstdint>
#include <filesystem>

namespace lkv {

enum class CardFileSystem { Fat32, ExFat };

inline constexpr std::uint64_t kFat32LimitBytes = 60'000'000'000;

constexpr CardFileSystem ChooseFileSystem(std::uint64_t diskBytes) {
    return diskBytes <= kFat32LimitBytes ? CardFileSystem::Fat32 : CardFileSystem::ExFat;
}

// The name UDisks2 and mount(2) use: "vfat" or "exfat".
const char* FileSystemTypeName(CardFileSystem kind);

// Size of the whole disk: its sysfs size in 512-byte units; else the size the
// device reports (BLKGETSIZE64); else the mounted volume's total size; 0 when
// none answers.
std::uint64_t DiskBytes(const CardVolume& volume, const SystemRoots& roots);

// Whether the first sector carries the type text of `kind`: "FAT32   " at
// offset 82, "EXFAT   " at offset 3. The file may be a device or an image.
bool HasBootSignature(const std::filesystem::path& device, CardFileSystem kind);

}  // namespace lkv
