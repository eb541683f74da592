// SPDX-License-Identifier: GPL-3.0-or-later
// The gallery over the resource module's own skin: every skin id it shows
// exists in the layouts, and the controls draw the module's pictures.

#include <QTemporaryDir>

#include <gtest/gtest.h>

#include "platform/resmodule/ResourceModule.h"
#include "skin/controls/CButtonEx.h"
#include "app/gallery/GallerySkinIds.h"
#include "app/gallery/GalleryWindow.h"
#include "skin/adapter/StoreSkinSource.h"
#include "skin/store/ResStorage.h"
#include "tests/controls/GuiTestSupport.h"
#include "tests/support/ModuleSkin.h"

namespace lkv::gallery {
namespace {

// SetUp builds the skin anew before each test and keeps a plain pointer to its source. The pointer
// owns nothing, so it must not be used after `skin` is reset.
class GalleryStoreTest : public test::WithApp, public ::testing::Test {
  protected:
    void SetUp() override {
        skin = std::make_unique<test::ModuleSkin>(kLangEnglish);
        source = &skin->source();
    }

    std::unique_ptr<test::ModuleSkin> skin;  // English: no JAPAN.DAT, an en_US locale
    const SkinSource* source = nullptr;
};

TEST_F(GalleryStoreTest, EveryGalleryIdHasARectangleAndPictures) {
    struct Item {
        SkinId id;
        std::size_t pictureCount;
    };
    // Each count is the exact number of pictures the id must deliver. A longer or shorter list
    // fails, because the controls pick their pictures by index.
    std::vector<Item> items = {{kMainTitleBar, 3}, {kVolumeSlider, 5}, {kPositionSlider, 5},
                               {kSensorPanel, 3},  {kSensorGraph, 1},  {kPlaylistList, 13},
                               {kPlaylistBar, 3},  {kPlaylistSide, 3}, {kCardCombo, 7}};
    // Button ids are consecutive from kButtonsFirst, and every one of them needs five pictures.
    for (int i = 0; i < kButtonCount; ++i) items.push_back({kButtonsFirst + i, 5});
    for (const Item& item : items) {
        EXPECT_FALSE(source->GetRect(item.id, {}).isEmpty()) << std::hex << item.id;
        const auto pictures = source->GetImages(item.id);
        // This has to be an ASSERT: it leaves the test before pictures[0] is read from a list that
        // may be empty.
        ASSERT_EQ(pictures.size(), item.pictureCount) << std::hex << item.id;
        EXPECT_FALSE(pictures[0].isNull()) << std::hex << item.id;
    }
    EXPECT_TRUE(source->GetImages(0x1000ffff).empty());
    // Rectangles follow the store's origin arithmetic.
    const Rect whole = source->GetRect(kPlaylistBar, {});
    // Only the origin's left and top count, and both are taken off opposite edges alike, so the
    // size stays. A left edge of 100 becomes 90 and a right edge of 150 becomes 140.
    EXPECT_EQ(source->GetRect(kPlaylistBar, {10, 20, 0, 0}),
              (Rect{whole.left - 10, whole.top - 20, whole.right - 10, whole.bottom - 20}));
}

TEST_F(GalleryStoreTest, ControlsDrawTheModulesPictures) {
    GalleryWindow window(*source);
    window.show();
    QCoreApplication::processEvents();
    const QImage shot = window.Screenshot();
    const auto play = source->GetImages(kButtonsFirst + 1);
    int checked = 0;
    for (CButtonEx* b : window.findChildren<CButtonEx*>()) {
        const int state = b->CurrentState();
        // States count from 1 and pictures from 0, hence the subtraction.
        const SkinPicture& picture = play[state - 1];
        if (state != CButtonEx::kHover || picture.isNull()) continue;
        // A pixel the key leaves alone shows the picture itself.
        const QPoint centre(picture.width() / 2, picture.height() / 2);
        ASSERT_NE(picture.opaque().pixel(centre), kMagentaKey);
        EXPECT_EQ(shot.pixel(b->mapTo(&window, centre)), picture.opaque().pixel(centre));
        ++checked;
    }
    // Buttons in other states are skipped above, so without this count the test would also pass if
    // no button were compared at all.
    EXPECT_EQ(checked, 1);
}

}  // namespace
}  // namespace lkv::gallery
