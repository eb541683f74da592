// SPDX-License-Identifier: GPL-3.0-or-later
#include "tools/card/CardFileSystem.h"

#include <fcntl.h>
#include <linux/fs.h>
#include <sys/ioctl.h>
#include <sys/statvfs.h>
#include <unistd.h>

#include <array>
#include <cstring>
#include <fstream>

namespace lkv {

// Finds out how large a card's disk is and which file system its first sector names. The size
// feeds ChooseFileSystem before formatting, and the signature check confirms the result
// afterwards.
const char* FileSystemTypeName(CardFileSystem kind) { return kind == CardFileSystem::Fat32 ? "vfat" : "exfat"; }

std::uint64_t DiskBytes(const CardVolume& volume, const SystemRoots& roots) {
    // A size of 0 counts as unknown and falls through to the device. 31,116,288 sectors give
    // 15,931,539,456 bytes, which is under the limit and so means FAT32.
    if (std::optional<BlockDisk> disk = ReadBlockDisk(roots, volume.diskName); disk && disk->sectors > 0)
        return disk->sectors * 512;
    const std::filesystem::path node = roots.devDir / volume.diskName;
    if (const int fd = ::open(node.c_str(), O_RDONLY | O_CLOEXEC); fd >= 0) {
        std::uint64_t bytes = 0;
        const bool known = ::ioctl(fd, BLKGETSIZE64, &bytes) == 0 && bytes > 0;
        ::close(fd);
        if (known) return bytes;
    }
    struct statvfs info {};
    if (!volume.mountPoint.empty() && ::statvfs(volume.mountPoint.c_str(), &info) == 0)
        return std::uint64_t(info.f_blocks) * info.f_frsize;
    return 0;
}

bool HasBootSignature(const std::filesystem::path& device, CardFileSystem kind) {
    std::array<char, 512> sector{};
    const int fd = ::open(device.c_str(), O_RDONLY | O_CLOEXEC);
    if (fd < 0) return false;
    const ssize_t got = ::pread(fd, sector.data(), sector.size(), 0);
    ::close(fd);
    // A short read, as from an image under 512 bytes, counts as no signature.
    if (got != ssize_t(sector.size())) return false;
    // The padding spaces are part of the comparison, so all 8 bytes must match.
    if (kind == CardFileSystem::Fat32) return std::memcmp(sector.data() + 82, "FAT32   ", 8) == 0;
    return std::memcmp(sector.data() + 3, "EXFAT   ", 8) == 0;
}

}  // namespace lkv
