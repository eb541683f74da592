// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// A block device tree, a mount table, a swap table and device nodes in a
// folder of the test's own, as the drive scan and the safety checks read
// them. Device nodes need root (mknod); the suites skip without it.

#include "tests/support/TempDir.h"
#include "tools/card/RemovableDrives.h"

#include <sys/stat.h>
#include <sys/sysmacros.h>
#include <unistd.h>

#include <cstdint>
#include <fstream>
#include <string>
#include <vector>

namespace lkv::test {

// Has no major number of its own: AddDisk gives it the disk's, so the minor must differ from the
// disk's and from its siblings'.
struct FakePartition {
    std::string name;
    unsigned minor;
    std::uint64_t sectors;
};

// Tests fill this by position, for example {"sdb", 8, 16, sectors, true, 7, {{"sdb1", 17, n}}}, so
// reordering the fields would change what those lists mean.
struct FakeDisk {
    std::string name;
    unsigned major;
    unsigned minor;
    std::uint64_t sectors;
    bool removable = true;
    // Written to diskseq; a different value under the same name stands for another card in the
    // same slot.
    std::uint64_t sequence = 1;
    std::vector<FakePartition> partitions = {};
    std::string cardType = {};  // device/type of an mmcblk disk
};

class FakeSystem {
  public:
    FakeSystem() {
        std::filesystem::create_directories(roots_.sysBlock = dir_ / "sys/block");
        std::filesystem::create_directories(roots_.devDir = dir_ / "dev");
        roots_.mountInfo = dir_ / "mountinfo";
        roots_.swaps = dir_ / "swaps";
        roots_.executable = dir_ / "program";
        Write(roots_.mountInfo, "");
        // Just the heading, which is a swap table without entries; Swap() appends below it.
        Write(roots_.swaps, "Filename\t\t\t\tType\t\tSize\t\tUsed\t\tPriority\n");
        Write(roots_.executable, "#!");
    }

    static bool CanMakeNodes() { return ::geteuid() == 0; }

    const SystemRoots& roots() const { return roots_; }
    const std::filesystem::path& path() const { return dir_.path(); }

    void AddDisk(const FakeDisk& d) {
        const std::filesystem::path disk = roots_.sysBlock / d.name;
        std::filesystem::create_directories(disk / "holders");
        Write(disk / "dev", std::to_string(d.major) + ":" + std::to_string(d.minor) + "\n");
        Write(disk / "size", std::to_string(d.sectors) + "\n");
        Write(disk / "removable", d.removable ? "1\n" : "0\n");
        Write(disk / "diskseq", std::to_string(d.sequence) + "\n");
        // Without a card type the device/type file is absent, not empty.
        if (!d.cardType.empty()) {
            std::filesystem::create_directories(disk / "device");
            Write(disk / "device/type", d.cardType + "\n");
        }
        Node(d.name, d.major, d.minor);
        int number = 0;
        for (const FakePartition& p : d.partitions) {
            const std::filesystem::path part = disk / p.name;
            std::filesystem::create_directories(part / "holders");
            Write(part / "dev", std::to_string(d.major) + ":" + std::to_string(p.minor) + "\n");
            Write(part / "size", std::to_string(p.sectors) + "\n");
            // Partition numbers follow the order in the list, from 1, and not the minor: sdb1 with
            // minor 17 gets number 1 when it comes first.
            Write(part / "partition", std::to_string(++number) + "\n");
            Node(p.name, d.major, p.minor);
        }
    }

    // One mountinfo line; mountPoint as the kernel escapes it.
    void Mount(unsigned major, unsigned minor, const std::string& mountPoint, const std::string& root = "/") {
        std::ofstream(roots_.mountInfo, std::ios::app)
            << ++mountId_ << " 1 " << major << ":" << minor << " " << root << " " << mountPoint
            << " rw,nosuid,nodev,relatime shared:1 - vfat /dev/x rw,uid=1000,gid=1000,fmask=0022\n";
    }
    // A swap area: a partition's node, or with type "file" any file.
    void Swap(const std::string& device, const std::string& type = "partition") {
        std::ofstream(roots_.swaps, std::ios::app) << device << "\t" << type << "\t1048572\t0\t-2\n";
    }
    // What a USB or SCSI drive reports of itself, padded as drives pad it.
    void SetModel(const std::string& disk, const std::string& vendor, const std::string& model) {
        std::filesystem::create_directories(roots_.sysBlock / disk / "device");
        Write(roots_.sysBlock / disk / "device/vendor", vendor + "  \n");
        Write(roots_.sysBlock / disk / "device/model", model + "   \n");
    }
    // The name an SD or MMC card reports.
    void SetCardName(const std::string& disk, const std::string& name) {
        std::filesystem::create_directories(roots_.sysBlock / disk / "device");
        Write(roots_.sysBlock / disk / "device/name", name + "\n");
    }
    // udev's link for a file system label, the label escaped as udev does.
    void Label(const std::string& node, const std::string& escapedLabel) {
        std::filesystem::create_directories(roots_.devDir / "disk/by-label");
        std::filesystem::create_symlink("../../" + node, roots_.devDir / "disk/by-label" / escapedLabel);
    }
    void Hold(const std::string& diskOrPartitionDir, const std::string& holder) {
        std::filesystem::create_directories(roots_.sysBlock / diskOrPartitionDir / "holders" / holder);
    }
    void SetSequence(const std::string& disk, std::uint64_t sequence) {
        Write(roots_.sysBlock / disk / "diskseq", std::to_string(sequence) + "\n");
    }
    // The device node NAME as another device number (a swapped card).
    void Renode(const std::string& name, unsigned major, unsigned minor) {
        std::filesystem::remove(roots_.devDir / name);
        Node(name, major, minor);
    }
    // The device number of the file system that holds the fake program.
    dev_t ProgramDevice() const {
        struct stat info {};
        ::stat(roots_.executable.c_str(), &info);
        return info.st_dev;
    }

    // Replaces the old content. The temporary stream closes at the end of the statement, so the
    // text is on disk before the next read.
    static void Write(const std::filesystem::path& file, const std::string& text) { std::ofstream(file) << text; }

  private:
    void Node(const std::string& name, unsigned major, unsigned minor) {
        ::mknod((roots_.devDir / name).c_str(), S_IFBLK | 0600, makedev(major, minor));
    }

    TempDir dir_;
    SystemRoots roots_;
    int mountId_ = 20;
};

}  // namespace lkv::test
