// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// The point every dialog centres itself on, as twice its coordinates:
// H = left + right of the main view, V = top + bottom plus the docked band
// below it. The main view sets it before it shows a dialog; until then there
// is none and dialogs centre on the work area.

#include <optional>

namespace lkv {

struct DialogCentringReference {
    int h = 0;
    int v = 0;
};

void SetDialogCentringReference(DialogCentringReference reference);
std::optional<DialogCentringReference> CurrentDialogCentringReference();

}  // namespace lkv
