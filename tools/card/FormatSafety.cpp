// SPDX-License-Identifier: GPL-3.0-or-later
#include "tools/card/FormatSafety.h"

#include "tools/card/MountTable.h"

#include <sys/stat.h>

#include <algorithm>
#include <array>
#include <fstream>
#include <sstream>
#include <string_view>
#include <system_error>

namespace lkv {
namespace {

namespace fs = std::filesystem;

// Decides whether a listed volume may still be formatted, by rereading the system's tables and
// returning the first reason against it. FormatRefusal first checks that the disk and the volume
// are the ones that were chosen, and gathers the device numbers of the disk and its partitions. It
// then compares those numbers with the mounts, the swap areas and the program's own file system,
// so device numbers, not names, tie the tables together. Nothing is kept between calls, so each
// call judges the state at that moment.
bool IsSystemMountPoint(const std::string& mountPoint) {
    constexpr std::array<std::string_view, 4> kExact = {"/", "/usr", "/var", "/home"};
    for (std::string_view p : kExact) {
        if (mountPoint == p) return true;
    }
    // The slash in the prefix matters: "/boot/efi" counts, "/bootstrap" does not.
    return mountPoint == "/boot" || mountPoint.starts_with("/boot/");
}

bool HasHolders(const fs::path& dir) {
    std::error_code ec;
    fs::directory_iterator it(dir / "holders", ec);
    // A default-constructed iterator is the end, so a single entry is enough to give true.
    return !ec && it != fs::directory_iterator();
}

// The devices of /proc/swaps: a partition by its node, a swap file by the
// file system that holds it.
std::vector<dev_t> SwapDevices(const SystemRoots& roots) {
    std::vector<dev_t> devices;
    std::ifstream in(roots.swaps);
    std::string line;
    std::getline(in, line);  // the heading
    while (std::getline(in, line)) {
        std::istringstream fields(line);
        std::string file, type;
        if (!(fields >> file >> type)) continue;
        // Decoding comes after the split: a blank in a path is written as \040, so the path
        // arrives as one field.
        file = DecodeMountField(file);
        fs::path path = file;
        // "/dev/sdb2" becomes devDir / "sdb2". All five characters must go, because a path that
        // still began with a slash would replace devDir instead of extending it.
        if (file.starts_with("/dev/")) path = roots.devDir / file.substr(5);
        struct stat info {};
        if (::stat(path.c_str(), &info) != 0) continue;
        devices.push_back(S_ISBLK(info.st_mode) ? info.st_rdev : info.st_dev);
    }
    return devices;
}

}  // namespace

std::optional<std::string> FormatRefusal(const CardVolume& chosen, const SystemRoots& roots,
                                         const FormatPolicy& policy) {
    const std::optional<BlockDisk> disk = ReadBlockDisk(roots, chosen.diskName);
    if (!disk) return "the disk " + chosen.diskName + " is gone";
    // The name and the device number can both match after a card swap. A disk listed with sequence
    // 7 that now reads 9 is refused here.
    if (disk->device != chosen.disk || disk->sequence != chosen.diskSequence)
        return "the disk " + chosen.diskName + " is another disk now";
    const bool loop = disk->name.starts_with("loop");
    if (IsVirtualDiskName(disk->name, policy.allowLoopDevices)) return disk->name + " is not a card";
    // Loop devices usually do not report themselves as removable, so the policy has to lift this
    // check as well as the name check.
    if (!disk->removable && !(loop && policy.allowLoopDevices)) return disk->name + " is not removable";

    std::vector<dev_t> devices = {disk->device};
    bool volumeFound = chosen.wholeDisk && chosen.device == disk->device && disk->partitions.empty();
    // Every partition is collected, not just the chosen one: a sibling that is mounted as /home or
    // used for swap also blocks the format.
    for (const BlockDisk::Partition& p : disk->partitions) {
        devices.push_back(p.device);
        if (!chosen.wholeDisk && p.name == chosen.name && p.device == chosen.device) volumeFound = true;
    }
    if (!volumeFound) return "the volume " + chosen.name + " is no longer on " + disk->name;

    const fs::path diskDir = roots.sysBlock / disk->name;
    if (HasHolders(diskDir)) return disk->name + " is held by another device";
    // A partition has its own holders directory below the disk's, as in sdb/sdb1/holders, so
    // looking at the disk alone is not enough.
    for (const BlockDisk::Partition& p : disk->partitions) {
        if (HasHolders(diskDir / p.name)) return p.name + " is held by another device";
    }

    const auto onDisk = [&](dev_t d) { return std::find(devices.begin(), devices.end(), d) != devices.end(); };
    for (const MountEntry& m : ReadMountTable(roots.mountInfo)) {
        if (onDisk(m.device) && IsSystemMountPoint(m.mountPoint))
            return disk->name + " holds the system's " + m.mountPoint;
    }
    for (dev_t d : SwapDevices(roots)) {
        if (onDisk(d)) return disk->name + " holds swap";
    }
    struct stat info {};
    // stat follows the /proc/self/exe link, so st_dev is the file system that stores the program.
    if (::stat(roots.executable.c_str(), &info) == 0 && onDisk(info.st_dev))
        return disk->name + " holds the running program";

    const fs::path node = chosen.DevicePath(roots);
    // The path is built from a name, so the node's st_rdev must match before a formatter may be
    // given that path.
    if (::stat(node.c_str(), &info) != 0 || !S_ISBLK(info.st_mode) || info.st_rdev != chosen.device)
        return node.string() + " is not the block device of " + chosen.name;
    return std::nullopt;
}

}  // namespace lkv
