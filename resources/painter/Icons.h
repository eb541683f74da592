// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// Line and solid glyphs of the skin, drawn centred in a square.

#include <QColor>
#include <QPainter>
#include <QRectF>

namespace lkv::skinpaint {

enum class Glyph {
    Play,
    Pause,
    Stop,
    Previous,
    Next,
    StepFrame,
    Camera,
    MapPin,
    Wave,
    Report,
    ZoomMap,
    Playlist,
    Close,
    Maximize,
    Minimize,
    Gear,
    Info,
    Card,
    Plus,
    Minus,
    Volume,
    Speed,
    Brightness,
    Save,
    Print,
    ZoomIn,
    ZoomOut,
    Original,
    Defog,
    Check,
    Globe,
    Lock,
};

void DrawGlyph(QPainter& p, Glyph glyph, const QRectF& box, const QColor& color);

}  // namespace lkv::skinpaint
