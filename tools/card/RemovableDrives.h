// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// The removable drives of this machine from the kernel's block device tree
// and this process's mount table. A drive is listed by its volumes: the
// partitions of a removable disk, or the whole disk when it has none. A card
// that is not mounted (unreadable cards are the usual reason to format) is
// listed by its device name.

#include <sys/types.h>

#include <cstdint>
#include <filesystem>
#include <optional>
#include <string>
#include <vector>

namespace lkv {

// Where the system's tables are read; tests point them at a fake tree.
struct SystemRoots {
    std::filesystem::path sysBlock = "/sys/block";
    std::filesystem::path mountInfo = "/proc/self/mountinfo";
    std::filesystem::path swaps = "/proc/swaps";
    std::filesystem::path devDir = "/dev";
    std::filesystem::path executable = "/proc/self/exe";
};

// One formattable volume and the disk that holds it. The disk's device number
// and sequence number identify it: a name such as "sdb" is reused by the next
// card put in, the sequence number is not.
struct CardVolume {
    std::string diskName;  // "sdb", "mmcblk0"
    dev_t disk = 0;
    std::uint64_t diskSequence = 0;  // 0 when the kernel has none
    std::uint64_t diskSectors = 0;   // 512-byte units, whatever the logical block size
    std::string name;                // "sdb1", or the disk's name for a whole disk
    dev_t device = 0;
    std::uint64_t sectors = 0;
    bool wholeDisk = false;
    std::string mountPoint;  // the first mount of the whole file system; empty when none
    std::string label;       // the file system's label; empty when it has none
    std::string model;       // the drive's maker and model, as the drive reports them

    // The mount point, else "/dev/NAME".
    std::string DisplayName() const;
    std::uint64_t Bytes() const { return sectors * 512; }
    std::filesystem::path DevicePath(const SystemRoots& roots) const { return roots.devDir / name; }
};

// A disk as the block device tree describes it, removable or not.
struct BlockDisk {
    std::string name;
    dev_t device = 0;
    std::uint64_t sequence = 0;
    std::uint64_t sectors = 0;
    bool removable = false;  // `removable`, or an SD/MMC card in a built-in reader
    std::string model;       // "vendor model" of a USB or SCSI drive, the card's name for SD/MMC
    struct Partition {
        std::string name;
        dev_t device = 0;
        std::uint64_t sectors = 0;
        int number = 0;
    };
    std::vector<Partition> partitions;  // by partition number
};

// The disk `name`; none when the tree has no such disk or its `dev` is unreadable.
std::optional<BlockDisk> ReadBlockDisk(const SystemRoots& roots, const std::string& name);

// Every disk of the tree, ordered by name.
std::vector<BlockDisk> ReadBlockDisks(const SystemRoots& roots);

// The volumes of one disk (partitions of more than 2 sectors, else the whole
// disk), with their mount points and labels (udev's links under DEV/disk/by-label).
std::vector<CardVolume> VolumesOf(const SystemRoots& roots, const BlockDisk& disk);

// Loop, ram, zram, dm, md, nbd and sr devices: never a card (loop devices
// only when allowLoop is false).
bool IsVirtualDiskName(const std::string& name, bool allowLoop = false);

// The volumes of every removable disk of non-zero size that is no virtual
// disk, by disk, then partition.
std::vector<CardVolume> ListRemovableVolumes(const SystemRoots& roots);

}  // namespace lkv
