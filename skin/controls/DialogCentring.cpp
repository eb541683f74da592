// SPDX-License-Identifier: GPL-3.0-or-later
#include "skin/controls/DialogCentring.h"

namespace lkv {
namespace {

// Written and read on the GUI thread only.
std::optional<DialogCentringReference> reference;

}  // namespace

void SetDialogCentringReference(DialogCentringReference value) { reference = value; }

std::optional<DialogCentringReference> CurrentDialogCentringReference() { return reference; }

}  // namespace lkv
