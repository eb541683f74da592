// SPDX-License-Identifier: GPL-3.0-or-later
#include "tools/card/CardCommand.h"

namespace lkv {

// Looks for a removable volume before anything else, so without one neither prepare nor runDialog
// is called; unset steps are skipped.
void RunCardCommand(const CardCommandSteps& steps, const SystemRoots& roots) {
    if (ListRemovableVolumes(roots).empty()) {
        if (steps.tell) steps.tell(ids::kStrNoCardFound);
        return;
    }
    if (steps.prepare) steps.prepare();
    if (steps.runDialog) steps.runDialog();
}

}  // namespace lkv
