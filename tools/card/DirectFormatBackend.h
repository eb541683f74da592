// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// Formatting without a disk service, for a program that runs as root:
// umount2 without force, an exclusive open to prove the device is free,
// mkfs, the boot sector check, and a mount at the old place with the old
// flags and owner options.

#include "tools/card/FormatBackend.h"
#include "tools/card/MountTable.h"

#include <vector>

namespace lkv {

class DirectFormatBackend final : public FormatBackend {
  public:
    explicit DirectFormatBackend(SystemRoots roots) : roots_(std::move(roots)) {}

    // Whether this process may take the direct path at all.
    static bool Permitted();

    std::string Name() const override { return "direct"; }
    bool Unmount(const CardVolume& volume) override;
    bool Format(const CardVolume& volume, CardFileSystem kind) override;
    bool Verify(const CardVolume& volume, CardFileSystem kind) override;
    bool Mount(const CardVolume& volume) override;

  private:
    SystemRoots roots_;
    std::vector<MountEntry> unmounted_;  // restored by Mount, in the order they were made
    std::string newType_;                // the file system Mount gives, once formatted
};

// mount(2) flags and data from the per-mount and per-file-system options:
// ro, nosuid, nodev, noexec, noatime and the others as flags; only uid, gid,
// umask, fmask and dmask carry over as data.
struct MountArguments {
    unsigned long flags = 0;
    std::string data;
};
MountArguments RemountArguments(const MountEntry& entry);

}  // namespace lkv
