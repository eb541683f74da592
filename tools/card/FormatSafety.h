// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// Whether a volume chosen from the drive list may be formatted now. Asked
// when the format starts, again before anything is unmounted and again
// before the formatter runs: the disk must still be the one that was listed,
// and must hold nothing the running system needs.

#include "tools/card/RemovableDrives.h"

#include <optional>
#include <string>

namespace lkv {

struct FormatPolicy {
    // Loop devices are refused like the other virtual disks; the tests that
    // format a real loop device (the only real disk a build machine offers)
    // switch this on, and then a loop device also counts as removable.
    bool allowLoopDevices = false;
};

// Empty when the volume may be formatted, else why not (for the debug line).
// Refused: a disk that is gone, renumbered or has another sequence number; a
// device node that is no block device of that number; a disk that is not
// removable; loop, ram, zram, dm, md, nbd and sr devices; a disk with
// holders; a disk where it or one of its partitions backs /, /boot*, /usr,
// /var or /home, holds swap, or holds the running program.
std::optional<std::string> FormatRefusal(const CardVolume& chosen, const SystemRoots& roots,
                                         const FormatPolicy& policy);

}  // namespace lkv
