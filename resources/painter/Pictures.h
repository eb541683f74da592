// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// Every numbered picture of the skin, and the pictures of the program itself.

#include "Theme.h"

#include <QColor>
#include <QImage>

#include <functional>
#include <vector>

namespace lkv::skinpaint {

struct Picture {
    int number = 0;
    std::function<QImage(Lang)> draw;  // RGB32, magenta where transparent
    // Gets a Japanese copy under its Japanese number, and Korean and Russian
    // copies under its own number where they differ from the English one.
    bool hasWords = false;
};

std::vector<Picture> SkinPictures();

// The Japanese copy's number, or 0 when the picture has none.
int JapaneseNumber(int number);

QImage MapIntroPicture();        // PNG 240 of the module
// Icon 128 of the program, drawn on a 256-pixel grid and scaled to size, so
// the desktop's small icons are drawn rather than shrunk.
QImage ProgramIcon(int size = 256);
QImage MapPlaceholderPicture();  // bitmap 329 of the program, 250 x 157

// The map page's markers, with transparency: PNG 241 marks the current
// position (a disc centred on it), PNG 242 the path's marker (a pin whose
// tip stands on the fix).
inline constexpr int kMapPositionIconSize = 22;
inline constexpr int kMapPathMarkerWidth = 25;
inline constexpr int kMapPathMarkerHeight = 41;
inline const QColor kMapPositionColour(30, 100, 255);
inline const QColor kMapPathMarkerColour(255, 140, 0);
QImage MapPositionIcon();    // PNG 241
QImage MapPathMarkerIcon();  // PNG 242

}  // namespace lkv::skinpaint
