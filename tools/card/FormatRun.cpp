// SPDX-License-Identifier: GPL-3.0-or-later
#include "tools/card/FormatRun.h"

#include "platform/messages/DebugChannel.h"

namespace lkv {
namespace {

// Takes one format request through its steps on a backend, reporting a number as it reaches each
// stage. The refusal rules are asked three times, since a volume that qualified at the start may
// no longer do so later. Once the volume is unmounted, each way out tries to mount it again.
bool Refused(const FormatRequest& r, const char* when) {
    if (std::optional<std::string> why = FormatRefusal(r.volume, r.roots, r.policy)) {
        DebugLine("format refused " + std::string(when) + ": " + *why);
        return true;
    }
    return false;
}

}  // namespace

bool RunFormat(const FormatRequest& request, FormatBackend* backend, const ProgressReport& report,
               const std::atomic<bool>& cancel) {
    const CardVolume& volume = request.volume;
    if (!backend) {
        DebugLine("cannot format " + volume.name + ": not root and no UDisks2 service");
        return false;
    }
    if (Refused(request, "at the start")) return false;
    report(1);
    const std::uint64_t bytes = DiskBytes(volume, request.roots);
    // Without a size there is no basis for choosing the file system, so the run stops while the
    // volume is still mounted.
    if (bytes == 0) {
        DebugLine("the size of " + volume.diskName + " is unknown");
        return false;
    }
    const CardFileSystem kind = ChooseFileSystem(bytes);
    report(2);
    if (cancel || Refused(request, "before unmounting")) return false;
    if (!backend->Unmount(volume)) return false;
    report(3);
    // The last point where a cancel keeps the card's contents; once Format starts, the run goes
    // through to the final mount.
    if (cancel || Refused(request, "before formatting")) {
        backend->Mount(volume);
        return false;
    }
    report(4);
    DebugLine("formatting " + volume.name + " (" + FileSystemTypeName(kind) + ") through " + backend->Name());
    if (!backend->Format(volume, kind)) {
        backend->Mount(volume);
        return false;
    }
    report(5);
    if (!backend->Verify(volume, kind)) {
        DebugLine(volume.name + " shows no " + FileSystemTypeName(kind) + " file system after formatting");
        backend->Mount(volume);
        return false;
    }
    report(6);
    // The card is already written and verified, so a failed mount is only logged.
    if (!backend->Mount(volume)) DebugLine(volume.name + " was formatted but not mounted again");
    report(7);
    // A cancel that came during formatting gives false here, although the card now has its new
    // file system.
    if (cancel) return false;
    report(kProgressDone);
    return true;
}

}  // namespace lkv
