// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// Which words tell the user why a file could not be written: the medium is
// full, it is read-only, it is gone, or the system's own reason.

#include <cerrno>

#include "platform/StringIds.h"

namespace lkv {

constexpr ids::StringId FileErrorCause(int error) {
    switch (error) {
        case ENOSPC:
        case EDQUOT:
        case EFBIG: return ids::kStrCauseNoSpace;
        case EROFS:
        case EACCES:
        case EPERM: return ids::kStrCauseReadOnly;
        // A pulled card: its folder is gone, or the device answers no more.
        case ENOENT:
        case ENOTDIR:
        case ENODEV:
        case ENXIO:
        case ESTALE:
        case EIO: return ids::kStrCauseGone;
        default: return ids::kStrCauseOther;
    }
}

}  // namespace lkv
