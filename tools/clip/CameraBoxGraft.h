// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// Makes an MP4 a camera recording: the vendor tag and the side-data boxes go
// right behind "ftyp", where the player's checks and reader look first, and
// every chunk offset moves with the media data behind them.

#include <cstddef>
#include <filesystem>
#include <span>
#include <string>
#include <vector>

namespace lkv {

// A "free" box with the camera's vendor tag at its offset 51.
std::vector<std::byte> VendorTagBox();

// Copies from to to with the boxes inserted behind from's "ftyp". Returns an
// error text, empty on success; the caller removes a failed to.
std::string GraftBoxes(const std::filesystem::path& from, const std::filesystem::path& to,
                       std::span<const std::byte> boxes, bool* diskFull = nullptr);

}  // namespace lkv
