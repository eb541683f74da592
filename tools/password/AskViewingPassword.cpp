// SPDX-License-Identifier: GPL-3.0-or-later
#include "tools/password/AskViewingPassword.h"

#include "skin/adapter/StoreSkinSource.h"
#include "tools/password/PasswordDlg.h"
#include "tools/password/PasswordVault.h"
#include "tools/password/StoreSettingsValues.h"

namespace lkv {

// Runs the password dialog over objects that live on AskViewingPassword's stack. The dialog is
// declared last, so it is destroyed before the skin source, the settings values and the vault that
// it was built on.
std::unique_ptr<SkinSource> PasswordSkinSource(const ResStorage& skin) {
    return std::make_unique<StoreSkinSource>(skin);
}

bool AskViewingPassword(ResStorage& skin, const SettingsStore& store) {
    const std::unique_ptr<SkinSource> source = PasswordSkinSource(skin);
    StoreSettingsValues values(store);
    PasswordVault vault(values);
    PasswordDlg dialog(*source, skin.Language(), vault);
    return dialog.exec() == QDialog::Accepted;
}

}  // namespace lkv
