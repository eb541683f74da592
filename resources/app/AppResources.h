// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// The program's own resources, compiled into the executable: the start-up
// failure text 100, the frame's icon 128, the map placeholder bitmap 329 and
// the file version.

#include <QImage>
#include <QString>

namespace lkv::appres {

inline constexpr int kStrStartupServicesFailed = 100;
inline constexpr int kIconFrame = 128;
inline constexpr int kBitmapMapPlaceholder = 329;  // 250 x 157, 24 bits per pixel

// Empty for a number the program does not carry.
QString ProgramString(int id);
// Null for a number the program does not carry.
QImage ProgramIcon(int id);
// Null for a number the program does not carry; *bitCount gets the stored depth.
QImage ProgramBitmap(int id, int* bitCount = nullptr);
// "major.minor.patch" of this build.
QString FileVersion();

}  // namespace lkv::appres
