// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// A window's skinned controls as a table: each row names its control id,
// kind, parent row, skin id, tool tip and styles; one loop creates them in
// table order, each at its skin rectangle relative to its parent's.

#include <QString>

#include <cstdint>
#include <optional>
#include <span>
#include <vector>

#include <functional>

#include "platform/StringIds.h"
#include "skin/controls/SkinSource.h"

class QObject;
class QWidget;

namespace lkv {

enum class ControlKind { Button, Static, Slider };

struct TextStyle {
    const char* face = nullptr;  // null: not a text static
    int size = 0;                // tenths of a point
    std::uint8_t red = 0, green = 0, blue = 0;
    unsigned format = 0;
    const char* text = "";
};

struct ControlRow {
    int id = 0;
    ControlKind kind = ControlKind::Button;
    int parentRow = -1;  // index of the parent row; -1 the window itself
    SkinId skin = 0;
    ids::StringId tip = 0;    // 0: no tool tip
    std::uint32_t style = 0;  // SKS_* bits added to the control's own
    unsigned frameMask = 0;   // with SKS_FRAME: the edges that drag or size the main window
    bool tabStop = true;
    bool hidden = false;
    TextStyle text = {};
};

struct BuiltControls {
    std::vector<QWidget*> byRow;  // parallel to the table
    QWidget* Find(int id) const;  // first row with that id
    std::span<const ControlRow> rows;
};

struct ControlTableContext {
    const SkinSource& skin;
    QWidget* window;                                // parent of rows without a parent row
    SkinId windowSkin;                              // the window's own skin rectangle
    QObject* notifyTarget;                          // receives every command and slider report
    QWidget* frameTarget;                           // what frame-style statics drag and size
    std::function<QString(ids::StringId)> tipText;  // empty: no tool tips
};

BuiltControls CreateSkinControls(const ControlTableContext& context, std::span<const ControlRow> rows);

}  // namespace lkv
