// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// Contact sheets of the skin: each window drawn from its layout items and
// pictures the way its controls draw them, one picture per window and
// language, plus one overview of every bitmap. For people checking the skin.

#include "platform/resmodule/ResourceModule.h"

#include <QImage>
#include <QString>

#include <filesystem>
#include <string>
#include <vector>

namespace lkv {

struct SheetPage {
    std::string name;  // e.g. "main-1033"
    QImage image;
};

// Needs a QGuiApplication for the texts.
std::vector<SheetPage> DrawSkinSheets(const ResourceModule& module, LanguageId language);

// Writes every page as NAME.png into the folder; false with *error on the
// first failure.
bool WriteSkinSheets(const ResourceModule& module, const std::filesystem::path& folder, std::string* error);

}  // namespace lkv
