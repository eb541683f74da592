// SPDX-License-Identifier: GPL-3.0-or-later
// The docked map frame as a widget: resizing by its edges, docking after a
// resize and the maximised main window's fixed top and bottom edges.

#include <QApplication>

#include <gtest/gtest.h>

#include "map/MapBGDlg.h"
#include "skin/controls/FrameHitTest.h"
#include "skin/controls/SkinSource.h"
#include "tests/controls/GuiTestSupport.h"

namespace lkv {
namespace {

using namespace lkv::test;

// The docked frame's items: 290 x 170, 20-pixel top and bottom edges and
// 6-pixel side edges around the host, the close button in the top edge.
class MapSkin final : public SkinSource {
  public:
    Rect GetRect(SkinId id, const Rect& o) const override {
        const Rect r = Absolute(id);
        return {r.left - o.left, r.top - o.top, r.right - o.left, r.bottom - o.top};
    }
    std::vector<SkinPicture> GetImages(SkinId id) const override {
        switch (id) {
            case 0x10000112: return {Solid(290, 20, 0xFF203040)};
            case 0x10000116: return {Solid(290, 20, 0xFF304050)};
            case 0x10000114:
            case 0x10000115: return {Solid(6, 130, 0xFF405060)};
            case 0x10000113: return {Solid(14, 14, 0xFF808080), Solid(14, 14, 0xFF909090), {}, {}, {}};
            default: return {};
        }
    }

  private:
    static Rect Absolute(SkinId id) {
        switch (id) {
            case 0x10000110: return {0, 0, 290, 170};
            case 0x10000111: return {6, 20, 284, 150};
            case 0x10000112: return {0, 0, 290, 20};
            case 0x10000113: return {270, 3, 284, 17};
            case 0x10000114: return {0, 20, 6, 150};
            case 0x10000115: return {284, 20, 290, 150};
            case 0x10000116: return {0, 150, 290, 170};
            default: return {};
        }
    }
};

class DockedMapPanel : public ::testing::Test, public WithApp {
  protected:
    static constexpr int kTop = 23582, kRight = 23584, kBottom = 23585;

    DockedMapPanel() {
        frame_.setGeometry(0, 0, 1000, 600);
        frame_.show();
        panel_->Create(&frame_);
        panel_->Layout(skin_, [](ids::StringId) { return QString(); });
        panel_->cursorPos = [this] { return cursor_; };
        // As the main view docks it: below the frame, right edges aligned.
        panel_->dockMode = CSlideSon::kDockBelow;
        panel_->alignment = dock::kAlignRight;
        panel_->layoutWidth = 1000;
        panel_->Place(Rect{0, 0, 290, 170});
        panel_->SlideIn();
    }

    QWidget* Edge(int id) const { return panel_->Control(id); }
    // A press at `at` on an edge picture, a move with the cursor at screenTo,
    // and the release.
    void DragEdge(int id, QPoint at, QPoint screenTo) {
        QWidget* edge = Edge(id);
        Press(edge, at);
        cursor_ = screenTo;
        Move(edge, at + QPoint(1, 1));
        Release(edge, at + QPoint(1, 1));
    }
    void MoveFrameBy(QPoint delta) {
        frame_.move(frame_.pos() + delta);
        panel_->Follow();  // as the main frame does on every move
    }

    QWidget frame_{nullptr, Qt::Window | Qt::FramelessWindowHint};
    MapSkin skin_;
    QPointer<MapBGDlg> panel_ = new MapBGDlg;  // owned by frame_ after Create
    QPoint cursor_;
};

TEST_F(DockedMapPanel, AWiderPanelKeepsItsPlaceAndWidthWhenTheFrameMoves) {
    ASSERT_EQ(panel_->frameGeometry(), QRect(710, 600, 290, 170)) << "docked at the frame's right end";
    // The right edge 60 pixels out.
    DragEdge(kRight, {5, 60}, {1060, 700});
    EXPECT_EQ(frameDragHit, kHitRight);
    ASSERT_EQ(panel_->frameGeometry(), QRect(710, 600, 350, 170));
    EXPECT_EQ(panel_->hostArea()->size(), QSize(338, 130));
    EXPECT_EQ(panel_->anchorOffset(), 60) << "measured from the widened panel";
    MoveFrameBy({20, 15});
    EXPECT_EQ(panel_->frameGeometry(), QRect(730, 615, 350, 170));
    MoveFrameBy({-40, 0});
    EXPECT_EQ(panel_->frameGeometry(), QRect(690, 615, 350, 170));
}

// The trip's line takes its height from the map, between it and the bottom
// edge, and gives it back when it goes; a resize keeps both in place.
TEST_F(DockedMapPanel, TheTripLineSitsUnderTheMapAndGivesItsHeightBack) {
    const QRect map = panel_->hostArea()->geometry();
    QWidget* bottom = Edge(kBottom);
    ASSERT_NE(bottom, nullptr);
    panel_->ShowTripLine(QStringLiteral("Trip 12:03 · 8.4 km · top 87 km/h"));
    auto* line = panel_->findChild<QWidget*>(QStringLiteral("tripLine"));
    ASSERT_NE(line, nullptr);
    const auto check = [&] {
        const QRect host = panel_->hostArea()->geometry();
        EXPECT_TRUE(line->isVisible());
        EXPECT_GT(line->height(), 8);
        EXPECT_EQ(host.height() + line->height(), panel_->height() - Edge(kTop)->height() - bottom->height());
        EXPECT_EQ(line->geometry(), QRect(host.x(), host.bottom() + 1, host.width(), line->height()));
        EXPECT_LE(line->geometry().bottom(), bottom->y() - 1);
    };
    check();
    EXPECT_EQ(panel_->tripLine().toStdString(), "Trip 12:03 · 8.4 km · top 87 km/h");
    DragEdge(kRight, {5, 60}, {1060, 700});
    ASSERT_EQ(panel_->width(), 350);
    check();
    panel_->ShowTripLine(QString());
    EXPECT_FALSE(line->isVisible());
    EXPECT_TRUE(panel_->tripLine().isEmpty());
    EXPECT_EQ(panel_->hostArea()->height(), map.height());
}

TEST_F(DockedMapPanel, WhileTheFrameIsMaximisedTheTopAndBottomEdgesNeitherMoveNorSize) {
    const QRect before = panel_->frameGeometry();
    Move(Edge(kTop), {100, 0}, Qt::NoButton);
    ASSERT_EQ(Edge(kTop)->cursor().shape(), Qt::SizeVerCursor);
    panel_->SetMainFrameMaximised(true);
    EXPECT_NE(Edge(kTop)->cursor().shape(), Qt::SizeVerCursor) << "a sizing cursor on an edge that does not size";
    DragEdge(kTop, {100, 0}, {810, 500});     // the top edge's sizing zone
    DragEdge(kTop, {100, 10}, {810, 500});    // its body, which moves the panel
    DragEdge(kBottom, {100, 19}, {810, 900});
    EXPECT_EQ(panel_->frameGeometry(), before);
    // The sides still size it.
    DragEdge(kRight, {5, 60}, {1030, 700});
    EXPECT_EQ(panel_->frameGeometry(), QRect(710, 600, 320, 170));

    panel_->SetMainFrameMaximised(false);
    DragEdge(kBottom, {100, 19}, {810, 850});
    EXPECT_EQ(panel_->frameGeometry(), QRect(710, 600, 320, 250));
}

}  // namespace
}  // namespace lkv
