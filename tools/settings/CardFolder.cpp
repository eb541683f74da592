// SPDX-License-Identifier: GPL-3.0-or-later
#include "tools/settings/CardFolder.h"

#include <sys/stat.h>
#include <sys/sysmacros.h>

#include <algorithm>
#include <cctype>
#include <fstream>
#include <optional>
#include <sstream>
#include <string>
#include <vector>

namespace lkv::camera {
namespace {

namespace fs = std::filesystem;

// Finds the settings files on a card and works out which folder is the card's top.
// SettingsFolderFor matches the chosen folder's device number against the parsed mount table,
// keeps the deepest mount point that holds the folder, and asks IsRemovable about its disk. When a
// step fails, the chosen folder is returned unchanged. SettingsPathsIn then looks up both file
// names there without regard to case.
std::string Lower(std::string text) {
    std::transform(text.begin(), text.end(), text.begin(), [](unsigned char c) { return char(std::tolower(c)); });
    return text;
}

// lowerName must already be lower case, since only the entry's name is folded. The result keeps
// the spelling found on disk; with no match, or a folder that cannot be listed, it is a path that
// may not exist yet.
fs::path FindIgnoringCase(const fs::path& folder, const std::string& lowerName) {
    std::error_code ec;
    for (fs::directory_iterator it(folder, ec), end; !ec && it != end; it.increment(ec))
        if (Lower(it->path().filename().string()) == lowerName) return it->path();
    return folder / lowerName;
}

// Mount table fields escape space, tab, newline and backslash as \ooo.
std::string DecodeMountField(const std::string& field) {
    std::string out;
    for (std::size_t i = 0; i < field.size(); ++i) {
        const bool octal = field[i] == '\\' && i + 3 < field.size() &&
                           std::all_of(field.begin() + std::ptrdiff_t(i) + 1, field.begin() + std::ptrdiff_t(i) + 4,
                                       [](char c) { return c >= '0' && c <= '7'; });
        if (octal) {
            // Three octal digits make one byte: \040 gives (0 << 6) | (4 << 3) | 0 = 32, a space.
            out += char(((field[i + 1] - '0') << 6) | ((field[i + 2] - '0') << 3) | (field[i + 3] - '0'));
            i += 3;
        } else {
            out += field[i];
        }
    }
    return out;
}

struct Mount {
    unsigned major = 0, minor = 0;
    std::string root;
    fs::path point;
};

// Splits on blanks first and decodes afterwards, so an escaped space in a mount point does not
// break the field. "36 25 8:17 / /media/u/CARD rw" gives major 8, minor 17, root "/" and point
// /media/u/CARD.
std::optional<Mount> ParseMountLine(const std::string& line) {
    std::istringstream in(line);
    std::string id, parent, device, root, point;
    if (!(in >> id >> parent >> device >> root >> point)) return std::nullopt;
    Mount mount;
    char colon = 0;
    std::istringstream numbers(device);
    if (!(numbers >> mount.major >> colon >> mount.minor) || colon != ':') return std::nullopt;
    mount.root = DecodeMountField(root);
    mount.point = DecodeMountField(point);
    return mount;
}

// Whether folder lies in or at point, comparing whole components:
// /media/u/CARD2 is not inside /media/u/CARD.
bool Within(const fs::path& folder, const fs::path& point) {
    auto f = folder.begin();
    for (auto p = point.begin(); p != point.end(); ++p, ++f) {
        if (p->empty()) continue;  // a trailing separator
        if (f == folder.end() || *f != *p) return false;
    }
    return true;
}

// A file that cannot be opened gives an empty line, so IsRemovable treats a missing attribute as
// no match.
std::string FirstLine(const fs::path& file) {
    std::ifstream in(file);
    std::string line;
    std::getline(in, line);
    return line;
}

}  // namespace

SettingsPaths SettingsPathsIn(const fs::path& folder) {
    return {FindIgnoringCase(folder, "config.cfg"), FindIgnoringCase(folder, "data_time.cfg")};
}

CardRootFinder::CardRootFinder(fs::path mountInfo, fs::path sysDevBlock)
    : mountInfo_(std::move(mountInfo)), sysDevBlock_(std::move(sysDevBlock)) {}

bool CardRootFinder::IsRemovable(unsigned major, unsigned minor) const {
    std::error_code ec;
    fs::path device = fs::canonical(sysDevBlock_ / (std::to_string(major) + ":" + std::to_string(minor)), ec);
    if (ec) return false;
    // A partition's folder lies inside its disk's folder, and the removable and device/type
    // attributes are read from the disk.
    if (fs::exists(device / "partition", ec)) device = device.parent_path();
    if (FirstLine(device / "removable") == "1") return true;
    const std::string type = FirstLine(device / "device" / "type");
    return device.filename().string().rfind("mmcblk", 0) == 0 && (type == "SD" || type == "MMC");
}

fs::path CardRootFinder::SettingsFolderFor(const fs::path& chosen) const {
    struct stat info {};
    if (::stat(chosen.c_str(), &info) != 0) return chosen;
    std::error_code ec;
    // Mount points are listed as resolved paths, so links and ".." must go before components are
    // compared.
    const fs::path folder = fs::canonical(chosen, ec);
    if (ec) return chosen;

    // The innermost mount of the folder's device that contains it.
    std::optional<Mount> best;
    std::ifstream table(mountInfo_);
    for (std::string line; std::getline(table, line);) {
        const auto mount = ParseMountLine(line);
        if (!mount || mount->major != ::major(info.st_dev) || mount->minor != ::minor(info.st_dev)) continue;
        if (!Within(folder, mount->point)) continue;
        // More components means deeper: for one device mounted at /mnt and /mnt/a, a folder in
        // /mnt/a takes the latter, 3 components against 2.
        if (!best || std::distance(mount->point.begin(), mount->point.end()) >
                         std::distance(best->point.begin(), best->point.end()))
            best = mount;
    }
    // A bind mount of a folder inside the card does not show the card's top.
    if (!best || best->root != "/" || !IsRemovable(best->major, best->minor)) return chosen;
    return best->point;
}

}  // namespace lkv::camera
