// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// One way of formatting a volume, in the four steps the format run takes.
// Each step blocks until it is done; none is interrupted halfway.

#include "tools/card/CardFileSystem.h"
#include "tools/card/RemovableDrives.h"

#include <string>

namespace lkv {

class FormatBackend {
  public:
    virtual ~FormatBackend() = default;
    virtual std::string Name() const = 0;
    // Unmounts every mount of the volume, never by force; false when one
    // stays mounted or the device is still in use (the volume is then
    // mounted as before).
    virtual bool Unmount(const CardVolume& volume) = 0;
    // Writes the file system; true when the formatter reported success.
    virtual bool Format(const CardVolume& volume, CardFileSystem kind) = 0;
    // Whether the volume now carries `kind`.
    virtual bool Verify(const CardVolume& volume, CardFileSystem kind) = 0;
    // Mounts the volume again where it was (or where the system puts it).
    virtual bool Mount(const CardVolume& volume) = 0;
};

}  // namespace lkv
