// SPDX-License-Identifier: GPL-3.0-or-later
#include "Layout.h"

#include <QStringList>

#include <initializer_list>
#include <string>
#include <utility>
#include <vector>

namespace lkv::skinpaint {

namespace {

// Holds the position, size and picture files of the skin's controls as tables of items and turns
// them into the XML text of a layout. Five functions return the tables, one for each group of
// windows, with the help of small functions that spell out the picture slots of buttons, sliders
// and backgrounds of up to three parts. LayoutText picks the tables for a number and passes them
// to ToXml, which writes the items in table order. No state is kept, so the tables are built again
// on each call. File names are plain text here, and nothing in this code checks that such a
// picture exists.
struct Slot {
    std::string slot;
    std::string file;
};

// The channels are written as decimal attributes without a range check, so a table has to keep
// them within 0 to 255 itself.
struct Color {
    int r, g, b;
};

// The tables fill this struct by position in braces, so the field order is part of their meaning.
// Swapping two of the integers, say w and x, would still compile and would quietly misplace every
// control.
struct Item {
    // Points at a string literal, which lives as long as the program. A pointer into a temporary
    // std::string would dangle by the time ToXml reads it.
    const char* type;
    // The only thing in the output that tells one item from another of the same type, since ToXml
    // writes no window name. A new item therefore needs an id that no other table of the same
    // layout uses.
    unsigned id;
    // Top left corner and extent, not the right and bottom edges. The close button of the main
    // view starts at 966 and is 28 wide, so it ends at 994, where the 6-pixel right border begins.
    int x, y, w, h;
    // May be empty, as it is for the "dummy" items that only reserve a rectangle; ToXml then
    // leaves out the image element altogether.
    std::vector<Slot> images;
    // Pairs of element name and colour, filled only for the combo box in Dialogs. The names are
    // literals, for the same reason of lifetime as the type.
    std::vector<std::pair<const char*, Color>> colors;
};

// Derives the file names of a button from one base: "button_close" gives button_close_normal.bmp,
// button_close_hover.bmp and button_close_press.bmp. Buttons whose states share a picture can't
// use this scheme and list their slots by hand, as the radio button in Dialogs does.
std::vector<Slot> Button(const char* base, bool shaped = true) {
    const std::string b = base;
    std::vector<Slot> parts = {{"normal", b + "_normal.bmp"}, {"hover", b + "_hover.bmp"}, {"press", b + "_press.bmp"}};
    // The mask reuses the normal picture, so the outline of the resting state stands for hover and
    // press too. The labelled dialog buttons pass false and get three slots instead of four.
    if (shaped) parts.push_back({"mask", b + "_normal.bmp"});
    return parts;
}

// Names one thumb picture for all four thumb states, so a slider's knob has the same picture at
// rest, under the mouse, pressed and disabled. To make the states differ, this function needs more
// file names and the picture list needs more thumbs.
std::vector<Slot> Slider(const char* thumb, const char* fill) {
    return {{"thumb_normal", thumb},
            {"thumb_hover", thumb},
            {"thumb_press", thumb},
            {"thumb_disable", thumb},
            {"blank", fill}};
}

// A null part is left out rather than written as an empty element. With one argument the result
// has just a "start" slot, which is how backgrounds made of a single picture are described.
std::vector<Slot> Three(const char* s, const char* m = nullptr, const char* e = nullptr) {
    std::vector<Slot> parts = {{"start", s}};
    if (m) parts.push_back({"middle", m});
    if (e) parts.push_back({"end", e});
    return parts;
}

// Main view: 1000 x 698; a 760 x 570 (4:3) picture area between a 6-pixel
// left border and a 228-pixel side column, a 32-pixel title bar and a
// 96-pixel control bar.
std::vector<Item> MainView() {
    // The three adjustment sliders use the same parts, so they are built once and copied into each
    // item. Their places follow the background 0x1000005c at 732, 632: picture 347 draws its
    // grooves 28 right and 5, 25 and 45 down, which gives x 760 and y 637, 657 and 677.
    const auto volume = Slider("slider_volume_thumb.bmp", "slider_volume.bmp");
    // Two items with equal rectangles are alternatives for one place and must be moved together:
    // play 0x10000052 and pause 0x10000057 at 308, 644, and the km/h and mph labels at 140, 666.
    // The round buttons are 40 wide with a 4-pixel gap, hence steps of 44 from 264 to 484 and
    // again from 544 to 676. The side column is two pieces whose heights, 240 and 330, add up to
    // the 570 of the picture area.
    return {
        {"dummy", 0x10000001, 0, 0, 1000, 698, {}, {}},
        {"dummy", 0x10000002, 6, 32, 760, 570, {}, {}},
        {"dummy", 0x10000003, 6, 32, 760, 570, {}, {}},
        {"static",
         0x10000010,
         0,
         0,
         1000,
         32,
         Three("static_main_bg_top_s.bmp", "static_main_bg_top_m.bmp", "static_main_bg_top_e.bmp"),
         {}},
        {"button", 0x10000011, 966, 4, 28, 24, Button("button_close"), {}},
        {"button", 0x10000012, 936, 4, 28, 24, Button("button_maximize"), {}},
        {"button", 0x10000013, 906, 4, 28, 24, Button("button_min"), {}},
        {"button", 0x10000014, 860, 4, 28, 24, Button("button_option"), {}},
        {"button", 0x10000015, 830, 4, 28, 24, Button("button_info"), {}},
        {"button", 0x10000016, 800, 4, 28, 24, Button("button_format"), {}},
        // The wordmark keeps to the band above the picture window, which
        // reaches 15 pixels above the picture (y 17 at the top of the area).
        {"button",
         0x10000017,
         10,
         1,
         150,
         16,
         {{"normal", "static_homepage_bg.bmp"},
          {"hover", "static_homepage_bg.bmp"},
          {"press", "static_homepage_bg.bmp"}},
         {}},
        {"static", 0x10000020, 0, 0, 6, 698, Three("static_main_bg_left.bmp"), {}},
        {"static", 0x10000030, 766, 32, 228, 240, Three("static_main_bg_center.bmp"), {}},
        {"static", 0x10000031, 766, 272, 228, 330, Three("static_main_bg_center2.bmp"), {}},
        {"static", 0x10000040, 994, 0, 6, 698, Three("static_main_bg_right.bmp"), {}},
        {"static",
         0x10000050,
         0,
         602,
         1000,
         96,
         Three("static_main_bg_bottom_s.bmp", "static_main_bg_bottom_m.bmp", "static_main_bg_bottom_e.bmp"),
         {}},
        {"slider", 0x1000005f, 14, 608, 800, 18, Slider("slider_playback_thumb.bmp", "slider_playback_bg.bmp"), {}},
        {"static", 0x1000006b, 818, 606, 168, 22, {}, {}},
        {"static", 0x10000060, 16, 640, 120, 48, Three("static_speed.bmp"), {}},
        {"static", 0x10000061, 140, 666, 48, 22, Three("kmh.bmp"), {}},
        {"static", 0x10000062, 140, 666, 48, 22, Three("mph.bmp"), {}},
        {"button", 0x10000051, 264, 644, 40, 40, Button("button_prev_file"), {}},
        {"button", 0x10000052, 308, 644, 40, 40, Button("button_play"), {}},
        {"button", 0x10000057, 308, 644, 40, 40, Button("button_pause"), {}},
        {"button", 0x10000053, 352, 644, 40, 40, Button("button_stop"), {}},
        {"button", 0x10000054, 396, 644, 40, 40, Button("button_next_frame"), {}},
        {"button", 0x10000055, 440, 644, 40, 40, Button("button_next_file"), {}},
        {"button", 0x10000056, 484, 644, 40, 40, Button("button_capture"), {}},
        {"button", 0x10000058, 544, 644, 40, 40, Button("button_map"), {}},
        {"button", 0x1000005a, 588, 644, 40, 40, Button("button_sensor"), {}},
        {"button", 0x10000069, 632, 644, 40, 40, Button("button_report"), {}},
        {"button", 0x1000006a, 676, 644, 40, 40, Button("button_zoommap"), {}},
        {"button", 0x1000005b, 470, 686, 60, 12, Button("button_playlist"), {}},
        {"static", 0x1000005c, 732, 632, 254, 64, Three("static_vol_speed_bg.bmp"), {}},
        {"button", 0x10000064, 736, 637, 18, 18, Button("button_volume_reset"), {}},
        {"button", 0x10000065, 736, 657, 18, 18, Button("button_speed_reset"), {}},
        {"button", 0x10000068, 736, 677, 18, 18, Button("button_brightness_reset"), {}},
        {"slider", 0x1000005d, 760, 637, 130, 16, volume, {}},
        {"slider", 0x1000005e, 760, 657, 130, 16, volume, {}},
        {"slider", 0x10000066, 760, 677, 130, 16, volume, {}},
        {"static", 0x10000063, 900, 654, 48, 22, Three("static_playback_speed_text.bmp"), {}},
    };
}

// Full-screen control panel: 720 x 96.
std::vector<Item> ControlPanel() {
    // Same picture files as the sliders of the main view, but the items have ids of their own
    // because both tables end up in one layout.
    const auto volume = Slider("slider_volume_thumb.bmp", "slider_volume.bmp");
    // Coordinates start at the panel's own corner. They have to agree with picture 366, which has
    // the grooves painted in: its long groove runs from 12 to 540, two pixels beyond either end of
    // the slider at 14 with width 524, and its short grooves lie at 534 and 35, 55 and 75, like
    // the three small sliders.
    return {
        {"static", 0x10000120, 0, 0, 720, 96, Three("static_playback_control_bg.bmp"), {}},
        {"slider", 0x1000012b, 14, 8, 524, 18, Slider("slider_playback_thumb.bmp", "slider_playback_bg.bmp"), {}},
        {"static", 0x10000136, 542, 6, 164, 22, {}, {}},
        {"static", 0x1000012c, 14, 40, 120, 48, Three("static_speed.bmp"), {}},
        {"static", 0x1000012d, 138, 66, 48, 22, Three("kmh.bmp"), {}},
        {"static", 0x1000012e, 138, 66, 48, 22, Three("mph.bmp"), {}},
        {"button", 0x10000121, 190, 44, 40, 40, Button("button_prev_file"), {}},
        {"button", 0x10000122, 234, 44, 40, 40, Button("button_play"), {}},
        {"button", 0x10000123, 234, 44, 40, 40, Button("button_pause"), {}},
        {"button", 0x10000124, 278, 44, 40, 40, Button("button_stop"), {}},
        {"button", 0x10000125, 322, 44, 40, 40, Button("button_next_frame"), {}},
        {"button", 0x10000126, 366, 44, 40, 40, Button("button_next_file"), {}},
        {"button", 0x10000127, 410, 44, 40, 40, Button("button_capture"), {}},
        {"button", 0x10000135, 454, 44, 40, 40, Button("button_report"), {}},
        {"button", 0x10000130, 510, 35, 18, 18, Button("button_volume_reset"), {}},
        {"button", 0x10000131, 510, 55, 18, 18, Button("button_speed_reset"), {}},
        {"button", 0x10000134, 510, 75, 18, 18, Button("button_brightness_reset"), {}},
        {"slider", 0x10000129, 534, 35, 130, 16, volume, {}},
        {"slider", 0x1000012a, 534, 55, 130, 16, volume, {}},
        {"slider", 0x10000132, 534, 75, 130, 16, volume, {}},
        {"static", 0x1000012f, 668, 52, 48, 22, Three("static_playback_speed_text.bmp"), {}},
    };
}

// Docked panels: 290 x 170 (G-sensor, map) and 420 x 170 (playlist), so that
// the three fill the main window's width side by side.
std::vector<Item> Panels() {
    // The map frame appears in two sizes, 290 x 170 and 800 x 600, with separate ids but the same
    // edge pictures. In both, the inner rectangle is what the frame leaves over: 290 - 6 - 6 = 278
    // by 170 - 26 - 6 = 138, and likewise 788 by 568. A change to the frame's thickness has to be
    // carried through both sets. In the playlist, the body of 146 and the bottom bar of 24 make up
    // the height of 170.
    return {
        {"static", 0x10000100, 0, 0, 290, 170, Three("static_sensor_dlg_bg.bmp"), {}},
        {"dummy", 0x10000101, 8, 26, 274, 112, {{"bg", "dummy_sensor_graph_bg.bmp"}}, {}},
        {"dummy", 0x10000102, 2, 2, 270, 108, {}, {}},
        {"dummy", 0x10000103, 36, 144, 58, 18, {}, {}},
        {"dummy", 0x10000104, 128, 144, 58, 18, {}, {}},
        {"dummy", 0x10000105, 220, 144, 58, 18, {}, {}},
        {"button", 0x10000106, 264, 3, 20, 18, Button("button_sensor_dlg_close"), {}},

        {"dummy", 0x10000110, 0, 0, 290, 170, {}, {}},
        {"dummy", 0x10000111, 6, 26, 278, 138, {}, {}},
        {"static",
         0x10000112,
         0,
         0,
         290,
         26,
         Three("static_map_dlg_bg_top_s.bmp", "static_map_dlg_bg_top_m.bmp", "static_map_dlg_bg_top_e.bmp"),
         {}},
        {"button", 0x10000113, 262, 3, 22, 20, Button("button_map_dlg_close"), {}},
        {"static", 0x10000114, 0, 26, 6, 138, Three("static_map_dlg_bg_left.bmp"), {}},
        {"static", 0x10000115, 284, 26, 6, 138, Three("static_map_dlg_bg_right.bmp"), {}},
        {"static",
         0x10000116,
         0,
         164,
         290,
         6,
         Three("static_map_dlg_bg_bottom_s.bmp", "static_map_dlg_bg_bottom_m.bmp", "static_map_dlg_bg_bottom_e.bmp"),
         {}},

        {"dummy", 0x10000117, 0, 0, 800, 600, {}, {}},
        {"dummy", 0x10000118, 6, 26, 788, 568, {}, {}},
        {"static",
         0x10000119,
         0,
         0,
         800,
         26,
         Three("static_map_dlg_bg_top_s.bmp", "static_map_dlg_bg_top_m.bmp", "static_map_dlg_bg_top_e.bmp"),
         {}},
        {"button", 0x1000011a, 772, 3, 22, 20, Button("button_map_dlg_close"), {}},
        {"static", 0x1000011b, 0, 26, 6, 568, Three("static_map_dlg_bg_left.bmp"), {}},
        {"static", 0x1000011c, 794, 26, 6, 568, Three("static_map_dlg_bg_right.bmp"), {}},
        {"static",
         0x1000011d,
         0,
         594,
         800,
         6,
         Three("static_map_dlg_bg_bottom_s.bmp", "static_map_dlg_bg_bottom_m.bmp", "static_map_dlg_bg_bottom_e.bmp"),
         {}},

        {"dummy", 0x10000140, 0, 0, 420, 170, {}, {}},
        {"list",
         0x10000141,
         6,
         24,
         408,
         120,
         {{"col_hdr_start", "list_col_hdr_start.bmp"},
          {"col_hdr_span", "list_col_hdr_span.bmp"},
          {"col_hdr_end", "list_col_hdr_end.bmp"},
          {"hor_scrollbar_left_arrow", "list_hor_scrollbar_left_arrow.bmp"},
          {"hor_scrollbar_right_arrow", "list_hor_scrollbar_right_arrow.bmp"},
          {"hor_scrollbar_thumb", "list_hor_scrollbar_thumb.bmp"},
          {"hor_scrollbar_span", "list_hor_scrollbar_span.bmp"},
          {"ver_scrollbar_top", "list_ver_scrollbar_top.bmp"},
          {"ver_scrollbar_bottom", "list_ver_scrollbar_bottom.bmp"},
          {"ver_scrollbar_up_arrow", "list_ver_scrollbar_up_arrow.bmp"},
          {"ver_scrollbar_down_arrow", "list_ver_scrollbar_down_arrow.bmp"},
          {"ver_scrollbar_span", "list_ver_scrollbar_span.bmp"},
          {"ver_scrollbar_thumb", "list_ver_scrollbar_thumb.bmp"}},
         {}},
        {"static", 0x10000142, 0, 0, 420, 146, Three("static_playlist_bg_m.bmp"), {}},
        {"static", 0x10000143, 0, 146, 420, 24, Three("static_playlist_bg_e.bmp"), {}},
        {"button", 0x10000144, 8, 148, 22, 20, Button("button_add"), {}},
        {"button", 0x10000145, 34, 148, 22, 20, Button("button_remove"), {}},
        {"button", 0x10000146, 390, 148, 22, 20, Button("button_map_dlg_close"), {}},
    };
}

// Information dialog and camera settings: both 520 wide, so that the close
// button 0x10000214 sits in the top right corner of either.
std::vector<Item> Dialogs() {
    // Only one item here takes the slider's pictures, 0x10000240. The second slider place of the
    // settings, 0x10000235, is a bare rectangle without pictures.
    const auto opt = Slider("slider_option_slider_thumb.bmp", "slider_option_slider_bg.bmp");
    // There is no hover picture, so the normal one fills that slot. The mask is listed by hand
    // because Button, which would add it, also expects a file for each state.
    const std::vector<Slot> radio = {{"normal", "button_option_radio_normal.bmp"},
                                     {"hover", "button_option_radio_normal.bmp"},
                                     {"press", "button_option_radio_press.bmp"},
                                     {"mask", "button_option_radio_normal.bmp"}};
    // In the settings the first items of a kind carry the pictures, while dummies 0x10000231 to
    // 0x10000237 give the places of the controls row by row; 0x10000231 to 0x10000233 repeat the
    // rectangles of 0x10000240 to 0x10000242. The labels and grooves are painted into picture 498,
    // so moving a row here means moving it there as well. In the card dialog, 0x10000401 and
    // 0x10000402 are alternatives for one line of text, and 0x10000404 equals the rectangle of the
    // combo box.
    return {
        {"static", 0x10000202, 0, 0, 520, 200, Three("static_infomation_dlg_bg.bmp"), {}},
        {"static", 0x10000201, 0, 0, 520, 36, Three("static_infomation_dlg_title.bmp"), {}},
        {"button",
         0x10000214,
         488,
         6,
         24,
         24,
         {{"normal", "button_opt_close_normal.bmp"},
          {"hover", "button_opt_close_normal.bmp"},
          {"press", "button_opt_close_press.bmp"}},
         {}},

        {"static", 0x10000210, 0, 0, 520, 420, Three("static_option_dlg_bg.bmp"), {}},
        {"slider", 0x10000240, 200, 60, 160, 20, opt, {}},
        {"static", 0x10000241, 372, 58, 84, 24, Three("static_option_static.bmp"), {}},
        {"button", 0x10000242, 200, 102, 20, 20, radio, {}},
        {"dummy", 0x10000231, 200, 60, 160, 20, {}, {}},
        {"dummy", 0x10000232, 372, 58, 84, 24, {}, {}},
        {"dummy", 0x10000233, 200, 102, 20, 20, {}, {}},
        {"dummy", 0x10000234, 200, 142, 20, 20, {}, {}},
        {"dummy", 0x10000235, 200, 180, 160, 20, {}, {}},
        {"dummy", 0x10000236, 372, 178, 84, 24, {}, {}},
        {"dummy", 0x10000237, 200, 222, 20, 20, {}, {}},
        {"button",
         0x10000222,
         24,
         262,
         20,
         20,
         {{"normal", "button_option_check_normal.bmp"},
          {"hover", "button_option_check_normal.bmp"},
          {"press", "button_option_check_press.bmp"}},
         {}},
        {"dummy", 0x10000219, 24, 292, 150, 24, {}, {}},
        {"dummy", 0x10000220, 180, 292, 180, 24, {}, {}},
        {"button", 0x10000211, 24, 360, 110, 34, Button("button_opt_reset", false), {}},
        {"button", 0x10000212, 266, 360, 110, 34, Button("button_opt_save", false), {}},
        {"button", 0x10000213, 386, 360, 110, 34, Button("button_opt_cancel", false), {}},

        {"dummy", 0x10000400, 0, 0, 400, 200, {}, {}},
        {"static", 0x10000403, 0, 0, 400, 200, Three("static_usblist_dlg_bg.bmp"), {}},
        {"static", 0x10000401, 20, 46, 360, 30, Three("static_usblist_dlg_title.bmp"), {}},
        {"static", 0x10000402, 20, 46, 360, 30, Three("static_usblist_dlg_format.bmp"), {}},
        {"dummy", 0x10000404, 40, 88, 320, 28, {}, {}},
        {"combobox",
         0x10000215,
         40,
         88,
         320,
         28,
         {{"combo_left", "combobox_combo_left.bmp"},
          {"combo_center", "combobox_combo_center.bmp"},
          {"combo_right", "combobox_combo_right.bmp"},
          {"list_top", "combobox_list_top.bmp"},
          {"list_left", "combobox_list_left.bmp"},
          {"list_right", "combobox_list_right.bmp"},
          {"list_bottom", "combobox_list_bottom.bmp"}},
         {{"highlight_bg", {24, 128, 176}},
          {"highlight_fg", {255, 255, 255}},
          {"normal_bg", {16, 18, 22}},
          {"normal_fg", {216, 221, 228}}}},
        {"dummy", 0x10000405, 74, 150, 96, 32, {}, {}},
        {"dummy", 0x10000406, 230, 150, 96, 32, {}, {}},
    };
}

// Viewing password: 400 x 260 with a 40-pixel title; the face below it is
// the origin of the labels and buttons.
std::vector<Item> Password() {
    // The three title pictures 0x10000302 to 0x10000304 share one rectangle as alternatives. The
    // 440-wide item 0x10000203 fits the 520-wide information dialog, with 40 left on either side,
    // yet its entry is in this table and so appears in layout 297 only.
    return {
        {"dummy", 0x10000300, 0, 0, 400, 260, {}, {}},
        {"static", 0x10000301, 0, 40, 400, 220, Three("static_password_dlg_bg.bmp"), {}},
        {"static", 0x10000302, 0, 0, 400, 40, Three("static_password_dlg_title1.bmp"), {}},
        {"static", 0x10000303, 0, 0, 400, 40, Three("static_password_dlg_title2.bmp"), {}},
        {"static", 0x10000304, 0, 0, 400, 40, Three("static_password_dlg_title3.bmp"), {}},
        {"static", 0x10000305, 0, 248, 400, 12, Three("static_password_dlg_bottom.bmp"), {}},
        {"static", 0x10000308, 20, 50, 360, 56, Three("static_password_dlg_explain.bmp"), {}},
        {"static", 0x10000203, 40, 100, 440, 32, Three("static_info_dlg_version.bmp"), {}},
        {"button", 0x10000309, 74, 200, 96, 32, Button("button_ok", false), {}},
        {"button", 0x1000030a, 240, 200, 96, 32, Button("button_cancel", false), {}},
        {"button", 0x1000030b, 280, 150, 96, 32, Button("button_change", false), {}},
    };
}

// Lower-case hexadecimal without a 0x prefix, padded on the left to eight digits: 0x1000005f
// becomes 1000005f, and a small id such as 0x5f would become 0000005f.
QString Hex(unsigned id) { return QString::number(id, 16).rightJustified(8, QLatin1Char('0')); }

// Flattens the groups into one list of items, so the division into tables leaves no trace in the
// text and only their order survives. Strings go in without XML escaping: types and file names
// must be free of & and <, and slot and colour names must be valid element names.
QString ToXml(const std::vector<std::vector<Item>>& groups) {
    QStringList lines;
    lines << QStringLiteral("<component>");
    for (const auto& group : groups) {
        for (const Item& item : group) {
            lines << QStringLiteral("  <item>");
            lines << QStringLiteral("    <type>%1</type>").arg(QLatin1String(item.type));
            lines << QStringLiteral("    <id>%1</id>").arg(Hex(item.id));
            // Chained arg calls fill the lowest marker left each time. That works here because a
            // number can't bring a new % marker into the text.
            lines << QStringLiteral("    <location><x>%1</x><y>%2</y></location>").arg(item.x).arg(item.y);
            lines << QStringLiteral("    <size><width>%1</width><height>%2</height></size>").arg(item.w).arg(item.h);
            if (!item.images.empty()) {
                lines << QStringLiteral("    <image>");
                // The two-string form of arg replaces in a single pass, so %1 is filled in both
                // the opening and the closing tag, and a % inside a file name would not be taken
                // for a marker.
                for (const Slot& s : item.images)
                    lines << QStringLiteral("      <%1>%2</%1>")
                                 .arg(QString::fromStdString(s.slot), QString::fromStdString(s.file));
                lines << QStringLiteral("    </image>");
            }
            // Colours get an element of their own beside the pictures, written only when there are
            // some.
            if (!item.colors.empty()) {
                lines << QStringLiteral("    <color>");
                // Unlike a picture slot, a colour is an empty element with attributes, for example
                // highlight_bg with r 24, g 128 and b 176.
                for (const auto& [name, c] : item.colors)
                    lines << QStringLiteral("      <%1 r=\"%2\" g=\"%3\" b=\"%4\"/>")
                                 .arg(QLatin1String(name))
                                 .arg(c.r)
                                 .arg(c.g)
                                 .arg(c.b);
                lines << QStringLiteral("    </color>");
            }
            lines << QStringLiteral("  </item>");
        }
    }
    lines << QStringLiteral("</component>");
    // join puts line breaks only between lines, so the last one is added by hand.
    return lines.join(QLatin1Char('\n')) + QLatin1Char('\n');
}

}  // namespace

// Any number other than 297 gives the layout of the main windows, so a wrong number yields a
// complete but unsuitable layout instead of an error or an empty string.
QString LayoutText(int number) {
    if (number == 297) return ToXml({Password()});
    // The four tables share one component element, which is why their ids must not overlap.
    return ToXml({MainView(), ControlPanel(), Panels(), Dialogs()});
}

}  // namespace lkv::skinpaint
