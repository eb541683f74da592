// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// Quick header checks that decide whether a file may enter the catalogue.

#include "ByteSource.h"

#include <filesystem>

namespace lkv {

enum ContainerKind : int { ContainerMp4 = 1, ContainerMov = 2 };

// Largest ".mp4" the camera writes; anything bigger is not one of its files.
inline constexpr std::uint64_t kMaxCameraMp4Size = 516'995'000;

// True when the first three boxes include "ftyp", "mdat" and "moov" and the
// file is at least 1024 bytes long.
bool ProbeContainerLayout(const std::filesystem::path& path);
bool ProbeContainerLayout(const ByteSource& source);

// 0 rejects; 1 (vendor tag found, or any ".mov") and 2 (file begins
// 00 00 00 02) accept. kind is a ContainerKind.
int ProbeCameraFile(int kind, const std::filesystem::path& path);
int ProbeCameraFile(int kind, const ByteSource& source);

}  // namespace lkv
