// SPDX-License-Identifier: GPL-3.0-or-later
#include "tools/card/RemovableDrives.h"

#include "tools/card/MountTable.h"

#include <sys/sysmacros.h>

#include <algorithm>
#include <array>
#include <charconv>
#include <fstream>
#include <string_view>
#include <system_error>
#include <utility>

namespace lkv {
namespace {

namespace fs = std::filesystem;

// Reads the kernel's block device tree, the mount table and udev's label links, and joins them
// into a list of volumes. ListRemovableVolumes reads all disks, drops those that are not
// removable, are empty or are virtual, and has VolumesOf split the rest into volumes. Mounts are
// matched by device number, labels by node name. Small helpers turn a missing or malformed file
// into an empty optional, and the callers choose a default or skip the entry. The result is a
// snapshot, so the disk's number and sequence are copied into each volume for a later check.
std::optional<std::string> ReadLine(const fs::path& file) {
    std::ifstream in(file);
    std::string line;
    // An empty file fails in getline and counts as having no value, just like a file that cannot
    // be opened.
    if (!in || !std::getline(in, line)) return std::nullopt;
    while (!line.empty() && (line.back() == '\n' || line.back() == ' ' || line.back() == '\r')) line.pop_back();
    return line;
}

std::optional<std::uint64_t> ReadNumber(const fs::path& file) {
    const std::optional<std::string> text = ReadLine(file);
    if (!text) return std::nullopt;
    std::uint64_t value = 0;
    const auto [end, error] = std::from_chars(text->data(), text->data() + text->size(), value);
    // Trailing characters make the whole value invalid, so "12ab" is not read as 12.
    if (error != std::errc() || end != text->data() + text->size()) return std::nullopt;
    return value;
}

// Reads "major:minor", such as "8:17". Both halves must be numbers down to their last character,
// so "8:" and "8:17x" give nothing.
std::optional<dev_t> ReadDeviceNumber(const fs::path& file) {
    const std::optional<std::string> text = ReadLine(file);
    if (!text) return std::nullopt;
    const std::size_t colon = text->find(':');
    if (colon == std::string::npos) return std::nullopt;
    unsigned major = 0, minor = 0;
    const char* begin = text->data();
    const auto a = std::from_chars(begin, begin + colon, major);
    const auto b = std::from_chars(begin + colon + 1, begin + text->size(), minor);
    if (a.ec != std::errc() || a.ptr != begin + colon || b.ec != std::errc() || b.ptr != begin + text->size())
        return std::nullopt;
    return makedev(major, minor);
}

// Built-in readers report SD cards as not removable; the card's type says it.
bool IsMemoryCard(const std::string& name, const fs::path& diskDir) {
    if (!name.starts_with("mmcblk")) return false;
    // The mmcblk prefix alone does not settle it: eMMC storage soldered to the board has such
    // names too, and it reports the type MMC.
    const std::optional<std::string> type = ReadLine(diskDir / "device" / "type");
    return type && (*type == "SD" || *type == "MMC");
}

// Collapses runs of blanks: drives pad their vendor and model fields.
std::string Tidy(std::string_view text) {
    std::string out;
    for (char c : text) {
        const bool blank = c == ' ' || c == '\t';
        // Leading blanks are dropped because out is still empty. A run in the middle keeps one
        // blank, and the loop below removes one left at the end.
        if (blank && (out.empty() || out.back() == ' ')) continue;
        out.push_back(blank ? ' ' : c);
    }
    while (!out.empty() && out.back() == ' ') out.pop_back();
    return out;
}

std::string ModelOf(const fs::path& diskDir) {
    const fs::path device = diskDir / "device";
    // The card branch is taken only with a name and no model; a device that has both is described
    // by vendor and model.
    if (const std::optional<std::string> name = ReadLine(device / "name"); name && !ReadLine(device / "model"))
        return Tidy(*name);  // SD and MMC cards
    const std::string vendor = Tidy(ReadLine(device / "vendor").value_or(""));
    const std::string model = Tidy(ReadLine(device / "model").value_or(""));
    // Avoids doubling the maker: vendor "Acme" with model "Acme Stick" gives "Acme Stick", while
    // model "Stick" gives "Acme Stick" through the join below.
    if (vendor.empty() || model.starts_with(vendor)) return model;
    return model.empty() ? vendor : vendor + " " + model;
}

// udev writes unsafe bytes of a label as \xHH.
std::string DecodeUdevName(std::string_view name) {
    std::string out;
    for (std::size_t i = 0; i < name.size(); ++i) {
        unsigned value = 0;
        // Both hex digits must be consumed: "\x20" becomes byte 32, a space, while "\x2g" is
        // copied as it stands. Skipping 3 here plus the loop's own step passes all four
        // characters.
        if (name[i] == '\\' && i + 3 < name.size() && name[i + 1] == 'x' &&
            std::from_chars(name.data() + i + 2, name.data() + i + 4, value, 16).ptr == name.data() + i + 4) {
            out.push_back(static_cast<char>(value));
            i += 3;
        } else {
            out.push_back(name[i]);
        }
    }
    return out;
}

// Label of each device node name, from the links DEV/disk/by-label/LABEL -> ../../NAME.
std::vector<std::pair<std::string, std::string>> ReadLabels(const fs::path& devDir) {
    std::vector<std::pair<std::string, std::string>> labels;
    std::error_code ec;
    for (const fs::directory_entry& entry : fs::directory_iterator(devDir / "disk" / "by-label", ec)) {
        // Only the last part of the link target is needed: "../../sdb1" gives "sdb1", the name
        // VolumesOf looks up.
        const fs::path target = fs::read_symlink(entry.path(), ec);
        if (ec) continue;
        labels.emplace_back(target.filename().string(), DecodeUdevName(entry.path().filename().string()));
    }
    return labels;
}

}  // namespace

bool IsVirtualDiskName(const std::string& name, bool allowLoop) {
    // Matched as prefixes, so "loop0" and "dm-3" are caught. "zram0" does not begin with "ram" and
    // needs its own entry.
    constexpr std::array<std::string_view, 7> kPrefixes = {"loop", "ram", "zram", "dm-", "md", "nbd", "sr"};
    for (std::string_view prefix : kPrefixes) {
        if (prefix == "loop" && allowLoop) continue;
        if (name.starts_with(prefix)) return true;
    }
    return false;
}

std::string CardVolume::DisplayName() const { return mountPoint.empty() ? "/dev/" + name : mountPoint; }

// Only a readable dev file is required. The other values fall back to 0, or to not removable, so a
// disk with few attributes is still described.
std::optional<BlockDisk> ReadBlockDisk(const SystemRoots& roots, const std::string& name) {
    const fs::path dir = roots.sysBlock / name;
    const std::optional<dev_t> device = ReadDeviceNumber(dir / "dev");
    if (!device) return std::nullopt;
    BlockDisk disk;
    disk.name = name;
    disk.device = *device;
    disk.sequence = ReadNumber(dir / "diskseq").value_or(0);
    disk.sectors = ReadNumber(dir / "size").value_or(0);
    // The kernel's flag is asked first; the card type is read only when the flag is not 1.
    disk.removable = ReadNumber(dir / "removable").value_or(0) == 1 || IsMemoryCard(name, dir);
    disk.model = ModelOf(dir);
    std::error_code ec;
    for (const fs::directory_entry& entry : fs::directory_iterator(dir, ec)) {
        const fs::path sub = entry.path();
        // The disk's directory also holds entries such as queue and holders. Only a subdirectory
        // with both a partition number and a device number is a partition.
        const std::optional<std::uint64_t> number = ReadNumber(sub / "partition");
        const std::optional<dev_t> partDevice = ReadDeviceNumber(sub / "dev");
        if (!number || !partDevice) continue;
        disk.partitions.push_back(
            {sub.filename().string(), *partDevice, ReadNumber(sub / "size").value_or(0), int(*number)});
    }
    // Sorting by number puts partition 2 before partition 10; sorting by name would put
    // "mmcblk0p10" ahead of "mmcblk0p2".
    std::sort(disk.partitions.begin(), disk.partitions.end(),
              [](const auto& a, const auto& b) { return a.number < b.number; });
    return disk;
}

std::vector<BlockDisk> ReadBlockDisks(const SystemRoots& roots) {
    std::vector<std::string> names;
    std::error_code ec;
    for (const fs::directory_entry& entry : fs::directory_iterator(roots.sysBlock, ec))
        names.push_back(entry.path().filename().string());
    // Directory order is unspecified, so sorting keeps the list stable from one read to the next.
    // The order is that of text: "sdaa" comes before "sdb".
    std::sort(names.begin(), names.end());
    std::vector<BlockDisk> disks;
    for (const std::string& name : names) {
        // A disk pulled out after its name was read has no dev file any more and is skipped.
        if (std::optional<BlockDisk> disk = ReadBlockDisk(roots, name)) disks.push_back(std::move(*disk));
    }
    return disks;
}

// Mounts and labels are read once per call and then searched for each volume, so all volumes of
// one disk are matched against the same tables.
std::vector<CardVolume> VolumesOf(const SystemRoots& roots, const BlockDisk& disk) {
    const std::vector<MountEntry> mounts = ReadMountTable(roots.mountInfo);
    const auto mountPointOf = [&](dev_t device) {
        for (const MountEntry& m : mounts) {
            // A bind mount of a subdirectory has the same device number but another root, and must
            // not pass for the volume's mount point. Of several full mounts, the first in the
            // table wins.
            if (m.device == device && m.root == "/") return m.mountPoint;
        }
        return std::string();
    };
    const std::vector<std::pair<std::string, std::string>> labels = ReadLabels(roots.devDir);
    const auto labelOf = [&](const std::string& name) {
        for (const auto& [node, label] : labels) {
            if (node == name) return label;
        }
        return std::string();
    };
    // The disk's identity is the same for every volume, so it is filled in once and copied.
    // FormatRefusal later compares these fields with a fresh read.
    CardVolume base;
    base.diskName = disk.name;
    base.disk = disk.device;
    base.diskSequence = disk.sequence;
    base.diskSectors = disk.sectors;
    base.model = disk.model;

    std::vector<CardVolume> volumes;
    for (const BlockDisk::Partition& p : disk.partitions) {
        if (p.sectors <= 2) continue;  // extended-partition stubs
        CardVolume v = base;
        v.name = p.name;
        v.device = p.device;
        v.sectors = p.sectors;
        v.mountPoint = mountPointOf(p.device);
        v.label = labelOf(p.name);
        volumes.push_back(std::move(v));
    }
    if (volumes.empty()) {
        CardVolume v = base;
        v.name = disk.name;
        v.device = disk.device;
        v.sectors = disk.sectors;
        // Tells FormatRefusal to match the volume against the disk itself instead of looking for a
        // partition of that name.
        v.wholeDisk = true;
        v.mountPoint = mountPointOf(disk.device);
        v.label = labelOf(disk.name);
        volumes.push_back(std::move(v));
    }
    return volumes;
}

std::vector<CardVolume> ListRemovableVolumes(const SystemRoots& roots) {
    std::vector<CardVolume> all;
    for (const BlockDisk& disk : ReadBlockDisks(roots)) {
        // A card reader with an empty slot stays in the tree with size 0, so it is left out here.
        // allowLoop keeps its default, so loop devices are not listed, whatever a FormatPolicy
        // allows.
        if (!disk.removable || disk.sectors == 0 || IsVirtualDiskName(disk.name)) continue;
        for (CardVolume& v : VolumesOf(roots, disk)) all.push_back(std::move(v));
    }
    return all;
}

}  // namespace lkv
