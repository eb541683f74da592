// SPDX-License-Identifier: GPL-3.0-or-later
#include "tools/card/MountTable.h"

#include <sys/sysmacros.h>

#include <charconv>
#include <fstream>

namespace lkv {
namespace {

// Turns mountinfo text into MountEntry records. ReadMountTable feeds each line to ParseMountLine,
// which splits it at blanks first and decodes escapes afterwards, so an escaped blank in a path
// cannot break a field in two. Entries keep the order of the file, and lines that do not parse are
// left out.
std::vector<std::string_view> SplitSpaces(std::string_view line) {
    std::vector<std::string_view> fields;
    std::size_t at = 0;
    while (at < line.size()) {
        const std::size_t start = line.find_first_not_of(' ', at);
        if (start == std::string_view::npos) break;
        const std::size_t end = std::min(line.find(' ', start), line.size());
        fields.push_back(line.substr(start, end - start));
        at = end;
    }
    return fields;
}

// The whole text must be digits: "8x" and an empty text both fail.
bool ParseNumber(std::string_view text, unsigned& value) {
    const auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), value);
    return error == std::errc() && end == text.data() + text.size();
}

}  // namespace

std::string DecodeMountField(std::string_view field) {
    std::string out;
    out.reserve(field.size());
    for (std::size_t i = 0; i < field.size(); ++i) {
        const auto octal = [&](std::size_t k) { return field[k] >= '0' && field[k] <= '7'; };
        if (field[i] == '\\' && i + 3 < field.size() && octal(i + 1) && octal(i + 2) && octal(i + 3)) {
            // Three bits per digit: \040 gives 0, 32 and 0, so byte 32, a space. Decoding is a
            // single pass, so \134040 becomes a backslash followed by the plain text 040 and is
            // not decoded again.
            out.push_back(char(((field[i + 1] - '0') << 6) | ((field[i + 2] - '0') << 3) | (field[i + 3] - '0')));
            i += 3;
        } else {
            out.push_back(field[i]);
        }
    }
    return out;
}

bool ParseMountLine(std::string_view line, MountEntry& entry) {
    // id parent major:minor root mount-point options [optional...] - fstype source super-options
    const std::vector<std::string_view> f = SplitSpaces(line);
    // Six fixed fields, the separator and three after it make ten.
    if (f.size() < 10) return false;
    // The number of optional fields varies, so the separator has to be searched for, starting
    // after the six fixed fields.
    std::size_t dash = 6;
    while (dash < f.size() && f[dash] != "-") ++dash;
    if (dash + 2 >= f.size()) return false;  // fstype and source follow the separator
    const std::size_t colon = f[2].find(':');
    unsigned major = 0, minor = 0;
    if (colon == std::string_view::npos || !ParseNumber(f[2].substr(0, colon), major) ||
        !ParseNumber(f[2].substr(colon + 1), minor))
        return false;
    // Nothing is written to entry before this point, so a rejected line leaves it untouched.
    // makedev gives the same form as stat's device numbers, so the two can be compared directly.
    entry.device = makedev(major, minor);
    entry.root = DecodeMountField(f[3]);
    entry.mountPoint = DecodeMountField(f[4]);
    entry.options = std::string(f[5]);
    entry.fsType = std::string(f[dash + 1]);
    entry.source = DecodeMountField(f[dash + 2]);
    entry.superOptions = dash + 3 < f.size() ? std::string(f[dash + 3]) : std::string();
    return true;
}

std::vector<MountEntry> ReadMountTable(const std::filesystem::path& mountInfo) {
    std::vector<MountEntry> table;
    std::ifstream in(mountInfo);
    std::string line;
    while (std::getline(in, line)) {
        MountEntry entry;
        if (ParseMountLine(line, entry)) table.push_back(std::move(entry));
    }
    return table;
}

}  // namespace lkv
