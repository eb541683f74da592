// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// The main view's camera settings command: the user picks the card's folder,
// a folder anywhere on a removable card stands for the card's top folder, and
// the settings dialog edits the files there.

#include <QString>

#include <filesystem>
#include <functional>
#include <optional>

#include "platform/LanguageIds.h"
#include "skin/controls/SkinSource.h"
#include "tools/settings/CardFolder.h"

class QWidget;

namespace lkv {

class OptDlg;

// What the main view keeps between runs: the folder chosen last in this run
// of the program, where the next browser starts.
struct SettingsFolderMemory {
    std::optional<std::filesystem::path> chosenBefore;
};

// Empty when the user cancels.
using ChooseFolder = std::function<std::optional<std::filesystem::path>(QWidget* parent, const QString& title,
                                                                        const std::filesystem::path& start)>;
std::optional<std::filesystem::path> BrowseForCardFolder(QWidget* parent, const QString& title,
                                                         const std::filesystem::path& start);

struct CameraSettingsHooks {
    ChooseFolder chooseFolder = BrowseForCardFolder;
    // Runs the dialog; the default runs it modally.
    std::function<void(OptDlg&)> runDialog;
    const camera::CardRootFinder* roots = nullptr;  // null: the system's mount table
};

// Returns once the dialog is closed, at once when the browser is cancelled.
void RunCameraSettings(QWidget* parent, const SkinSource& skin, LanguageId language, SettingsFolderMemory& memory,
                       const CameraSettingsHooks& hooks = {});

}  // namespace lkv
