// SPDX-License-Identifier: GPL-3.0-or-later
// The rectangles the layout tests use are the ones the resource module's
// skin layout really holds, read the way the view reads them.

#include <QLocale>
#include <QTemporaryDir>

#include <gtest/gtest.h>

#include "app/view/layout/MainLayout.h"
#include "skin/store/ResStorage.h"
#include "tests/app/ShippedSkin.h"

namespace lkv::view {
namespace {

// Reads the layout twice through ReadMainSkinRects, once from the real resource module and once
// from the test table, and compares the two field by field and control by control. The module has
// to be open, a language selected and the layout loaded before rectangles are asked for. A last
// step lays the window out at its own size and checks the picture's place.
TEST(ShippedSkinStore, MainLayoutRectanglesMatchTheTestTable) {
    std::string error;
    auto module = ResourceModule::Open(LKV_RESOURCE_MODULE, &error);
    ASSERT_TRUE(module) << error;
    // The store is given a pointer to the module, so the module is declared first and outlives it.
    ResStorage store(&*module);
    QTemporaryDir noMarker;  // no JAPAN.DAT: the locale decides
    ASSERT_TRUE(store.SelectLanguage(noMarker.path().toStdString(), QLocale(QStringLiteral("en_US"))));
    ASSERT_TRUE(store.LoadLayout(kLayoutSecond));

    // The store wants the parent's rectangle where the reader passes the parent's id, so the id is
    // looked up first; id 0 becomes a default Rect.
    const MainSkinRects fromStore = ReadMainSkinRects(
        [&](SkinId id, SkinId parent) { return store.GetRect(id, parent ? store.GetRect(parent) : Rect()); });
    const MainSkinRects table = test::ShippedSkin();
    const std::pair<const char*, Rect MainSkinRects::*> fields[] = {
        {"main window", &MainSkinRects::mainWindow},
        {"video area", &MainSkinRects::videoArea},
        {"backdrop area", &MainSkinRects::backdropArea},
        {"title bar", &MainSkinRects::titleBar},
        {"left border", &MainSkinRects::leftBorder},
        {"right border upper", &MainSkinRects::rightBorderUpper},
        {"right border lower", &MainSkinRects::rightBorderLower},
        {"right edge strip", &MainSkinRects::rightEdgeStrip},
        {"control bar", &MainSkinRects::controlBar},
        {"sensor panel", &MainSkinRects::sensorPanel},
        {"map panel", &MainSkinRects::mapPanel},
        {"playlist panel", &MainSkinRects::playlistPanel},
        {"control panel", &MainSkinRects::controlPanel},
    };
    for (const auto& [name, field] : fields) {
        // Two empty rectangles would compare equal, so an id missing on both sides has to be
        // caught separately.
        EXPECT_FALSE((fromStore.*field).isEmpty()) << name;
        EXPECT_EQ(fromStore.*field, table.*field) << name;
    }
    for (const ControlRule& rule : kControlRules) {
        EXPECT_FALSE(fromStore[rule.control].isEmpty()) << std::hex << rule.skinId;
        EXPECT_EQ(fromStore[rule.control], table[rule.control]) << std::hex << rule.skinId;
    }
    const auto layout = Relayout(fromStore, SizeOf(fromStore.mainWindow), SizeOf(fromStore.mainWindow), false);
    ASSERT_TRUE(layout);
    // A 4:3 picture whose bottom is 17 + 585 = 602, the row where the table's 0x10000050 begins.
    EXPECT_EQ(layout->pictureWindow, RectAt({6, 17}, {780, 585}));
}

}  // namespace
}  // namespace lkv::view
