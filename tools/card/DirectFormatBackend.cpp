// SPDX-License-Identifier: GPL-3.0-or-later
#include "tools/card/DirectFormatBackend.h"

#include "platform/messages/DebugChannel.h"
#include "tools/card/MakeFileSystem.h"

#include <fcntl.h>
#include <sys/mount.h>
#include <unistd.h>

#include <array>
#include <cerrno>
#include <cstring>
#include <sstream>
#include <string_view>

namespace lkv {
namespace {

// Formats a volume with direct system calls, and carries its mounts across the format. Unmount
// records each mount it removes, Format notes the new file system type, and Mount uses both to put
// the volume back at its old places. That record lives in the object, so the steps for one volume
// must run on the same backend, with Unmount first.
std::vector<std::string> SplitCommas(const std::string& text) {
    std::vector<std::string> parts;
    std::stringstream in(text);
    for (std::string part; std::getline(in, part, ',');) {
        if (!part.empty()) parts.push_back(part);
    }
    return parts;
}

// Reads the errno of the last failed call, so it must come before any other call that could change
// it.
std::string Errno() { return std::strerror(errno); }

}  // namespace

bool DirectFormatBackend::Permitted() { return ::geteuid() == 0; }

// Options "rw,nosuid,noatime" give MS_NOSUID | MS_NOATIME, as a name not in the table adds no
// flag. Super options "rw,uid=1000,gid=1000,codepage=437" give the data "uid=1000,gid=1000".
MountArguments RemountArguments(const MountEntry& entry) {
    struct Flag {
        std::string_view name;
        unsigned long bit;
    };
    constexpr std::array<Flag, 8> kFlags = {{{"ro", MS_RDONLY},
                                             {"nosuid", MS_NOSUID},
                                             {"nodev", MS_NODEV},
                                             {"noexec", MS_NOEXEC},
                                             {"sync", MS_SYNCHRONOUS},
                                             {"noatime", MS_NOATIME},
                                             {"nodiratime", MS_NODIRATIME},
                                             {"relatime", MS_RELATIME}}};
    MountArguments out;
    for (const std::string& option : SplitCommas(entry.options)) {
        for (const Flag& f : kFlags) {
            if (option == f.name) out.flags |= f.bit;
        }
    }
    constexpr std::array<std::string_view, 5> kKept = {"uid=", "gid=", "umask=", "fmask=", "dmask="};
    for (const std::string& option : SplitCommas(entry.superOptions)) {
        for (std::string_view prefix : kKept) {
            if (!option.starts_with(prefix)) continue;
            if (!out.data.empty()) out.data += ',';
            out.data += option;
        }
    }
    return out;
}

bool DirectFormatBackend::Unmount(const CardVolume& volume) {
    unmounted_.clear();
    for (const MountEntry& m : ReadMountTable(roots_.mountInfo)) {
        if (m.device != volume.device) continue;
        // Flags of 0 mean neither a forced nor a lazy unmount, so a busy mount fails here and
        // stays as it was.
        if (::umount2(m.mountPoint.c_str(), 0) != 0) {
            DebugLine("cannot unmount " + m.mountPoint + ": " + Errno());
            // Only mounts already removed are in unmounted_, so this restores those and leaves
            // alone the one that refused.
            Mount(volume);
            return false;
        }
        unmounted_.push_back(m);
    }
    // A holder we cannot see in the mount table (another namespace, an open
    // file system) makes the exclusive open fail.
    const std::filesystem::path node = volume.DevicePath(roots_);
    // On a block device, O_EXCL without O_CREAT fails with EBUSY while the system is using it, for
    // instance when it is mounted.
    const int fd = ::open(node.c_str(), O_RDONLY | O_EXCL | O_CLOEXEC);
    if (fd < 0) {
        DebugLine(node.string() + " is still in use: " + Errno());
        Mount(volume);
        return false;
    }
    ::close(fd);
    return true;
}

bool DirectFormatBackend::Format(const CardVolume& volume, CardFileSystem kind) {
    // From here on Mount asks for this type in place of the recorded one.
    newType_ = FileSystemTypeName(kind);
    return MakeFileSystem(volume.DevicePath(roots_), kind, volume.wholeDisk);
}

bool DirectFormatBackend::Verify(const CardVolume& volume, CardFileSystem kind) {
    return HasBootSignature(volume.DevicePath(roots_), kind);
}

bool DirectFormatBackend::Mount(const CardVolume& volume) {
    bool all = true;
    const std::string source = volume.DevicePath(roots_).string();
    for (const MountEntry& m : unmounted_) {
        // Skipping such a mount does not count as a failure, so the result can still be true.
        if (m.root != "/") {  // a bind mount of a folder that may no longer exist
            DebugLine("not mounting " + m.mountPoint + " again: it showed only " + m.root);
            continue;
        }
        const MountArguments args = RemountArguments(m);
        const std::string type = newType_.empty() ? m.fsType : newType_;
        if (::mount(source.c_str(), m.mountPoint.c_str(), type.c_str(), args.flags,
                    args.data.empty() ? nullptr : args.data.c_str()) != 0) {
            DebugLine("cannot mount " + source + " at " + m.mountPoint + ": " + Errno());
            // One failure does not end the loop; the other places are still tried.
            all = false;
        }
    }
    // The record is used up, so a second Mount without a new Unmount does nothing and returns
    // true.
    unmounted_.clear();
    return all;
}

}  // namespace lkv
