// SPDX-License-Identifier: GPL-3.0-or-later
#include <QDialog>
#include <QKeyEvent>
#include <QMimeData>
#include <QPainter>
#include <QTemporaryDir>
#include <QTest>

#include <gtest/gtest.h>

#include <fstream>

#include "platform/messages/DebugChannel.h"
#include "platform/messages/MainViewHandle.h"
#include "skin/controls/CButtonEx.h"
#include "skin/controls/CPainter.h"
#include "skin/controls/CStaticEx.h"
#include "skin/controls/DebugTrace.h"
#include "skin/controls/DropFiles.h"
#include "skin/controls/RegionFromBitmap.h"
#include "tests/controls/GuiTestSupport.h"

namespace lkv {
namespace {

using test::Grab;
using test::Solid;

// Widgets and pictures need the application object, which set-up asks for before each test. The
// main view handle is shared by the whole process, so it is cleared after each one: a test may
// have pointed it at a recorder on its own stack.
class BaseWndTest : public ::testing::Test {
  protected:
    void SetUp() override { test::App(); }
    void TearDown() override { SetMainViewHandle(nullptr); }
};

TEST_F(BaseWndTest, RegionLeavesOutExactlyTheMagentaPixels) {
    const SkinPicture bitmap = Solid(3, 2, 0xFF102030, {{1, 0}, {2, 1}});
    const QRegion region = CreateRegionFromBitmap({}, bitmap);
    QRegion expected(0, 0, 3, 2);
    expected -= QRegion(1, 0, 1, 1);
    expected -= QRegion(2, 1, 1, 1);
    // The symmetric difference of two regions is empty only if they cover the same pixels.
    EXPECT_TRUE((region ^ expected).isEmpty());

    // An area maps its top-left pixel to (0, 0) of the region.
    const QRegion part = CreateRegionFromBitmap({1, 0, 3, 2}, bitmap);
    // The area is given by its edges, left 1, top 0, right 3, bottom 2, with the last two outside
    // it, so the region is 2 x 2. The magenta pixels (1, 0) and (2, 1) move to (0, 0) and (1, 1).
    QRegion expectedPart(0, 0, 2, 2);
    expectedPart -= QRegion(0, 0, 1, 1);
    expectedPart -= QRegion(1, 1, 1, 1);
    EXPECT_TRUE((part ^ expectedPart).isEmpty());
    // The counter-check: a plain 2 x 2 rectangle must not pass for the same region.
    EXPECT_FALSE((part ^ QRegion(0, 0, 2, 2)).isEmpty());
    EXPECT_TRUE(CreateRegionFromBitmap({}, SkinPicture()).isEmpty());
}

TEST_F(BaseWndTest, FilledRegionKeepsOutOnlyMagentaJoinedToTheEdge) {
    // 6 x 5: the pair (1, 2)-(2, 2) is enclosed; (4, 0) on the top edge leads
    // down to (4, 2) and aside to (3, 1); (2, 4) and (5, 4) lie on the edge.
    const SkinPicture bitmap =
        Solid(6, 5, 0xFF102030, {{1, 2}, {2, 2}, {4, 0}, {4, 1}, {4, 2}, {3, 1}, {5, 4}, {2, 4}});
    // Only the six pixels reachable from the edge are taken out. The enclosed pair stays part of
    // the shape, unlike in CreateRegionFromBitmap.
    QRegion expected(0, 0, 6, 5);
    for (QPoint p : {QPoint(4, 0), QPoint(4, 1), QPoint(4, 2), QPoint(3, 1), QPoint(5, 4), QPoint(2, 4)})
        expected -= QRegion(p.x(), p.y(), 1, 1);
    EXPECT_TRUE((CreateFilledRegionFromBitmap({}, bitmap) ^ expected).isEmpty());

    // Joined only corner to corner is enclosed: (1, 1) meets the edge pixel (0, 0) diagonally.
    const SkinPicture diagonal = Solid(3, 3, 0xFF102030, {{0, 0}, {1, 1}});
    QRegion expectedDiagonal(0, 0, 3, 3);
    expectedDiagonal -= QRegion(0, 0, 1, 1);
    EXPECT_TRUE((CreateFilledRegionFromBitmap({}, diagonal) ^ expectedDiagonal).isEmpty());

    // Within an area, the area's own edge counts: (1, 1) of the bitmap is on
    // the left edge of the area that starts at x = 1.
    const SkinPicture inner = Solid(4, 3, 0xFF102030, {{1, 1}});
    // The area is 3 x 3, and (1, 1) of the bitmap is (0, 1) in it.
    QRegion expectedInner(0, 0, 3, 3);
    expectedInner -= QRegion(0, 1, 1, 1);
    EXPECT_TRUE((CreateFilledRegionFromBitmap({1, 0, 4, 3}, inner) ^ expectedInner).isEmpty());
    // With the whole bitmap as the area the same pixel touches no edge, so the full rectangle
    // remains.
    EXPECT_TRUE((CreateFilledRegionFromBitmap({}, inner) ^ QRegion(0, 0, 4, 3)).isEmpty());
    EXPECT_TRUE(CreateFilledRegionFromBitmap({}, SkinPicture()).isEmpty());
}

TEST_F(BaseWndTest, TilingRepeatsTheSourceUnscaledAndCutsTheLastPiece) {
    // A 4 x 2 source: left half red, right half green, one magenta pixel.
    QImage source(4, 2, QImage::Format_RGB32);
    source.fill(qRgb(255, 0, 0));
    for (int y = 0; y < 2; ++y) source.setPixel(2, y, qRgb(0, 255, 0)), source.setPixel(3, y, qRgb(0, 255, 0));
    source.setPixel(0, 1, kMagentaKey);
    QImage canvas(10, 6, QImage::Format_RGB32);
    canvas.fill(qRgb(0, 0, 255));
    {
        // The painter lives in its own block so that it has finished with the canvas before the
        // pixels are read.
        QPainter p(&canvas);
        // Ten columns take two whole pieces of 4 and the left 2 columns of a third, which are red.
        CPainter(p).TileHorizontal(SkinPicture(source), {0, 0, 10, 2});
        // The target is again given by its edges: columns 0 to 2 and rows 2 to 5. Three columns of
        // the source fit, two red and one green.
        CPainter(p).TileVertical({0, 2, 3, 6}, SkinPicture(source));
    }
    const QRgb red = qRgb(255, 0, 0), green = qRgb(0, 255, 0), blue = qRgb(0, 0, 255);
    const QRgb row0[10] = {red, red, green, green, red, red, green, green, red, red};
    for (int x = 0; x < 10; ++x) EXPECT_EQ(canvas.pixel(x, 0), row0[x]) << x;
    EXPECT_EQ(canvas.pixel(0, 1), blue);  // magenta left the target untouched
    EXPECT_EQ(canvas.pixel(4, 1), blue);
    // Vertical tiles: 3 wide pieces, repeated every 2 rows.
    for (int y = 2; y < 6; ++y) {
        EXPECT_EQ(canvas.pixel(2, y), green) << y;
        // Even rows show the source's first row. Odd rows show its second, where column 0 is
        // magenta and leaves the blue canvas visible.
        EXPECT_EQ(canvas.pixel(0, y), y % 2 == 0 ? red : blue) << y;
        // Column 3 is just outside the target; the source's fourth column must not spill into it.
        EXPECT_EQ(canvas.pixel(3, y), blue) << y;
    }
}

TEST_F(BaseWndTest, TraceCarriesItsSourceAndIsCutTo255Characters) {
    std::vector<std::string> lines;
    // Collects the traced lines while it is in scope, next to the text that DebugTrace returns.
    DebugCapture capture([&](const std::string& l) { lines.push_back(l); });
    EXPECT_EQ(DebugTrace({"BaseWnd", 344, kSkinTraceLevel}, "Fail LoadImage:%d", 7),
              "$$@@BaseWnd(344)$$@@4096$$@@Fail LoadImage:7");
    const std::string longText(400, 'x');
    const std::string line = DebugTrace({"BaseWnd", 1, kSkinTraceLevel}, "%s", longText.c_str());
    // The limit covers the whole line: the prefix takes 26 characters, which leaves 229 of the
    // 400.
    EXPECT_EQ(line.size(), 255u);
    EXPECT_EQ(line.rfind("$$@@BaseWnd(1)$$@@4096$$@@xxx", 0), 0u);
    // A conversion in the file name is text, not a format.
    EXPECT_EQ(DebugTrace({"Base%sWnd", 2, 1}, "ok"), "$$@@Base%sWnd(2)$$@@1$$@@ok");
    // One line for each of the three calls, the cut one included.
    EXPECT_EQ(lines.size(), 3u);
}

TEST_F(BaseWndTest, SetZOrderStacksEachWindowBehindThePreviousOne) {
    QWidget parent;
    auto* a = new QWidget(&parent);
    auto* b = new QWidget(&parent);
    auto* c = new QWidget(&parent);
    // Children stack in creation order: c is on top. Ask for a, b, c.
    QWidget* order[] = {a, b, c};
    // The list runs from front to back, so the present order c, b, a from the top has to be turned
    // round.
    EXPECT_TRUE(CBaseWnd::SetZOrder(order));
    // Qt keeps sibling widgets in this list in stacking order, so the window in front has the
    // highest index.
    const QObjectList& kids = parent.children();  // bottom to top
    EXPECT_EQ(kids.indexOf(c) < kids.indexOf(b), true);
    EXPECT_EQ(kids.indexOf(b) < kids.indexOf(a), true);

    // A single window has nothing to be placed behind, and that counts as success.
    QWidget* one[] = {a};
    EXPECT_TRUE(CBaseWnd::SetZOrder(one));
    QWidget other;
    std::vector<std::string> lines;
    DebugCapture capture([&](const std::string& l) { lines.push_back(l); });
    // The second window has another parent, and only siblings can be stacked against each other.
    // The call returns false and traces one line.
    QWidget* mixed[] = {a, &other};
    EXPECT_FALSE(CBaseWnd::SetZOrder(mixed));
    ASSERT_EQ(lines.size(), 1u);
    EXPECT_NE(lines[0].find("CBaseWnd::SetZOrder fail"), std::string::npos);
}

TEST_F(BaseWndTest, EnterAndEscapeOnAFocusedSkinnedButtonKeepTheDialogOpen) {
    // A new dialog for each key, so that one closed by an earlier key can't affect the next.
    for (int key : {Qt::Key_Return, Qt::Key_Enter, Qt::Key_Escape}) {
        QDialog dialog;
        auto* button = new CButtonEx(&dialog);
        button->SetImages(Solid(20, 10, 0xFF808080), {}, {}, {}, {});
        dialog.show();
        button->setFocus();
        // Qt passes a key that a widget doesn't accept on to its parent, and a QDialog closes on
        // Escape. The button has to keep the key to itself.
        QTest::keyClick(button, static_cast<Qt::Key>(key));
        EXPECT_TRUE(dialog.isVisible()) << key;
        // A dialog closed by Escape also has the result 0, so this line only rules out an accept;
        // the visibility above is what catches Escape.
        EXPECT_EQ(dialog.result(), 0) << key;
    }
    // The same key on a plain widget does close it: the check can fail.
    QDialog dialog;
    auto* plain = new QWidget(&dialog);
    // A plain QWidget takes no focus by default.
    plain->setFocusPolicy(Qt::StrongFocus);
    dialog.show();
    plain->setFocus();
    // Escape rather than Enter, because Enter in a QDialog only presses a default button and this
    // one has none.
    QTest::keyClick(plain, Qt::Key_Escape);
    EXPECT_FALSE(dialog.isVisible());
}

TEST_F(BaseWndTest, DropsReachTheMainViewAsBeginItemsAndEnd) {
    QTemporaryDir dir;
    ASSERT_TRUE(dir.isValid());
    const std::string a = dir.filePath("a.mp4").toStdString();
    const std::string b = dir.filePath("b.mp4").toStdString();
    const std::string folder = dir.filePath("Event").toStdString();
    std::ofstream(a) << "x";
    std::ofstream(b) << "y";
    ASSERT_TRUE(QDir().mkdir(QString::fromStdString(folder)));
    // Never created, so the drop below names a path that doesn't exist.
    const std::string missing = dir.filePath("gone.mp4").toStdString();

    test::MessageRecorder view;
    // Unset handle: nothing at all.
    ForwardDroppedFiles({a, b});
    EXPECT_TRUE(view.messages.empty());

    SetMainViewHandle(&view);
    // Makes the handler callable from here, so the drop can be delivered without a real drag.
    struct DropTarget : CStaticEx {
        using CStaticEx::dropEvent;
    } target;
    QMimeData mime;
    mime.setUrls({QUrl::fromLocalFile(QString::fromStdString(a)), QUrl::fromLocalFile(QString::fromStdString(missing)),
                  QUrl::fromLocalFile(QString::fromStdString(folder)), QUrl::fromLocalFile(QString::fromStdString(b))});
    QDropEvent drop(QPointF(1, 1), Qt::CopyAction, &mime, Qt::LeftButton, Qt::NoModifier);
    target.dropEvent(&drop);

    ASSERT_EQ(view.messages.size(), 5u);
    EXPECT_EQ(view.messages[0].number, msg::WM_VIEW_DROP_BEGIN);
    // The count is that of the dropped URLs, with the missing file among them. It gets no item
    // message, so the count can be higher than the number of items that follow.
    EXPECT_EQ(view.messages[0].lParam, 4);
    EXPECT_EQ(view.messages[1].number, msg::WM_VIEW_DROP_ITEM);
    // wParam is 0 for a file and 1 for a folder.
    EXPECT_EQ(view.messages[1].wParam, 0u);
    EXPECT_EQ(view.messages[2].wParam, 1u);  // the folder
    EXPECT_EQ(view.messages[3].wParam, 0u);
    EXPECT_EQ(view.messages[4].number, msg::WM_VIEW_DROP_END);
    // The paths arrive in the order they were dropped, with the missing one passed over.
    EXPECT_EQ(view.texts, (std::vector<std::string>{a, folder, b}));
}

// Linux file names are bytes, and %E9 alone is not UTF-8, so a detour through QString would lose
// it. Escapes are undone once: %25 becomes a plain % and is not read again. The host may be empty
// or localhost; another host or scheme gives an empty path.
TEST(LocalPathOfUrl, KeepsTheBytesOfANameThatIsNotUtf8AndTakesOnlyLocalFiles) {
    struct Case {
        QByteArray url;
        std::string path;
    } cases[] = {
        {"file:///media/u/caf%E9%20card", "/media/u/caf\xe9 card"},
        {"file:///media/u/%E6%97%A5%E6%9C%AC/a%25b.mp4", "/media/u/\xe6\x97\xa5\xe6\x9c\xac/a%b.mp4"},
        {"file://localhost/tmp/x.mp4", "/tmp/x.mp4"},
        {"file://otherhost/tmp/x.mp4", ""},
        {"https://example.org/x.mp4", ""},
    };
    for (const Case& c : cases) EXPECT_EQ(LocalPathOfUrl(QUrl::fromEncoded(c.url)).native(), c.path) << c.url.data();
}

// A buffered parent static under a button with magenta pixels: they show
// the parent's picture at the button's place, also after a resize.
TEST_F(BaseWndTest, TransparentPixelsShowTheParentsPicture) {
    CStaticEx parent;
    // Without this the parent has no back buffer to hand to its children, as the next test shows.
    parent.SetStyleBits(SKS_BUFFERED);
    parent.SetImages(test::Gradient(120, 80, 7));
    parent.resize(120, 80);
    auto* button = new CButtonEx(&parent);
    button->SetImages(Solid(30, 20, 0xFF00FF00, {{4, 3}, {20, 10}}), {}, {}, {}, {});
    button->move(40, 30);
    parent.show();

    QImage shot = Grab(&parent);
    // The gradient's pixel at (x, y) has red x, green y and the given blue. The button's (4, 3)
    // lies at (44, 33) of the parent and must show that colour.
    EXPECT_EQ(shot.pixel(40 + 4, 30 + 3), qRgb(44, 33, 7));
    EXPECT_EQ(shot.pixel(40 + 20, 30 + 10), qRgb(60, 40, 7));
    // The pixel beside it isn't magenta and keeps the button's own green.
    EXPECT_EQ(shot.pixel(40 + 5, 30 + 3), qRgb(0, 255, 0));

    parent.resize(200, 150);
    // The new blue of 99 tells this picture from the old one with 7, so a background kept from
    // before the resize would be noticed.
    parent.SetImages(test::Gradient(200, 150, 99));
    button->move(150, 100);
    shot = Grab(&parent);
    EXPECT_EQ(shot.pixel(150 + 4, 100 + 3), qRgb(154, 103, 99));
    EXPECT_EQ(shot.pixel(150 + 20, 100 + 10), qRgb(170, 110, 99));
}

TEST_F(BaseWndTest, ParentWithoutBackBufferLeavesTheChildsCanvasAlone) {
    CStaticEx parent;  // not buffered: answers no background request
    parent.SetImages(Solid(60, 40, 0xFFFFFFFF));
    parent.resize(60, 40);
    auto* button = new CButtonEx(&parent);
    button->SetImages(Solid(10, 10, 0xFF00FF00, {{1, 1}}), {}, {}, {}, {});
    button->move(5, 5);
    parent.show();
    const QImage shot = Grab(&parent);
    // The button's magenta pixel (1, 1) lies here. The white of the parent's picture must not show
    // through, since the parent hands out no background.
    EXPECT_NE(shot.pixel(6, 6), qRgb(255, 255, 255));
    // Being asked for a background doesn't make the parent create a buffer.
    EXPECT_FALSE(parent.hasBackBuffer());
}

}  // namespace
}  // namespace lkv
