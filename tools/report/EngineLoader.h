// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// Loads the office plugin on first use. Without the plugin, or without the
// office libraries it needs, the loader says so and the program goes on.

#include "SpreadsheetEngine.h"

#include <filesystem>
#include <memory>
#include <string>

namespace lkv {

// The plugin beside the running program.
std::filesystem::path DefaultEnginePlugin();

// A fresh engine from the plugin at path, or null with why set.
std::unique_ptr<SpreadsheetEngine> LoadSpreadsheetEngine(const std::filesystem::path& plugin, std::string& why);

}  // namespace lkv
