// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// Pictures for the report that do not come from the player's window.

#include "SpreadsheetEngine.h"

#include <filesystem>
#include <string>

namespace lkv {

inline constexpr int kReportShotWidth = 670;
inline constexpr int kReportShotHeight = 495;

// A flat grey 24-bit BMP of the given size.
ReportPicture GreyPicture(int width = kReportShotWidth, int height = kReportShotHeight);

// A PNG file, placed at its own size. False with why set when the file cannot
// be read, is not a PNG, or is larger than the report takes.
bool ReadPngPicture(const std::filesystem::path& path, ReportPicture& picture, std::string& why);

}  // namespace lkv
