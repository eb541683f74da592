// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// The main view's card command. Without a removable drive the user is told
// that no card was found (a button that does nothing looks broken) and
// nothing else happens; with one, the view gets ready (stops playback,
// centres dialogs) and the dialog runs.

#include "platform/StringIds.h"
#include "tools/card/RemovableDrives.h"

#include <functional>

namespace lkv {

struct CardCommandSteps {
    std::function<void(ids::StringId)> tell;  // the main view's message box
    std::function<void()> prepare;
    std::function<void()> runDialog;
};

void RunCardCommand(const CardCommandSteps& steps, const SystemRoots& roots = {});

}  // namespace lkv
