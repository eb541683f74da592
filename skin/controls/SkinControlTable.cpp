// SPDX-License-Identifier: GPL-3.0-or-later
#include "skin/controls/SkinControlTable.h"

#include <QWidget>

#include "skin/controls/SkinControls.h"

namespace lkv {

QWidget* BuiltControls::Find(int id) const {
    // rows and byRow run in parallel, so one index serves both. With duplicate ids the first row
    // wins; an unknown id gives null.
    for (std::size_t i = 0; i < rows.size() && i < byRow.size(); ++i)
        if (rows[i].id == id) return byRow[i];
    return nullptr;
}

namespace {

CBaseWnd* CreateOne(const ControlTableContext& c, const ControlRow& row, QWidget* parent, const Rect& origin) {
    const SkinControlSpec request{row.skin, origin, row.id, c.notifyTarget, row.style};
    switch (row.kind) {
        case ControlKind::Button: return CreateSkinButton(c.skin, parent, request);
        case ControlKind::Slider: return CreateSkinSlider(c.skin, parent, request);
        // Statics leave the switch for the code below, the one path that uses frameMask and text;
        // buttons and sliders have returned already.
        case ControlKind::Static: break;
    }
    CStaticEx* picture = CreateSkinStatic(c.skin, parent, request);
    if (row.frameMask) picture->SetFrame(row.frameMask, c.frameTarget);
    // A null face means the row has no text, and the picture keeps its default font settings.
    if (row.text.face) {
        picture->fontFace = QString::fromLatin1(row.text.face);
        picture->fontSize = row.text.size;
        picture->textColor = QColor(row.text.red, row.text.green, row.text.blue);
        picture->textFormat = row.text.format;
        picture->SetText(QString::fromUtf8(row.text.text));
    }
    return picture;
}

}  // namespace

BuiltControls CreateSkinControls(const ControlTableContext& c, std::span<const ControlRow> rows) {
    BuiltControls built;
    // The span does not own the rows, so the caller's table must outlive the result for Find to
    // work.
    built.rows = rows;
    built.byRow.reserve(rows.size());
    const Rect windowRect = c.skin.GetRect(c.windowSkin, Rect());
    for (const ControlRow& row : rows) {
        // A parent must stand earlier in the table: while row 3 is built, byRow holds rows 0 to 2.
        // A negative index, the row itself or a later row falls back to the window and its
        // rectangle.
        const bool nested = row.parentRow >= 0 && std::size_t(row.parentRow) < built.byRow.size();
        QWidget* parent = nested ? built.byRow[std::size_t(row.parentRow)] : c.window;
        const Rect origin = nested ? c.skin.GetRect(rows[std::size_t(row.parentRow)].skin, Rect()) : windowRect;
        CBaseWnd* control = CreateOne(c, row, parent, origin);
        // Tab stops take focus from the Tab key, not from a click.
        control->setFocusPolicy(row.tabStop ? Qt::TabFocus : Qt::NoFocus);
        control->setAcceptDrops(true);
        if (row.tip && c.tipText) control->setToolTip(c.tipText(row.tip));
        control->setVisible(!row.hidden);
        // Exactly one entry is added per row, which keeps the indexes used by parentRow and Find
        // aligned.
        built.byRow.push_back(control);
    }
    return built;
}

}  // namespace lkv
