// SPDX-License-Identifier: GPL-3.0-or-later
#include <gtest/gtest.h>

#include "panels/docking/CSlideSon.h"
#include "skin/controls/CStaticEx.h"
#include "tests/controls/GuiTestSupport.h"

namespace lkv {
namespace {

using namespace dock;

// Frame at x 100-900, y 50-650; layout width 800; panel 800 x 200.
constexpr Rect kFrame{100, 50, 900, 650};
// Equal to the width of kFrame, 900 - 100, so columns measured from the layout width line up with
// this frame.
constexpr int kLayout = 800;

// Takes a corner and a size and returns edges, with right and bottom just past the panel.
Rect PanelAt(int x, int y, int w = 800, int h = 200) { return {x, y, x + w, y + h}; }

TEST(DockingMathTest, AlignedPositions) {
    // For a panel 300 wide: left is the frame's 100, centre is 100 + (800 - 300) / 2 = 350, right
    // is 900 - 300 = 600.
    EXPECT_EQ(AlignedX(kFrame, 300, kAlignLeft), 100);
    EXPECT_EQ(AlignedX(kFrame, 300, kAlignCentre), 350);
    EXPECT_EQ(AlignedX(kFrame, 300, kAlignRight), 600);
    // The placed position has the panel's bottom on the frame's bottom, 650 - 120 = 530, and the
    // slid-in one has its top there, at 650. The last argument shifts x: 600 + 7 and 350 - 5.
    EXPECT_EQ(PlacePosition(kFrame, 300, 120, kAlignRight, 7), (Point{607, 530}));
    EXPECT_EQ(SlideInPosition(kFrame, 300, kAlignCentre, -5), (Point{345, 650}));
}

// The text is printed when a row fails; the row gives the panel's rectangle as dragged and the
// corner it should end up at.
struct SnapCase {
    const char* what;
    Rect proposed;
    Point expected;
};

TEST(DockingMathTest, SnapRules) {
    // Besides the frame's edges there are two columns: 900 - 264 = 636 and 900 - 800 + 264 = 364.
    // A proposed x of 638 goes to 636, and 370 goes to 364. The two last rows show that being near
    // on one axis is not enough: the panel must also be close to the frame on the other.
    const SnapCase cases[] = {
        {"top 7 px below the bottom touches it", PanelAt(100, 657), {100, 650}},
        {"30 px below stays", PanelAt(100, 680), {100, 680}},
        {"left edge near L", PanelAt(106, 655), {100, 650}},
        {"right edge near L: beside it on the left", PanelAt(-705, 300, 800, 200), {-700, 300}},
        {"left edge near R", PanelAt(895, 300, 300, 200), {900, 300}},
        {"right edge near R", PanelAt(605, 660, 300, 200), {600, 650}},
        {"262 px left of the right edge snaps to 264", PanelAt(900 - 262, 655, 200, 100), {636, 650}},
        {"the other column, R - W + 264", PanelAt(900 - 800 + 270, 652, 200, 100), {364, 650}},
        {"top near the top, beside the right edge", PanelAt(905, 45, 300, 100), {900, 50}},
        {"20 px right of the right edge: too far for either", PanelAt(920, 45, 300, 100), {920, 45}},
        {"bottom near the top: above it", PanelAt(100, -145, 800, 200), {100, -150}},
        {"bottom near the bottom", PanelAt(300, 445, 300, 200), {300, 450}},
        {"far away horizontally: no vertical snap", PanelAt(2000, 655, 300, 100), {2000, 655}},
        {"far away vertically: no horizontal snap", PanelAt(104, 900, 300, 100), {104, 900}},
    };
    for (const SnapCase& c : cases) EXPECT_EQ(SnapWhileDragging(kFrame, c.proposed, kLayout), c.expected) << c.what;
}

TEST(DockingMathTest, FollowAnchorAndReattach) {
    // Right-aligned, 40 px left of the right-aligned position.
    const Rect panel = PanelAt(900 - 300 - 40, 650, 300, 100);
    // The sign depends on the alignment. For right it is panel minus aligned place, 560 - 600 =
    // -40. For left and centre it is the reverse: 100 - 130 = -30 and 350 - 340 = 10.
    // FollowPosition undoes it in the same way, so the two must change together.
    const int anchor = AnchorOffset(kFrame, panel, kAlignRight);
    EXPECT_EQ(anchor, -40);
    const Rect wider{100, 50, 1100, 650};
    EXPECT_EQ(FollowPosition(wider, 300, kAlignRight, anchor), (Point{1100 - 300 - 40, 650}));
    EXPECT_EQ(AnchorOffset(kFrame, PanelAt(130, 650, 300, 100), kAlignLeft), -30);
    EXPECT_EQ(FollowPosition(kFrame, 300, kAlignLeft, -30), (Point{130, 650}));
    EXPECT_EQ(AnchorOffset(kFrame, PanelAt(340, 650, 300, 100), kAlignCentre), 10);

    // An offset is part of the docked place for every alignment.
    EXPECT_EQ(FollowPosition(kFrame, 300, kAlignLeft, 0, 240), (Point{340, 650}));
    // The offset belongs to the docked place, so it is added before the distance is taken: 100 +
    // 240 - 370 = -30, the same anchor as without an offset.
    EXPECT_EQ(AnchorOffset(kFrame, PanelAt(370, 650, 300, 100), kAlignLeft, 240), -30);
    EXPECT_EQ(FollowPosition(kFrame, 300, kAlignCentre, 10, 50), (Point{390, 650}));
    EXPECT_EQ(AnchorOffset(kFrame, PanelAt(390, 650, 300, 100), kAlignCentre, 50), 10);
    EXPECT_EQ(FollowPosition(kFrame, 300, kAlignRight, -40, -20), (Point{540, 650}));
    EXPECT_EQ(AnchorOffset(kFrame, PanelAt(540, 650, 300, 100), kAlignRight, -20), -40);

    // Ten pixels from the frame's bottom still counts as attached, eleven does not.
    EXPECT_TRUE(IsAttached(kFrame, PanelAt(0, 660)));
    EXPECT_FALSE(IsAttached(kFrame, PanelAt(0, 661)));
    EXPECT_EQ(ReattachX(kFrame, PanelAt(95, 655), kLayout), 100);
    EXPECT_EQ(ReattachX(kFrame, PanelAt(640, 645, 200, 100), kLayout), 636);
    EXPECT_EQ(ReattachX(kFrame, PanelAt(370, 645, 200, 100), kLayout), 364);
    // Near the bottom but near no edge or column, the panel keeps its x. Too far below, as in the
    // next check, there is no value at all.
    EXPECT_EQ(ReattachX(kFrame, PanelAt(500, 655, 200, 100), kLayout), 500);
    EXPECT_FALSE(ReattachX(kFrame, PanelAt(100, 690), kLayout).has_value());
}

// The real windows: a frameless frame with a view, a panel dragged by its bar.
class SlideSonTest : public test::WithApp, public ::testing::Test {
  protected:
    void SetUp() override {
        // Without window decorations frameGeometry equals the geometry, so the numbers below hold
        // exactly: this frame has the same edges as kFrame, with its bottom at 650.
        frame.setWindowFlags(Qt::FramelessWindowHint);
        frame.setGeometry(100, 50, 800, 600);
        view = new QWidget(&frame);
        frame.show();
        // If this fails, the rest of SetUp is left and the test body does not run, so no test
        // works on a panel that was not created.
        ASSERT_TRUE(panel.Create(view));
        panel.dockMode = CSlideSon::kDockBelow;
        panel.layoutWidth = kLayout;
        bar = new CStaticEx(&panel);
        bar->setGeometry(0, 0, 400, 20);
        // This mask makes the whole bar a body hit, so a press on it drags the panel, not an edge.
        bar->SetFrame(0x100000, &panel);
        bar->AddStyleBits(SKS_FRAME);
        bar->SetNotifyTarget(&panel);
        panel.Place({0, 0, 400, 150});
        panel.SlideIn();
        Settle();
    }
    // Lets pending window events run, so a move or resize has arrived before Follow is called or a
    // position is read.
    void Settle() { QCoreApplication::processEvents(); }
    // Drags the bar by (dx, dy) in screen pixels from its middle.
    void Drag(int dx, int dy) {
        const QPoint start(200, 10);
        // Taken before the press, while the panel has not moved. Both later events add (dx, dy) to
        // this fixed screen point and leave the local one as it was, so the drag distance lies in
        // the global position alone.
        const QPoint global = bar->mapToGlobal(start);
        test::Press(bar, start);
        QMouseEvent move(QEvent::MouseMove, QPointF(start), QPointF(start), QPointF(global + QPoint(dx, dy)),
                         Qt::NoButton, Qt::LeftButton, Qt::NoModifier);
        QApplication::sendEvent(bar, &move);
        Settle();
        // Repeats the global point of the move, so the release adds no distance of its own.
        QMouseEvent up(QEvent::MouseButtonRelease, QPointF(start), QPointF(start), QPointF(global + QPoint(dx, dy)),
                       Qt::LeftButton, Qt::NoButton, Qt::NoModifier);
        QApplication::sendEvent(bar, &up);
        Settle();
    }

    QWidget frame;
    QWidget* view = nullptr;
    // Declared after the frame and therefore destroyed before it.
    CSlideSon panel;
    CStaticEx* bar = nullptr;
};

TEST_F(SlideSonTest, PlacedFlushBelowTheFrameAndFollowsIt) {
    // The panel was created with the view, but what it docks to is the top-level frame around it.
    EXPECT_EQ(panel.target(), &frame);
    EXPECT_TRUE(panel.windowFlags() & Qt::Tool);
    EXPECT_EQ(panel.frameGeometry(), QRect(100, 650, 400, 150));
    frame.move(200, 80);
    Settle();
    panel.Follow();
    EXPECT_EQ(panel.frameGeometry().topLeft(), QPoint(200, 680));
}

// The maximised layout docks the playlist 240 pixels right of the frame's
// left edge, beside the sensor panel: every move keeps it there, and a drag
// measures its distance from that place.
TEST_F(SlideSonTest, AnOffsetPanelKeepsItsOffsetWhenTheFrameMovesAndAfterADrag) {
    // Set ahead of Place and SlideIn, which work out the docked position: 100 + 240 = 340.
    panel.horizontalOffset = 240;
    panel.Place({0, 0, 400, 150});
    panel.SlideIn();
    Settle();
    ASSERT_EQ(panel.frameGeometry().topLeft(), QPoint(340, 650));
    frame.move(200, 80);
    Settle();
    panel.Follow();
    EXPECT_EQ(panel.frameGeometry().topLeft(), QPoint(440, 680)) << "back on the frame's left edge";
    // From (440, 680) this proposes (500, 683), and y snaps back to 680. The anchor is 440 - 500 =
    // -60, so with the frame back at x = 100 the panel belongs at 100 + 240 + 60 = 400.
    Drag(60, 3);
    EXPECT_EQ(panel.frameGeometry().topLeft(), QPoint(500, 680));
    EXPECT_EQ(panel.anchorOffset(), -60);
    frame.move(100, 50);
    Settle();
    panel.Follow();
    EXPECT_EQ(panel.frameGeometry().topLeft(), QPoint(400, 650));
}

TEST_F(SlideSonTest, DraggedSevenPixelsBelowSnapsAndKeepsFollowing) {
    // Proposes (130, 657): the 7 pixels are within snapping distance, the 30 to the side are not
    // and become the anchor.
    Drag(30, 7);
    EXPECT_EQ(panel.frameGeometry().topLeft(), QPoint(130, 650));
    EXPECT_TRUE(panel.attached());
    EXPECT_EQ(panel.anchorOffset(), -30);
    frame.move(150, 50);
    Settle();
    panel.Follow();
    EXPECT_EQ(panel.frameGeometry().topLeft(), QPoint(180, 650));
}

TEST_F(SlideSonTest, DraggedAwayStaysDetachedAndReattachesWhenBroughtBack) {
    Drag(50, 30);
    EXPECT_EQ(panel.frameGeometry().topLeft(), QPoint(150, 680));
    EXPECT_FALSE(panel.attached());
    // The frame's bottom goes up to 640, which makes the gap 40 pixels, so the panel must not
    // follow.
    frame.move(100, 40);
    Settle();
    panel.Follow();
    EXPECT_EQ(panel.frameGeometry().topLeft(), QPoint(150, 680));  // stays where the user left it
    // The frame comes down within 10 px of the panel: re-attached at the left edge.
    frame.move(96, 75);
    Settle();
    panel.Follow();
    EXPECT_TRUE(panel.attached());
    // The bottom is now at 675 and the panel takes it as its top. Its x of 150 is 54 from the
    // frame's left edge at 96, too far to snap, so it stays. Those 54 pixels are then kept: 60 +
    // 54 = 114 after the next move.
    EXPECT_EQ(panel.frameGeometry().topLeft(), QPoint(150, 675));
    frame.move(60, 75);
    Settle();
    panel.Follow();
    EXPECT_EQ(panel.frameGeometry().topLeft(), QPoint(114, 675));  // keeps its anchor offset
}

TEST_F(SlideSonTest, RightAlignedPanelKeepsItsDistanceWhenTheFrameIsResized) {
    // The alignment is read when the panel is placed, so Place and SlideIn are run again: 900 -
    // 400 = 500.
    panel.alignment = kAlignRight;
    panel.Place({0, 0, 400, 150});
    panel.SlideIn();
    Settle();
    EXPECT_EQ(panel.frameGeometry().topLeft(), QPoint(500, 650));
    Drag(-40, 0);
    EXPECT_EQ(panel.frameGeometry().topLeft(), QPoint(460, 650));
    EXPECT_EQ(panel.anchorOffset(), -40);
    // The left edge stays at 100 while the right one goes to 1100, so a panel tied to the left
    // would not move here.
    frame.resize(1000, 600);
    Settle();
    panel.Follow();
    EXPECT_EQ(panel.frameGeometry().topLeft(), QPoint(100 + 1000 - 400 - 40, 650));
}

TEST_F(SlideSonTest, DragSnapsToTheColumn264PixelsLeftOfTheRightEdge) {
    panel.resize(200, 150);
    Settle();
    // Proposed left edge 262 px left of the right edge (900), 5 px below it.
    Drag(900 - 262 - 100, 5);
    EXPECT_EQ(panel.frameGeometry().topLeft(), QPoint(900 - 264, 650));
}

TEST_F(SlideSonTest, SlideInWithADelayMovesDownItsHeightInFivePixelSteps) {
    panel.slideDelay = 1;
    panel.Place({0, 0, 400, 22});
    panel.SlideIn();
    // The slide starts with the panel's bottom on the frame's bottom, 22 pixels above its final
    // place. Four steps of 5 reach 648, so the last one has to be cut to 2 to stop at 650.
    EXPECT_EQ(panel.frameGeometry().top(), 650 - 22);
    ASSERT_TRUE(test::PumpUntil([&] { return panel.frameGeometry().top() == 650; }));
    // Gives a step that is still pending the chance to run, which would carry the panel past 650
    // if the slide had not ended.
    QCoreApplication::processEvents();
    EXPECT_EQ(panel.frameGeometry().top(), 650);  // stops after its own height
}

}  // namespace
}  // namespace lkv
