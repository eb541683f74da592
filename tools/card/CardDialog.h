// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// What the main view needs of the card dialog: whether there is a removable
// drive at all (without one the card command does nothing), and the dialog
// run modally over the skin. The view stops playback and sets the dialog
// centring reference before it calls RunCardDialog.

#include "skin/store/ResStorage.h"
#include "tools/card/RemovableDrives.h"

class QWidget;

namespace lkv {

bool RemovableDriveExists(const SystemRoots& roots = {});

// Runs the dialog when a removable drive exists; false when there was none
// and nothing was shown. The skin store must hold the second layout.
bool RunCardDialog(QWidget* parent, const ResStorage& skin);

}  // namespace lkv
