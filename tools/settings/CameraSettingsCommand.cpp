// SPDX-License-Identifier: GPL-3.0-or-later
#include "tools/settings/CameraSettingsCommand.h"

#include <QFileDialog>
#include <QWidget>

#include "skin/store/UiText.h"
#include "tools/settings/OptDlg.h"

namespace lkv {

// Runs the settings command from folder browser to dialog. The folder picked here goes through
// CardRootFinder, which may replace it with the card's top folder, and OptDlg then works on the
// files there. Cancelling ends the command before the memory changes or a dialog is built.
std::optional<std::filesystem::path> BrowseForCardFolder(QWidget* parent, const QString& title,
                                                         const std::filesystem::path& start) {
    const QString folder = QFileDialog::getExistingDirectory(parent, title, QString::fromStdString(start.string()),
                                                             QFileDialog::ShowDirsOnly);
    if (folder.isEmpty()) return std::nullopt;
    return std::filesystem::path(folder.toStdString());
}

void RunCameraSettings(QWidget* parent, const SkinSource& skin, LanguageId language, SettingsFolderMemory& memory,
                       const CameraSettingsHooks& hooks) {
    const std::filesystem::path start = memory.chosenBefore.value_or(std::filesystem::path());
    const auto chosen = hooks.chooseFolder(parent, LoadUiText(ids::kStrBrowseSettingsCard, language), start);
    if (parent) parent->setFocus(Qt::OtherFocusReason);
    if (!chosen || chosen->empty()) return;

    const camera::CardRootFinder systemRoots;
    // systemRoots is a named local because this reference may bind to it and is used below.
    const camera::CardRootFinder& roots = hooks.roots ? *hooks.roots : systemRoots;
    const std::filesystem::path folder = roots.SettingsFolderFor(*chosen);
    // Remembers the folder as picked, not the card's top, and does so whether or not the dialog
    // later saves.
    memory.chosenBefore = *chosen;

    OptDlg dialog(skin, language, folder, parent);
    if (hooks.runDialog)
        hooks.runDialog(dialog);
    else
        dialog.exec();
}

}  // namespace lkv
