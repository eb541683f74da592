// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// The mounts of this process as /proc/self/mountinfo lists them, with the
// kernel's octal escapes (\040 for a space) decoded.

#include <sys/types.h>

#include <filesystem>
#include <string>
#include <string_view>
#include <vector>

namespace lkv {

struct MountEntry {
    dev_t device = 0;        // major:minor of the mounted file system
    std::string root;        // the part of the file system mounted here, "/" for all of it
    std::string mountPoint;  // decoded
    std::string options;     // per-mount: ro, nosuid, nodev, noexec, relatime ...
    std::string fsType;
    std::string source;
    std::string superOptions;  // per-file-system: uid=, gid=, umask= ...
};

// "\040" and the other three-digit octal escapes back to their bytes.
std::string DecodeMountField(std::string_view field);

// One line of mountinfo; false for a line that is not one.
bool ParseMountLine(std::string_view line, MountEntry& entry);

// Every readable line of the file; empty when it cannot be read.
std::vector<MountEntry> ReadMountTable(const std::filesystem::path& mountInfo);

}  // namespace lkv
