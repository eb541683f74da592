// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// The start-up's password step: runs the viewing password dialog modally
// over layout 297 of the skin and the password in the settings store.

#include "platform/settings/SettingsStore.h"
#include "skin/controls/SkinSource.h"
#include "skin/store/ResStorage.h"

#include <memory>

namespace lkv {

// True when the user confirmed the dialog: the program may go on. Anything
// else (cancel, a closed window) means it ends.
bool AskViewingPassword(ResStorage& skin, const SettingsStore& store);

// The skin store as the dialog's skin source (also for tests of the dialog).
std::unique_ptr<SkinSource> PasswordSkinSource(const ResStorage& skin);

}  // namespace lkv
