// SPDX-License-Identifier: GPL-3.0-or-later
#include <gtest/gtest.h>

#include <set>

#include "skin/controls/CButtonEx.h"
#include "skin/controls/CSkinComboBox.h"
#include "skin/controls/CSkinListCtrl.h"
#include "skin/controls/CSliderCtrlEx.h"
#include "app/gallery/FixtureSkin.h"
#include "app/gallery/GallerySkinIds.h"
#include "app/gallery/GalleryWindow.h"
#include "tests/controls/GuiTestSupport.h"

namespace lkv::gallery {
namespace {

// The member order matters: `window` holds on to `skin`, so it is built after it and destroyed
// before it. SetUp takes one screenshot that the tests then probe instead of rendering again.
class GalleryTest : public test::WithApp, public ::testing::Test {
  protected:
    void SetUp() override {
        window.show();
        // The list has to be open and the pending events handled before the screenshot, or the
        // popup's pixels would be missing from it.
        window.OpenComboList();
        QCoreApplication::processEvents();
        shot = window.Screenshot();
    }
    QRgb At(QWidget* w, QPoint p) const { return shot.pixel(w->mapTo(&window, p)); }

    FixtureSkin skin;
    GalleryWindow window{skin};
    QImage shot;
};

TEST_F(GalleryTest, ButtonsShowEveryStateWithTheSkinsPictures) {
    const auto buttons = window.findChildren<CButtonEx*>();
    ASSERT_EQ(buttons.size(), kButtonCount + 6);
    std::set<int> states;
    const auto play = skin.GetImages(kButtonsFirst + 1);
    for (CButtonEx* b : buttons) {
        states.insert(b->CurrentState());
        const QPoint probe(18, 8);
        const int state = b->CurrentState();
        // Buttons in the normal state are left out of the comparison with this one id's pictures.
        // The others must show picture state - 1, so state 3 is compared with play[2].
        if (state != CButtonEx::kNormal) {
            EXPECT_EQ(At(b, probe), play[state - 1].opaque().pixel(probe)) << state;
        }
    }
    // The set drops repeated states, so this asks that each of the four occurs at least once and
    // that no other does.
    EXPECT_EQ(states, (std::set<int>{1, 2, 3, 4}));
}

TEST_F(GalleryTest, SlidersListAndComboAreDrawnFromTheSkin) {
    const auto sliders = window.findChildren<CSliderCtrlEx*>();
    ASSERT_EQ(sliders.size(), 6);
    const auto sliderImages = skin.GetImages(kPositionSlider);
    CSliderCtrlEx* full = sliders[2];
    // The slider is picked by its place among the children. Checking the position first shows that
    // it is the full one, whose fill reaches x 20.
    ASSERT_EQ(full->GetPos(), 100);
    EXPECT_EQ(At(full, {20, 8}), sliderImages[4].opaque().pixel(0, 8));  // the fill

    const auto lists = window.findChildren<CSkinListCtrl*>();
    ASSERT_EQ(lists.size(), 1);
    CSkinListCtrl* list = lists[0];
    const QRect selected = list->visualItemRect(list->topLevelItem(5));
    EXPECT_EQ(At(list->viewport(), {selected.left() + 230, selected.center().y()}), kSelectedBackground.rgb());
    const QRect playing = list->visualItemRect(list->topLevelItem(2));
    EXPECT_EQ(At(list->viewport(), {playing.left() + 230, playing.center().y()}), kPlayingBackground.rgb());

    const auto combos = window.findChildren<CSkinComboBox*>();
    ASSERT_EQ(combos.size(), 2);
    CSkinComboBox* open = combos[1];
    ASSERT_TRUE(open->dropDown()->isVisible());
    QWidget* viewport = open->dropDown()->viewport();
    const QRect lit = open->dropDown()->visualRect(open->model()->index(2, 0));
    // The popup is a window of its own, so mapping to the main window would not do. The point is
    // taken relative to the popup and then moved by the combo's lower left corner, where the
    // screenshot shows the list.
    const QPoint inPopup = viewport->mapTo(viewport->window(), QPoint(lit.right() - 10, lit.center().y()));
    EXPECT_EQ(shot.pixel(open->mapTo(&window, QPoint(0, open->height())) + inPopup), open->highlightBackground.rgb());
    EXPECT_EQ(At(open, {2, 12}), skin.GetImages(kCardCombo)[0].opaque().pixel(2, 12));
}

}  // namespace
}  // namespace lkv::gallery
