// SPDX-License-Identifier: GPL-3.0-or-later
#include <QHeaderView>
#include <QScrollBar>
#include <QTest>
#include <QWheelEvent>

#include <gtest/gtest.h>

#include <functional>

#include "platform/messages/MainViewHandle.h"
#include "skin/controls/CSkinComboBox.h"
#include "skin/controls/CSkinHeaderCtrl.h"
#include "skin/controls/CSkinHorizontalScrollbar.h"
#include "skin/controls/CSkinListCtrl.h"
#include "skin/controls/CSkinVerticleScrollbar.h"
#include "tests/controls/GuiTestSupport.h"

namespace lkv {
namespace {

using test::Grab;
using test::Press;
using test::Release;
using test::Solid;

// The six numbers are length, cap, arrow, arrow, cap and thumb. The thumb's travel is 200 - 5 - 15
// - 15 - 5 - 20 = 140, from 20 to 160. Position 35 of 70 gives 20 + 70 = 90, and PositionFor turns
// that back into 35. A limit of 0 gives 0 instead of a division by zero.
TEST(BarGeometryTest, VerticalExample) {
    // Height 200, caps of 5, arrows of 15, thumb of 20.
    const BarGeometry g{200, 5, 15, 15, 5, 20};
    EXPECT_EQ(g.TrackLength(), 140);
    EXPECT_EQ(g.ThumbFor(35, 70), 90);
    EXPECT_EQ(g.ThumbFor(0, 70), 20);
    EXPECT_EQ(g.ThumbFor(70, 70), 160);
    EXPECT_EQ(g.Clamp(500), 160);
    EXPECT_EQ(g.Clamp(-4), 20);
    EXPECT_EQ(g.PositionFor(90, 70), 35);
    EXPECT_EQ(g.Ratio(0), 0.0);
    EXPECT_EQ(g.PositionFor(90, 0), 0);
}

// Puts a list of 60 rows with pictures on a panel. `view` is declared before `panel`, so the list,
// a child of the panel, is destroyed while the view it was given still exists.
class ListTest : public test::WithApp, public ::testing::Test {
  protected:
    static constexpr int kRows = 60;

    void SetUp() override {
        panel.resize(400, 300);
        list = new CSkinListCtrl(&panel);
        list->setColumnCount(2);
        list->setHeaderLabels({QStringLiteral("File"), QStringLiteral("Kind")});
        list->header()->resizeSection(0, 150);
        list->header()->resizeSection(1, 80);
        for (int i = 0; i < kRows; ++i)
            new QTreeWidgetItem(list,
                                {QStringLiteral("20260101_%1.mp4").arg(i, 6, 10, QChar('0')), QStringLiteral("fn")});
        list->setGeometry(10, 10, 300, 220);
        // The callback reads `playing` each time it is asked, so a test changes the playing row by
        // setting the member. -1 means no row.
        list->SetSkin(&view, [this] { return playing; });
        // Slots: header start, span, end; h-bar left, right, thumb, span;
        // v-bar top, bottom, up, down, span, thumb.
        const std::vector<SkinPicture> images = {
            Solid(4, 18, 0xFF505050),  Solid(8, 18, 0xFF606060),  Solid(2, 18, 0xFF707070),  Solid(12, 12, 0xFF800000),
            Solid(12, 12, 0xFF008000), Solid(20, 12, 0xFF000080), Solid(8, 12, 0xFF404000),  Solid(12, 5, 0xFF111111),
            Solid(12, 5, 0xFF222222),  Solid(12, 15, 0xFF333333), Solid(12, 15, 0xFF444444), Solid(12, 8, 0xFF555555),
            Solid(12, 20, 0xFF666666)};
        // The list picks pictures by slot number, so their order is fixed. Every slot has its own
        // colour, which lets a single pixel tell which picture was drawn. The sizes matter too:
        // the 12 pixel bars and the 20 pixel thumb return in the expected positions.
        list->SetImages(images);
        SetMainViewHandle(&view);
        panel.show();
        QCoreApplication::processEvents();
    }
    void TearDown() override { SetMainViewHandle(nullptr); }

    // Reads the row's background 60 pixels into the second column, since the first is 150 wide,
    // where no text gets in the way. The viewport is rendered anew on each call, so the row must
    // be in view.
    QRgb RowPixel(int row) {
        const QRect r = list->visualItemRect(list->topLevelItem(row));
        return Grab(list->viewport()).pixel(r.left() + 150 + 60, r.center().y());  // right of "fn"
    }

    test::MessageRecorder view;
    QWidget panel;
    CSkinListCtrl* list = nullptr;
    int playing = -1;
};

TEST_F(ListTest, LayoutPlacesTheBarsBesideTheShrunkList) {
    // The list gives up 12 pixels on each side for the bars: 300 - 12 = 288 and 220 - 12 = 208.
    // The vertical bar then starts at 10 + 288 = 298 and the horizontal one at 10 + 208 = 218.
    EXPECT_EQ(list->geometry(), QRect(10, 10, 288, 208));
    EXPECT_EQ(list->verticalBar()->geometry(), QRect(298, 10, 12, 220));
    EXPECT_EQ(list->horizontalBar()->geometry(), QRect(10, 218, 289, 12));
    // The bars lie beside the list and are not hidden by Qt along with it, so the list has to pass
    // its own hiding and showing on to them.
    list->hide();
    EXPECT_TRUE(list->verticalBar()->isHidden());
    EXPECT_TRUE(list->horizontalBar()->isHidden());
    list->show();
    EXPECT_FALSE(list->verticalBar()->isHidden());
}

TEST_F(ListTest, RowsShowSelectedPlayingAndPlainColours) {
    playing = 2;
    list->topLevelItem(1)->setSelected(true);
    list->viewport()->update();
    EXPECT_EQ(RowPixel(1), kSelectedBackground.rgb());
    EXPECT_EQ(RowPixel(2), kPlayingBackground.rgb());
    EXPECT_EQ(RowPixel(3), kListBackground.rgb());
    // The playing row shows the selection colours while it is selected.
    list->topLevelItem(2)->setSelected(true);
    EXPECT_EQ(RowPixel(2), kSelectedBackground.rgb());
    // Text of the playing row is black.
    list->topLevelItem(2)->setSelected(false);
    const QRect r = list->visualItemRect(list->topLevelItem(2));
    const QImage shot = Grab(list->viewport());
    bool black = false;
    // Searches the first 140 pixels, within the name column, for a pixel with little red and blue.
    // One is enough, and the outer loop then ends.
    for (int x = r.left(); x < r.left() + 140 && !black; ++x)
        for (int y = r.top(); y <= r.bottom(); ++y)
            if (qRed(shot.pixel(x, y)) < 40 && qBlue(shot.pixel(x, y)) < 40) black = true;
    EXPECT_TRUE(black);
}

TEST_F(ListTest, CtrlASelectsEveryRow) {
    list->setFocus();
    QTest::keyClick(list, Qt::Key_A, Qt::ControlModifier);
    EXPECT_EQ(list->selectedItems().size(), kRows);
}

// A right press asks for the filter menu and a left press for sorting. Both requests are posted,
// so nothing arrives until events are pumped.
TEST_F(ListTest, HeaderPressesPostFilterAndSortRequests) {
    CSkinHeaderCtrl* header = list->skinHeader();
    Press(header->viewport(), {30, 6}, Qt::RightButton);
    Release(header->viewport(), {30, 6}, Qt::RightButton);
    Press(header->viewport(), {40, 7});
    Release(header->viewport(), {40, 7});
    EXPECT_TRUE(view.messages.empty());  // posted, not sent
    test::PumpUntil([&] { return view.messages.size() == 2; });
    const auto filter = view.Of(msg::WM_VIEW_FILTER_MENU);
    ASSERT_EQ(filter.size(), 1u);
    const QPoint global = header->viewport()->mapToGlobal(QPoint(30, 6));
    // The filter request carries a screen position, x in the low word and y in the high word. The
    // sort request below carries the position within the header instead, here 40 and 7.
    EXPECT_EQ(LoWord(filter[0].lParam), global.x());
    EXPECT_EQ(HiWord(filter[0].lParam), global.y());
    const auto sort = view.Of(msg::WM_VIEW_SORT_LIST);
    ASSERT_EQ(sort.size(), 1u);
    EXPECT_EQ(SignedLoWord(sort[0].lParam), 40);
    EXPECT_EQ(SignedHiWord(sort[0].lParam), 7);
}

TEST_F(ListTest, ColumnDividersCannotBeDragged) {
    CSkinHeaderCtrl* header = list->skinHeader();
    QWidget* vp = header->viewport();
    // Column 0 is 150 wide, so x 150 is on the divider, where an ordinary header would start a
    // resize. After a drag of 40 pixels the width must still be 150 and the column order
    // unchanged.
    QTest::mousePress(vp, Qt::LeftButton, {}, QPoint(150, 8));
    QTest::mouseMove(vp, QPoint(190, 8));
    QTest::mouseRelease(vp, Qt::LeftButton, {}, QPoint(190, 8));
    EXPECT_EQ(header->sectionSize(0), 150);
    EXPECT_EQ(header->visualIndex(1), 1);
    EXPECT_EQ(header->sectionResizeMode(0), QHeaderView::Fixed);
    EXPECT_FALSE(header->sectionsMovable());
}

TEST_F(ListTest, HeaderIsDrawnFromItsPictures) {
    const QImage shot = Grab(list->skinHeader()->viewport());
    EXPECT_EQ(shot.pixel(1, 10), 0xFF505050u);    // start of column 0
    EXPECT_EQ(shot.pixel(148, 10), 0xFF707070u);  // end picture at its right edge
    EXPECT_EQ(shot.pixel(149, 10), 0xFF505050u);  // next start, one pixel left: the separator
    // The start picture is 4 pixels wide and would reach from 149 to 152. The span's colour at 152
    // shows that the span is drawn over its end.
    EXPECT_EQ(shot.pixel(152, 10), 0xFF606060u);  // then the span at left + 1
    // The two columns end at 150 + 80 = 230, so 260 is in the empty rest of the header.
    EXPECT_EQ(shot.pixel(260, 10), 0xFF606060u);  // span beyond the last column
}

// The wheel scrolls whole rows and leaves the focused row and the selection
// alone: a Delete after it removes what the user picked.
TEST_F(ListTest, WheelScrollsWithoutMovingTheFocusedRowOrTheSelection) {
    // Making a row current selects it as well, which the next line confirms. The wheel must leave
    // both as they are.
    list->setCurrentItem(list->topLevelItem(5));
    ASSERT_EQ(list->selectedItems().size(), 1);
    const int row = list->RowHeight();
    ASSERT_GT(row, 0);
    // A vertical angle of -120 is one wheel notch towards the user, which scrolls down. The event
    // goes to the viewport, where a real one would arrive.
    QWheelEvent towardsUser(QPointF(50, 50), list->viewport()->mapToGlobal(QPointF(50, 50)), QPoint(), QPoint(0, -120),
                            Qt::NoButton, Qt::NoModifier, Qt::NoScrollPhase, false);
    QApplication::sendEvent(list->viewport(), &towardsUser);
    EXPECT_EQ(list->indexOfTopLevelItem(list->currentItem()), 5);
    ASSERT_EQ(list->selectedItems().size(), 1);
    EXPECT_EQ(list->selectedItems().front(), list->topLevelItem(5));
    const int scrolled = list->VerticalPos();
    EXPECT_GT(scrolled, 0) << "a notch scrolls";
    // The row found at y 0 must also begin there. A row cut off at the top would have a negative
    // top.
    EXPECT_EQ(list->visualRect(list->indexAt(QPoint(5, 0))).top(), 0) << "by whole rows";
    QWheelEvent away(QPointF(50, 50), list->viewport()->mapToGlobal(QPointF(50, 50)), QPoint(), QPoint(0, 120),
                     Qt::NoButton, Qt::NoModifier, Qt::NoScrollPhase, false);
    QApplication::sendEvent(list->viewport(), &away);
    EXPECT_EQ(list->VerticalPos(), 0);
    EXPECT_EQ(list->indexOfTopLevelItem(list->currentItem()), 5);
    EXPECT_EQ(list->selectedItems().front(), list->topLevelItem(5));
}

TEST_F(ListTest, VerticalThumbFollowsTheScrollPosition) {
    CSkinVerticleScrollbar* bar = list->verticalBar();
    const int limit = list->VerticalLimit();
    ASSERT_GT(limit, 10);
    const BarGeometry g = bar->Geometry();
    EXPECT_EQ(g.length, 220);
    // The thumb's highest place is below the cap and the arrow, 5 + 15 = 20. Its lowest, at the
    // limit, is 180, so it travels 160 pixels.
    EXPECT_EQ(bar->thumbTop(), 20);
    list->SetVerticalPos(limit);
    EXPECT_EQ(bar->thumbTop(), 220 - 5 - 15 - 20);
    list->SetVerticalPos(limit / 2);
    // The order of the calculation matters: the ratio is a double, and only the final product is
    // cut to an int. With a limit of 45, position 22 gives 160 / 45 * 22 = 78.2, so the thumb is
    // at 98.
    EXPECT_EQ(bar->thumbTop(), 20 + static_cast<int>(static_cast<double>(g.TrackLength()) / limit * (limit / 2)));
    // Without a scroll range no thumb is drawn.
    EXPECT_EQ(Grab(bar).pixel(5, bar->thumbTop() + 5), 0xFF666666u);
    list->clear();
    EXPECT_NE(Grab(bar).pixel(5, 50), 0xFF666666u);
}

TEST_F(ListTest, HeldArrowWaitsThenRepeatsAndAShortClickScrollsOneLine) {
    CSkinVerticleScrollbar* bar = list->verticalBar();
    // The lower arrow covers rows 200 to 214, above the 5 pixel cap, so 208 is in its middle.
    const QPoint down(5, 220 - 5 - 7);
    Press(bar, down);
    // The press only starts the 250 ms delay and scrolls nothing yet. When the delay ends, the 50
    // ms repeat timer takes over and the delay timer stops.
    EXPECT_EQ(bar->timers().Interval(kBarDelayTimer), 250);
    EXPECT_FALSE(bar->timers().IsActive(kBarRepeatTimer));
    EXPECT_EQ(list->VerticalPos(), 0);
    ASSERT_TRUE(test::PumpUntil([&] { return list->VerticalPos() >= 3; }, 3000));
    EXPECT_FALSE(bar->timers().IsActive(kBarDelayTimer));
    EXPECT_EQ(bar->timers().Interval(kBarRepeatTimer), 50);
    Release(bar, down);  // the release adds one more line
    const int afterRelease = list->VerticalPos();
    EXPECT_FALSE(bar->timers().IsActive(kBarRepeatTimer));
    // Over two repeat intervals: no further line.
    EXPECT_FALSE(QTest::qWaitFor([&] { return list->VerticalPos() != afterRelease; }, 150));
    EXPECT_EQ(list->VerticalPos(), afterRelease);

    // A short click: exactly one line, on the release.
    list->SetVerticalPos(10);
    const QPoint up(5, 5 + 7);
    Press(bar, up);
    EXPECT_EQ(list->VerticalPos(), 10);
    Release(bar, up);
    EXPECT_EQ(list->VerticalPos(), 9);
}

TEST_F(ListTest, TrackClicksScrollByPages) {
    CSkinVerticleScrollbar* bar = list->verticalBar();
    const int page = list->VerticalPage();
    ASSERT_GT(page, 1);
    // With the list at the top the thumb covers rows 20 to 39, so 150 is on the track below it and
    // scrolls down one page.
    Press(bar, {5, 150});
    Release(bar, {5, 150});
    EXPECT_EQ(list->VerticalPos(), page);
    // Row 52 has to lie above the thumb, which the first page has moved down, so this click pages
    // back up.
    Press(bar, {5, 22 + 30});
    Release(bar, {5, 22 + 30});
    EXPECT_LT(list->VerticalPos(), page);
}

TEST_F(ListTest, VerticalThumbDragScrollsTheListFromAZeroDelayTimer) {
    CSkinVerticleScrollbar* bar = list->verticalBar();
    const int limit = list->VerticalLimit();
    Press(bar, {5, 25});
    // The thumb is centred on the mouse and does not keep the point where it was grabbed: 100
    // minus half of its 20 pixels is 90. It moves at once, while the list follows when the timer
    // fires.
    test::Move(bar, {5, 100});
    EXPECT_EQ(bar->thumbTop(), 90);
    EXPECT_EQ(list->VerticalPos(), 0);  // deferred
    EXPECT_TRUE(bar->timers().IsActive(kBarScrollTimer));
    // Works the thumb's place back into a position: (90 - 20) / 160 of the limit. The checks allow
    // one line of difference for rounding.
    const int expected = bar->Geometry().PositionFor(90, limit);
    ASSERT_TRUE(test::PumpUntil([&] { return list->VerticalPos() != 0; }));
    EXPECT_NEAR(list->VerticalPos(), expected, 1);
    Release(bar, {5, 100});
    EXPECT_NEAR(list->VerticalPos(), expected, 1);  // no page scroll after a drag
}

// The list's height is no whole number of rows. Every way to the end of the
// range leaves the last row whole on the bottom edge, with no blank strip
// under it, and the thumb at the bottom of its track.
TEST_F(ListTest, TheEndOfTheRangeShowsTheLastRowOnTheBottomEdge) {
    CSkinVerticleScrollbar* bar = list->verticalBar();
    const int row = list->RowHeight();
    const int shown = list->viewport()->height();
    ASSERT_GT(row, 0);
    // If the height were a whole number of rows, the last row would end on the bottom edge anyway
    // and the test would prove nothing.
    ASSERT_NE(shown % row, 0) << "the fixture needs a part row";
    const QPoint downArrow(5, 220 - 5 - 7);
    struct Route {
        const char* name;
        std::function<void()> go;
    };
    const Route routes[] = {
        {"line downs",
         [&] {
             // One click for each row is more than the range needs, so the surplus clicks also
             // check that the list stays at its limit.
             for (int i = 0; i < kRows; ++i) Press(bar, downArrow), Release(bar, downArrow);
         }},
        {"page downs",
         [&] {
             for (int i = 0; i < kRows; ++i) Press(bar, {5, 190}), Release(bar, {5, 190});
         }},
        {"thumb drag",
         [&] {
             Press(bar, {5, bar->thumbTop() + 2});
             // Row 219 is the last of the bar, far below the thumb's lowest place of 180, so the
             // drag has to be limited to the track.
             test::Move(bar, {5, 219});
             // A drag scrolls from a timer, so the events must be pumped before the release. An
             // ASSERT in here leaves only the lambda, and the checks after route.go() still run.
             ASSERT_TRUE(test::PumpUntil([&] { return list->VerticalPos() != 0; }));
             Release(bar, {5, 219});
         }},
        {"End key", [&] { QTest::keyClick(list, Qt::Key_End); }},
        {"wheel",
         [&] {
             for (int i = 0; i < kRows; ++i) {
                 QWheelEvent e(QPointF(50, 50), list->viewport()->mapToGlobal(QPointF(50, 50)), QPoint(),
                               QPoint(0, -120), Qt::NoButton, Qt::NoModifier, Qt::NoScrollPhase, false);
                 QApplication::sendEvent(list->viewport(), &e);
             }
         }},
    };
    QTreeWidgetItem* last = list->topLevelItem(kRows - 1);
    for (const Route& route : routes) {
        SCOPED_TRACE(route.name);
        list->setCurrentItem(list->topLevelItem(0));
        // The scroll position is set last, because making a row current can scroll the list. Each
        // route therefore starts at the very top.
        list->SetVerticalPos(0);
        route.go();
        // QRect::bottom() is the last row of pixels inside, so a rectangle that ends on the
        // viewport's edge has shown - 1.
        EXPECT_EQ(list->visualItemRect(last).bottom(), shown - 1);
        EXPECT_EQ(list->VerticalPos(), list->VerticalLimit());
        EXPECT_EQ(bar->thumbTop(), bar->Geometry().ThumbMax());

        // Back up one line: whole rows from the top edge again.
        Press(bar, {5, 5 + 7});
        Release(bar, {5, 5 + 7});
        const QModelIndex top = list->indexAt(QPoint(5, 0));
        // At the end of the range the rows line up with the bottom edge and the top one is cut.
        // One line up has to return to rows lined up with the top.
        EXPECT_EQ(list->visualRect(top).top(), 0);
        EXPECT_LT(list->VerticalPos(), list->VerticalLimit());
    }

    // Walking down with the arrow key keeps the top row whole and the current
    // row in view.
    list->SetVerticalPos(0);
    list->setCurrentItem(list->topLevelItem(0));
    for (int i = 0; i < 20; ++i) QTest::keyClick(list, Qt::Key_Down);
    const QRect current = list->visualItemRect(list->currentItem());
    EXPECT_EQ(list->indexOfTopLevelItem(list->currentItem()), 20);
    EXPECT_GE(current.top(), 0);
    EXPECT_LE(current.bottom(), shown - 1);
    EXPECT_EQ(list->visualRect(list->indexAt(QPoint(5, 0))).top(), 0);
}

TEST_F(ListTest, HorizontalBarScrollsAcrossWithArrowsPagesAndThumb) {
    // 150 + 600 = 750 pixels of columns in a list 288 wide give the horizontal bar a range to
    // scroll.
    list->header()->resizeSection(1, 600);  // wider than the list
    QCoreApplication::processEvents();
    CSkinHorizontalScrollbar* bar = list->horizontalBar();
    const int limit = list->HorizontalLimit();
    ASSERT_GT(limit, 100);
    const int W = bar->width();
    // The right arrow is 12 pixels wide at the bar's end, so W - 4 hits it. As on the vertical
    // bar, the press starts the delay and a short click scrolls on the release.
    Press(bar, {W - 4, 5});
    EXPECT_EQ(bar->timers().Interval(kBarDelayTimer), 250);
    Release(bar, {W - 4, 5});
    const int line = list->HorizontalPos();
    EXPECT_GT(line, 0);
    // x 200 is on the track to the right of the thumb, which is 20 wide and still near the left
    // arrow.
    Press(bar, {200, 5});
    Release(bar, {200, 5});
    EXPECT_GT(list->HorizontalPos(), line);  // a page right
    // Thumb drag scrolls at once on each move.
    list->horizontalScrollBar()->setValue(0);
    Press(bar, {12 + 5, 5});
    // The mouse goes to 122 and the thumb is centred on it, so its left edge belongs at 112. No
    // events are pumped here: unlike the vertical bar, this one scrolls within the move.
    test::Move(bar, {12 + 10 + 100, 5});
    EXPECT_NEAR(bar->thumbLeft(), 112, 1);  // re-read from the list position
    EXPECT_NEAR(list->HorizontalPos(), bar->Geometry().PositionFor(112, limit), 1);
    test::Move(bar, {W + 50, 5});  // keeps following off the bar
    EXPECT_EQ(list->HorizontalPos(), limit);
    Release(bar, {W + 50, 5});
}

class ComboTest : public test::WithApp, public ::testing::Test {
  protected:
    void SetUp() override {
        combo.resize(160, 24);
        // The slots are the box's left, middle and right, then the list's top, left, right and
        // bottom. Each has its own colour, so a pixel names its picture.
        const std::vector<SkinPicture> images = {
            Solid(6, 24, 0xFF800000), Solid(4, 24, 0xFF008000), Solid(18, 24, 0xFF000080), Solid(4, 3, 0xFF808000),
            Solid(3, 4, 0xFF008080),  Solid(3, 4, 0xFF800080),  Solid(4, 3, 0xFF404040)};
        combo.SetImages(images);
        combo.highlightBackground = QColor(10, 36, 106);
        combo.highlightText = QColor(255, 255, 255);
        combo.normalBackground = QColor(240, 240, 240);
        combo.normalText = QColor(200, 0, 0);
        combo.addItems({QStringLiteral("E:\\ 7.4 GB"), QStringLiteral("F:\\ 29.7 GB"), QStringLiteral("G:\\ 3.9 GB")});
        combo.show();
    }
    // Leftmost x of text-coloured pixels in a row band of the image.
    static int FirstInk(const QImage& img, QRect band, QColor ink) {
        for (int x = band.left(); x <= band.right(); ++x)
            for (int y = band.top(); y <= band.bottom(); ++y) {
                const QColor c = img.pixelColor(x, y);
                if (std::abs(c.red() - ink.red()) < 70 && c.green() < 120 && std::abs(c.blue() - ink.blue()) < 70)
                    return x;
            }
        return -1;
    }

    CSkinComboBox combo;
};

TEST_F(ComboTest, ClosedBoxShowsThePicturesAndTheSelectedText) {
    combo.setCurrentIndex(1);
    const QImage shot = Grab(&combo);
    EXPECT_EQ(shot.pixel(2, 1), 0xFF800000u);
    EXPECT_EQ(shot.pixel(159, 1), 0xFF000080u);
    EXPECT_EQ(shot.pixel(80, 1), 0xFF008000u);
    // This is x 130, y 12, left of the 18 pixel right picture and clear of the short text. The
    // field behind the text has the normal background, while the pictures show in row 1 above it.
    EXPECT_EQ(shot.pixelColor(150 - 18 - 2, 20 - 8), QColor(240, 240, 240));
    const int ink = FirstInk(shot, QRect(6, 3, 100, 14), combo.normalText);
    // The text starts 5 pixels after the 6 pixel left picture, at 11. Up to 3 more pixels are
    // allowed, since a glyph may begin with a little empty space.
    EXPECT_GE(ink, 6 + 5);
    EXPECT_LT(ink, 6 + 5 + 4);
}

TEST_F(ComboTest, OpenListIsFramedIndentedAndHighlightsTheItemUnderTheMouse) {
    combo.showPopup();
    QWidget* viewport = combo.dropDown()->viewport();
    ASSERT_TRUE(test::PumpUntil([&] { return viewport->isVisible(); }));
    QImage shot = Grab(viewport);
    const int W = shot.width(), H = shot.height();
    EXPECT_EQ(shot.pixel(1, H / 2), 0xFF008080u);      // list_left
    EXPECT_EQ(shot.pixel(W - 2, H / 2), 0xFF800080u);  // list_right
    EXPECT_EQ(shot.pixel(W / 2, 1), 0xFF808000u);      // list_top
    EXPECT_EQ(shot.pixel(W / 2, H - 1), 0xFF404040u);  // list_bottom
    // An open list may already have a selected or current item lit. Both are cleared so that all
    // three rows can be checked in the normal colours first.
    combo.dropDown()->selectionModel()->clearSelection();
    combo.dropDown()->setCurrentIndex({});
    for (int i = 0; i < 3; ++i) {
        const QRect r = combo.dropDown()->visualRect(combo.model()->index(i, 0));
        shot = Grab(viewport);
        EXPECT_EQ(shot.pixelColor(r.right() - 10, r.center().y()), QColor(240, 240, 240)) << i;
        // The band is cut by four pixels on the right, more than the 3 pixel frame picture, to
        // keep the frame out of the search for ink.
        const int ink = FirstInk(shot, r.adjusted(0, 0, -4, 0), combo.normalText);
        EXPECT_GE(ink, combo.TextX()) << i;
        EXPECT_LT(ink, combo.TextX() + 4) << i;
    }
    const QRect second = combo.dropDown()->visualRect(combo.model()->index(1, 0));
    // A move with no button held is plain hovering. It alone must light the second item, and the
    // first one has to stay in the normal background.
    test::Move(viewport, second.center(), Qt::NoButton);
    shot = Grab(viewport);
    EXPECT_EQ(shot.pixelColor(second.right() - 10, second.center().y()), QColor(10, 36, 106));
    const QRect first = combo.dropDown()->visualRect(combo.model()->index(0, 0));
    EXPECT_EQ(shot.pixelColor(first.right() - 10, first.center().y()), QColor(240, 240, 240));
    combo.hidePopup();
}

}  // namespace
}  // namespace lkv
