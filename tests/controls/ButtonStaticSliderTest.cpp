// SPDX-License-Identifier: GPL-3.0-or-later
#include <QPainter>
#include <QTest>

#include <gtest/gtest.h>

#include "platform/messages/DebugChannel.h"
#include "skin/controls/CButtonEx.h"
#include "skin/controls/CSliderCtrlEx.h"
#include "skin/controls/CStaticEx.h"
#include "skin/controls/SkinControls.h"
#include "tests/controls/GuiTestSupport.h"

namespace lkv {
namespace {

using test::Grab;
using test::Move;
using test::Press;
using test::Release;
using test::Solid;

// Each picture gets its own opaque colour, so one pixel read from a grab tells which of the four
// pictures was painted.
constexpr QRgb kNormal = 0xFF101010, kHover = 0xFF202020, kPress = 0xFF303030, kDisable = 0xFF404040;

// The recorder is a fixture member while the widgets of these tests are locals of the test bodies,
// so it outlives the controls that hold it as their notify target. WithApp stands first among the
// bases and is therefore constructed before any member.
class ControlsTest : public test::WithApp, public ::testing::Test {
  protected:
    void SetUp() override { test::App(); }

    // A 40 x 20 button whose four pictures are solid colours.
    CButtonEx* MakeButton(QWidget* parent, std::uint32_t extraStyle = 0) {
        // The parent owns the button through Qt's parent-child rule, so callers keep a plain
        // pointer and must not use it after the host is gone.
        auto* b = new CButtonEx(parent);
        b->AddStyleBits(extraStyle);
        // The fifth, empty argument is the mask: these buttons are plain rectangles.
        b->SetImages(Solid(40, 20, kNormal), Solid(40, 20, kHover), Solid(40, 20, kPress), Solid(40, 20, kDisable), {});
        b->SetNotifyTarget(&owner);
        b->SetControlId(20008);
        return b;
    }
    // Runs pending events first, so that a command which was posted rather than sent is counted
    // too. The recorder is not cleared in between, so the count adds up over a test: two clicks on
    // each of two buttons read as 2 and then 4.
    std::size_t Commands() {
        QCoreApplication::processEvents();
        return owner.Of(msg::WM_COMMAND).size();
    }

    test::MessageRecorder owner;
};

TEST_F(ControlsTest, ButtonReportsACommandOnlyForAReleaseOverIt) {
    QWidget host;
    CButtonEx* b = MakeButton(&host);
    host.show();
    EXPECT_EQ(b->size(), QSize(40, 20));  // sized to its picture

    // The press lands on the button, but x = 60 lies past its 40 pixels. The release there must
    // drop the pressed state without a command.
    Press(b, {5, 5});
    EXPECT_EQ(b->CurrentState(), CButtonEx::kPressed);
    Move(b, {60, 5});
    Release(b, {60, 5});
    EXPECT_EQ(Commands(), 0u);
    EXPECT_FALSE(b->pressed());

    Press(b, {5, 5});
    Release(b, {10, 8});
    ASSERT_EQ(Commands(), 1u);
    const WindowMessage m = owner.Of(msg::WM_COMMAND)[0];
    // The command carries the control id from MakeButton in wParam and the button's handle in
    // lParam, which is how an owner tells its controls apart.
    EXPECT_EQ(m.wParam, 20008u);
    EXPECT_EQ(m.lParam, HandleParam(b));
}

// A quick pair of clicks through the window system: the second press reaches
// the button only as a double click.
TEST_F(ControlsTest, QuickSecondClickActsAgain) {
    QWidget host;
    // Wide enough for both buttons with a gap between them: plain covers x 0-39 and toggle x
    // 50-89.
    host.resize(100, 40);
    CButtonEx* plain = MakeButton(&host);
    CButtonEx* toggle = MakeButton(&host, SKS_TOGGLE);
    toggle->move(50, 0);
    host.show();
    // The clicks below go to the native window, so it has to be on screen before they are sent.
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&host));

    // The point is in host coordinates and falls on plain; (60, 10) further down is (10, 10)
    // inside toggle. Each double click must give two commands, one for each release.
    QTest::mouseDClick(host.windowHandle(), Qt::LeftButton, {}, QPoint(10, 10));
    EXPECT_EQ(Commands(), 2u);
    EXPECT_FALSE(plain->pressed());

    QTest::mouseDClick(host.windowHandle(), Qt::LeftButton, {}, QPoint(60, 10));
    EXPECT_EQ(Commands(), 4u);
    EXPECT_FALSE(toggle->checked());  // flipped twice
}

TEST_F(ControlsTest, ButtonPicturesFollowHoverPressToggleAndDisabled) {
    QWidget host;
    CButtonEx* b = MakeButton(&host, SKS_TOGGLE);
    host.show();
    EXPECT_EQ(Grab(b).pixel(3, 3), kNormal);
    // A move with no button held is what counts as hovering; leaving brings the normal picture
    // back.
    Move(b, {3, 3}, Qt::NoButton);
    EXPECT_EQ(Grab(b).pixel(3, 3), kHover);
    test::Leave(b);
    EXPECT_EQ(Grab(b).pixel(3, 3), kNormal);

    Press(b, {3, 3});
    Release(b, {3, 3});
    EXPECT_TRUE(b->checked());
    EXPECT_EQ(Grab(b).pixel(3, 3), kPress);  // checked shows the pressed picture
    // The button is still checked at this point, so the disabled picture has to win over the
    // pressed one that a checked button shows.
    b->setEnabled(false);
    EXPECT_EQ(Grab(b).pixel(3, 3), kDisable);
    b->setEnabled(true);
    // The second click flips the toggle back. Both clicks send a command, whichever way the toggle
    // went, hence the 2 below.
    Press(b, {3, 3});
    Release(b, {3, 3});
    EXPECT_FALSE(b->checked());
    EXPECT_EQ(Commands(), 2u);
}

TEST_F(ControlsTest, ShapedButtonIsClippedToItsMaskAndIgnoresReleasesOutsideIt) {
    QWidget host;
    auto* b = new CButtonEx(&host);
    b->AddStyleBits(SKS_SHAPED);
    b->SetNotifyTarget(&owner);
    // Mask: the left column is magenta.
    b->SetImages(Solid(4, 3, kNormal), {}, {}, {}, Solid(4, 3, 0xFF000000, {{0, 0}, {0, 1}, {0, 2}}));
    host.show();
    // The exclusive-or of two regions is empty exactly when they are equal. The picture is 4 x 3
    // and loses column 0, which leaves x 1-3 and y 0-2.
    EXPECT_TRUE((b->mask() ^ QRegion(1, 0, 3, 3)).isEmpty());
    // (0, 1) lies in the magenta column and (2, 1) in the part that is kept, so of these two
    // clicks the second alone may count.
    Press(b, {0, 1});
    Release(b, {0, 1});
    EXPECT_EQ(Commands(), 0u);
    Press(b, {2, 1});
    Release(b, {2, 1});
    EXPECT_EQ(Commands(), 1u);
}

// A ring: the centre pixel is a hole inside the shape, the top-left corner is
// cut from its edge. Clicks go through the window system, which hit-tests the
// mask.
TEST_F(ControlsTest, ShapedButtonTakesClicksInItsHolesAndStillShowsThemSeeThrough) {
    constexpr QRgb kParent = 0xFF5060A0;
    CStaticEx host;
    host.AddStyleBits(SKS_BUFFERED);
    // The host is painted in a colour the button does not use, so a see-through pixel of the
    // button can be recognised in the grab.
    host.SetImages(Solid(20, 20, kParent), {}, {});
    host.resize(20, 20);
    auto* b = new CButtonEx(&host);
    b->AddStyleBits(SKS_SHAPED);
    b->SetNotifyTarget(&owner);
    // The same picture serves as normal picture and as mask, so the hole and the cut corner are in
    // both.
    const SkinPicture ring = Solid(5, 5, kNormal, {{0, 0}, {2, 2}});
    b->SetImages(ring, {}, {}, {}, ring);
    // With the button at (5, 5), host point (7, 7) is the hole at (2, 2), host (5, 5) is the cut
    // corner at (0, 0), and host (6, 6) is the solid pixel (1, 1).
    b->move(5, 5);
    host.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&host));

    // A magenta pixel enclosed by the shape stays in the mask and takes clicks; one connected to
    // the border is taken out.
    EXPECT_TRUE(b->mask().contains(QPoint(2, 2)));
    EXPECT_FALSE(b->mask().contains(QPoint(0, 0)));
    QTest::mouseClick(host.windowHandle(), Qt::LeftButton, {}, QPoint(7, 7));
    EXPECT_EQ(Commands(), 1u);
    QTest::mouseClick(host.windowHandle(), Qt::LeftButton, {}, QPoint(5, 5));
    EXPECT_EQ(Commands(), 1u);  // the cut corner belongs to the parent

    const QImage shown = Grab(&host);
    EXPECT_EQ(shown.pixel(7, 7), kParent);  // the hole is drawn as the picture gives it
    EXPECT_EQ(shown.pixel(5, 5), kParent);
    EXPECT_EQ(shown.pixel(6, 6), kNormal);
}

TEST_F(ControlsTest, ButtonWithoutNormalPictureDrawsNothingAndTracesFourTimes) {
    std::vector<std::string> lines;
    // Set up before the button exists so that it is listening when SetImages runs. It writes into
    // lines by reference, and lines is declared first, so the vector outlives it.
    DebugCapture capture([&](const std::string& l) { lines.push_back(l); });
    CButtonEx b;
    b.SetImages({}, Solid(4, 4, kHover), {}, {}, {});
    EXPECT_EQ(lines.size(), 4u);
    // This loop would pass on an empty list; the count above is what demands the lines.
    for (const auto& l : lines) EXPECT_NE(l.find("Fail LoadImage:0"), std::string::npos);
}

TEST_F(ControlsTest, SourceRectangleSizesTheButtonAndPicksThePicturePart) {
    // The strip holds three cells of 20 x 20, and the middle one alone gets the second colour.
    QImage strip(60, 20, QImage::Format_RGB32);
    strip.fill(kNormal);
    for (int y = 0; y < 20; ++y)
        for (int x = 20; x < 40; ++x) strip.setPixel(x, y, 0xFFABCDEF);
    CButtonEx b;
    // The last argument is left, top, right, bottom within the picture: 40 - 20 by 20 - 0 gives a
    // button of 20 x 20.
    b.SetImages(SkinPicture(strip), {}, {}, {}, {}, {20, 0, 40, 20});
    b.show();
    EXPECT_EQ(b.size(), QSize(20, 20));
    // Button pixel (10, 10) comes from strip pixel (30, 10), inside the middle cell. Ignoring the
    // rectangle's offset would read (10, 10) of the strip and give kNormal.
    EXPECT_EQ(Grab(&b).pixel(10, 10), 0xFFABCDEF);
}

// One row of the table: the edge mask, a point in an area of 200 x 30, and the code expected for
// it.
struct HitCase {
    unsigned mask;
    int x, y;
    int hit;
};

TEST_F(ControlsTest, FrameHitTestTable) {
    // The low bits switch edges on one by one. At (2, 2) mask 7 gives the corner code 13, but mask
    // 1 just the side code 10. At (2, 27) mask 7 gives 10, and adding bit 8 turns that into corner
    // 16, while 8 alone gives 15 along the whole bottom. With 0x100000 even a point at the border
    // is 1. The right and bottom limits are exclusive: x = 200 and y = 30 already give 0.
    const HitCase cases[] = {
        {7, 2, 2, 13},  {7, 198, 10, 11}, {7, 100, 2, 12},     {7, 100, 28, 1},        {7, 197, 2, 14},
        {7, 2, 27, 10}, {7, 198, 27, 11}, {15, 2, 27, 16},     {15, 198, 27, 17},      {8, 100, 27, 15},
        {8, 2, 27, 15}, {8, 198, 27, 15}, {0x100000, 2, 2, 1}, {0x100000, 198, 28, 1}, {0x100000, 100, 15, 1},
        {7, -1, 5, 0},  {7, 200, 5, 0},   {7, 5, 30, 0},       {1, 2, 2, 10},          {4, 198, 2, 12},
    };
    for (const HitCase& c : cases)
        EXPECT_EQ(FrameHitTest(c.x, c.y, 200, 30, c.mask), c.hit) << "mask " << c.mask << " at " << c.x << "," << c.y;
}

TEST_F(ControlsTest, StaticDrawsThreePartsTiledAndPlain) {
    const SkinPicture start = Solid(10, 20, 0xFFAA0000), middle = Solid(7, 20, 0xFF00AA00),
                      end = Solid(6, 20, 0xFF0000AA);
    CStaticEx s;
    s.resize(100, 20);
    // SetStyleBits has to replace the bits that are set, unlike AddStyleBits: the later sections
    // of this test switch the same control to another drawing mode with it.
    s.SetStyleBits(SKS_THREE_PART);
    s.SetImages(start, middle, end);
    QImage shot = Grab(&s);
    // The start picture takes x 0-9 and the end picture x 94-99. That leaves 84 pixels for the
    // middle, twelve copies of 7. The checks sit on both sides of each seam.
    EXPECT_EQ(shot.pixel(0, 5), 0xFFAA0000);
    EXPECT_EQ(shot.pixel(9, 5), 0xFFAA0000);
    EXPECT_EQ(shot.pixel(10, 5), 0xFF00AA00);
    EXPECT_EQ(shot.pixel(93, 5), 0xFF00AA00);
    EXPECT_EQ(shot.pixel(94, 5), 0xFF0000AA);
    EXPECT_EQ(shot.pixel(99, 19), 0xFF0000AA);

    // Without a middle picture the first one is tiled over the whole width,
    // over the end picture, which shows only through its magenta pixels.
    s.SetImages(Solid(10, 20, 0xFFAA0000, {{9, 0}}), {}, end);
    shot = Grab(&s);
    EXPECT_EQ(shot.pixel(50, 5), 0xFFAA0000);
    EXPECT_EQ(shot.pixel(99, 5), 0xFFAA0000);
    // The tenth tile starts at x = 90, so its magenta pixel (9, 0) falls on (99, 0), where the end
    // picture lies beneath. One row with no magenta, as at (99, 5), shows the tile itself.
    EXPECT_EQ(shot.pixel(99, 0), 0xFF0000AA);

    // Tiled down: a 2-row picture repeats every 2 rows.
    QImage rows(8, 2, QImage::Format_RGB32);
    rows.fill(0xFF111111);
    for (int x = 0; x < 8; ++x) rows.setPixel(x, 1, 0xFF777777);
    s.SetStyleBits(SKS_TILE_VERT);
    // Nine rows are no multiple of the picture's two, so the last copy is cut: y = 8 shows row 0
    // again.
    s.resize(8, 9);
    s.SetImages(SkinPicture(rows));
    shot = Grab(&s);
    for (int y = 0; y < 9; ++y) EXPECT_EQ(shot.pixel(4, y), y % 2 ? 0xFF777777 : 0xFF111111) << y;

    // Plain: copied once at its own size, opaque (magenta stays magenta).
    s.SetStyleBits(0);
    s.resize(30, 30);
    s.SetImages(Solid(10, 10, 0xFF123456, {{1, 1}}));
    shot = Grab(&s);
    EXPECT_EQ(shot.pixel(5, 5), 0xFF123456);
    EXPECT_EQ(shot.pixel(1, 1), kMagentaKey);
}

TEST_F(ControlsTest, StaticDrawsItsTextInItsColour) {
    CStaticEx s;
    s.resize(120, 24);
    s.AddStyleBits(SKS_TEXT);
    s.SetImages(Solid(120, 24, 0xFF000000));
    // Pure green on a black picture lets the loop below pick out text pixels by their channels,
    // leaving out the faint ones at the edges of the letters.
    s.textColor = QColor(0, 255, 0);
    s.fontSize = 140;
    // Taken before any text is set, to show that the middle of the control is black without it.
    const QImage blank = Grab(&s);
    s.SetText(QStringLiteral("LKV-20"));
    const QImage shot = Grab(&s);
    // Both limits start outside the picture, so the first text pixel sets them both. A text from
    // column 30 to 88 would leave 30 pixels on the left and 119 - 88 = 31 on the right.
    int green = 0, minX = 999, maxX = -1;
    for (int y = 0; y < 24; ++y)
        for (int x = 0; x < 120; ++x)
            if (qGreen(shot.pixel(x, y)) > 128 && qRed(shot.pixel(x, y)) < 60) {
                ++green;
                minX = std::min(minX, x);
                maxX = std::max(maxX, x);
            }
    // Asks for a real amount of text, without which minX and maxX would keep their starting values
    // and say nothing about centring.
    EXPECT_GT(green, 20);
    EXPECT_EQ(blank.pixel(60, 12), 0xFF000000u);
    // Centred: about as much room left as right.
    EXPECT_LT(std::abs(minX - (119 - maxX)), 6);
    EXPECT_EQ(DefaultStaticTextColor(), ColorFromHls(217, 105, 200));
    // The arguments are hue, lightness and saturation, each on a scale up to 240. Hue 80 is a
    // third of the circle and gives green, lightness 120 is the pure colour, and 240 is white.
    EXPECT_EQ(ColorFromHls(0, 120, 240), QColor(255, 0, 0));
    EXPECT_EQ(ColorFromHls(80, 120, 240), QColor(0, 255, 0));
    EXPECT_EQ(ColorFromHls(0, 240, 0), QColor(255, 255, 255));
}

// Word break: a text too wide for one line takes two; one that does not fit
// even so is one line cut with an ellipsis, as without the flag.
TEST_F(ControlsTest, StaticWrapsItsTextWithWordBreak) {
    CStaticEx s;
    s.resize(120, 60);
    s.AddStyleBits(SKS_TEXT);
    s.SetImages(Solid(120, 60, 0xFF000000));
    s.textColor = QColor(0, 255, 0);
    s.textFormat = kTextCenter | kTextVCenter | kTextWordBreak;
    // Lists the rows that hold at least one text pixel, from top to bottom. The break keeps a row
    // from being entered twice. The control is captured by reference, so each call paints its
    // current text and format.
    const auto inkedRows = [&] {
        const QImage shot = Grab(&s);
        std::vector<int> rows;
        for (int y = 0; y < shot.height(); ++y)
            for (int x = 0; x < shot.width(); ++x)
                if (qGreen(shot.pixel(x, y)) > 128) {
                    rows.push_back(y);
                    break;
                }
        return rows;
    };
    // Counts runs of adjoining rows, which is the number of text lines as long as blank rows part
    // them: {5, 6, 7, 20, 21} gives 2. The rows must be in rising order; an empty list gives 0.
    const auto bands = [](const std::vector<int>& rows) {
        int n = rows.empty() ? 0 : 1;
        for (std::size_t i = 1; i < rows.size(); ++i) n += rows[i] > rows[i - 1] + 1 ? 1 : 0;
        return n;
    };
    s.SetText(QStringLiteral("Wrapped over two lines"));
    EXPECT_EQ(bands(inkedRows()), 2);
    s.SetText(QStringLiteral("First\nsecond"));
    EXPECT_EQ(bands(inkedRows()), 2);
    s.SetText(QStringLiteral("Far too many words to fit into this small static in any way at all"));
    EXPECT_EQ(bands(inkedRows()), 1);
    // The same words that took two lines above must now stay on one, so the difference comes from
    // the format flag.
    s.textFormat = kTextCenter | kTextVCenter | kTextSingleLine;
    s.SetText(QStringLiteral("Wrapped over two lines"));
    EXPECT_EQ(bands(inkedRows()), 1);
}

TEST_F(ControlsTest, FrameBodyDragMovesTheTargetKeepingItsSize) {
    QWidget frame;
    frame.setGeometry(100, 100, 300, 200);
    auto* bar = new CStaticEx(&frame);
    bar->setGeometry(0, 0, 300, 30);
    // With this mask every point inside the bar is a body hit, as the hit-test table shows, so a
    // press anywhere on it drags the frame.
    bar->SetFrame(0x100000, &frame);
    bar->AddStyleBits(SKS_FRAME);
    bar->SetNotifyTarget(&owner);
    frame.show();
    const QRect before = frame.frameGeometry();
    Press(bar, {150, 15});
    EXPECT_EQ(frameDragHit, kHitClient);
    // From (150, 15) to (170, 5) is 20 right and 10 up, the shift expected of the frame below.
    Move(bar, {170, 5});
    Release(bar, {170, 5});
    EXPECT_EQ(frame.frameGeometry(), before.translated(20, -10));
    EXPECT_EQ(owner.Of(msg::WM_LBUTTONDOWN).size(), 1u);
    EXPECT_EQ(owner.Of(msg::WM_LBUTTONUP).size(), 1u);
    EXPECT_TRUE(owner.Of(msg::WM_MOUSEMOVE).empty());  // body moves are not forwarded
}

TEST_F(ControlsTest, FrameEdgeDragIsForwardedToTheOwnerWithItsHitCode) {
    QWidget frame;
    frame.setGeometry(50, 50, 200, 100);
    // The minimum is wider than the 200 set above but lower than the 100, so just the width has to
    // give way: the final size is 250 x 100.
    frame.setMinimumSize(250, 80);
    auto* edge = new CStaticEx(&frame);
    edge->setGeometry(0, 70, 200, 30);
    edge->SetFrame(kFrameBottom, &frame);
    edge->AddStyleBits(SKS_FRAME);
    edge->SetNotifyTarget(&owner);
    frame.show();
    // This variable is shared between tests and may still hold the code of an earlier drag;
    // clearing it shows that the press below sets it.
    frameDragHit = 0;
    // y = 28 is near the lower end of the 30-pixel strip and x = 100 is far from its corners, so
    // the bottom edge is hit.
    Press(edge, {100, 28});
    EXPECT_EQ(frameDragHit, kHitBottom);
    Move(edge, {100, 35});
    Move(edge, {100, 40});
    Release(edge, {100, 40});
    ASSERT_EQ(owner.Of(msg::WM_LBUTTONDOWN).size(), 1u);
    const auto moves = owner.Of(msg::WM_MOUSEMOVE);
    ASSERT_EQ(moves.size(), 2u);
    // Positions are packed with y in the high word and x in the low one, in the strip's own
    // coordinates. y = 40 is beyond its 30 rows, so a drag goes on being forwarded after the
    // pointer has left the strip.
    EXPECT_EQ(HiWord(moves[1].lParam), 40);
    EXPECT_EQ(moves[1].wParam, msg::MK_LBUTTON);
    ASSERT_EQ(owner.Of(msg::WM_LBUTTONUP).size(), 1u);
    EXPECT_EQ(LoWord(owner.Of(msg::WM_LBUTTONDOWN)[0].lParam), 100);
    // Released: the target grows to its minimum tracking size where smaller.
    EXPECT_EQ(frame.size(), QSize(250, 100));
    // The order of what the owner saw.
    std::vector<msg::MessageId> order;
    for (const auto& m : owner.messages) order.push_back(m.number);
    EXPECT_EQ(order, (std::vector<msg::MessageId>{msg::WM_LBUTTONDOWN, msg::WM_MOUSEMOVE, msg::WM_MOUSEMOVE,
                                                  msg::WM_LBUTTONUP}));
}

// Slider 200 wide, thumb 20, no insets, range 0-100.
class SliderTest : public ControlsTest {
  protected:
    void SetUp() override {
        // The base part has to run first, before the slider is created.
        ControlsTest::SetUp();
        slider = new CSliderCtrlEx(&host);
        slider->setGeometry(0, 0, 200, 12);
        slider->SetImages(Solid(20, 12, kNormal), Solid(20, 12, kHover), Solid(20, 12, kPress), Solid(20, 12, kDisable),
                          Solid(4, 12, 0xFF00C000));
        slider->SetNotifyTarget(&owner);
        host.show();
    }
    // Unlike Commands, this runs no events: it returns what the owner has recorded so far.
    std::vector<WindowMessage> Scrolls() { return owner.Of(msg::WM_HSCROLL); }

    // A widget needs an application object, and this member is constructed before SetUp runs, so
    // it depends on the WithApp base having been constructed earlier.
    QWidget host;
    CSliderCtrlEx* slider = nullptr;
};

TEST_F(SliderTest, GeometryOfTheExample) {
    const SliderGeometry g = slider->Geometry();
    // Travel is counted for the thumb's centre: it starts at half a thumb, 10, and is 200 - 20 =
    // 180 long. Position 50 puts the centre at 10 + 50 * 180 / 100 = 100, hence a thumb from 90 to
    // 110.
    EXPECT_EQ(g.TravelStart(), 10);
    EXPECT_EQ(g.TravelLength(), 180);
    EXPECT_EQ(g.ThumbRect(50), (Rect{90, 0, 110, 12}));
    EXPECT_EQ(g.ThumbRect(0).left, 0);
    EXPECT_EQ(g.ThumbRect(100).left, 180);
    EXPECT_EQ(g.PositionFromX(10), 0);
    EXPECT_EQ(g.PositionFromX(190), 100);
    EXPECT_EQ(g.PositionFromX(100), 50);
    // (0 - 10) * 100 / 180 is -5.6, cut towards zero to -5.
    EXPECT_EQ(g.PositionFromX(0), -5);  // callers clamp
    Press(slider, {100, 5});
    EXPECT_EQ(slider->GetPos(), 50);
    EXPECT_TRUE(Scrolls().empty());  // nothing on the press
}

TEST_F(SliderTest, PaintsFillToTheThumbCentreAndTheThumbState) {
    slider->SetPos(50);
    QImage shot = Grab(slider);
    EXPECT_EQ(shot.pixel(50, 5), 0xFF00C000);
    // x = 95 lies in the fill, which ends at the centre 100, and in the thumb, which covers
    // 90-109; the thumb has to be painted on top.
    EXPECT_EQ(shot.pixel(95, 5), kNormal);
    Move(slider, {100, 5}, Qt::NoButton);
    EXPECT_TRUE(slider->thumbHover());
    EXPECT_EQ(Grab(slider).pixel(95, 5), kHover);
    slider->setEnabled(false);
    test::Leave(slider);
    EXPECT_EQ(Grab(slider).pixel(95, 5), kDisable);
}

TEST_F(SliderTest, DragTracksAndReleaseEnds) {
    // With a maximum of 128, x = 100 is 90 * 128 / 180 = 64. x = 199 would give 134 and is held at
    // 128.
    slider->SetRangeMax(128);
    Press(slider, {10, 5});
    Move(slider, {100, 5});
    Move(slider, {199, 5});  // beyond the travel's end: clamped
    Release(slider, {199, 5});
    const auto s = Scrolls();
    // Two moves and the release make three; the press adds none. The assertion stops the test
    // before a shorter list is indexed.
    ASSERT_EQ(s.size(), 3u);
    EXPECT_EQ(ScrollCode(s[0].wParam), msg::SB_THUMBTRACK);
    EXPECT_EQ(ScrollPosition(s[1].wParam), 128);
    EXPECT_EQ(ScrollCode(s[1].wParam), msg::SB_THUMBTRACK);
    EXPECT_EQ(ScrollCode(s[2].wParam), msg::SB_ENDSCROLL);
    EXPECT_EQ(ScrollPosition(s[2].wParam), 128);
    EXPECT_EQ(s[2].lParam, HandleParam(slider));
}

// Position sliders range over a recording's frames: positions past 65,535
// reach the owner whole.
TEST_F(SliderTest, PositionsBeyondSixteenBitsReachTheOwner) {
    slider->SetRangeMax(200000);
    // 150000 of 200000 over a travel of 180 from x = 10: x = 10 + 135.
    Press(slider, {10, 5});
    Move(slider, {145, 5});
    Release(slider, {145, 5});
    EXPECT_EQ(slider->GetPos(), 150000);
    const auto s = Scrolls();
    ASSERT_EQ(s.size(), 2u);
    EXPECT_EQ(ScrollCode(s[0].wParam), msg::SB_THUMBTRACK);
    EXPECT_EQ(ScrollPosition(s[0].wParam), 150000);
    EXPECT_EQ(ScrollCode(s[1].wParam), msg::SB_ENDSCROLL);
    EXPECT_EQ(ScrollPosition(s[1].wParam), 150000);
    // The far end: the range's maximum, also past 65,535 * 3.
    Press(slider, {10, 5});
    // No move comes before this release, so the release itself must take the position from its
    // point: 189 * 200000 / 180 = 210000, held at the maximum.
    Release(slider, {199, 5});
    EXPECT_EQ(ScrollPosition(Scrolls().back().wParam), 200000);
}

TEST_F(SliderTest, DragThatLeavesTheSliderEndsWithoutAnEndNotification) {
    Press(slider, {100, 5});
    Move(slider, {120, 5});
    // y = 40 is below the slider's 12 rows, which ends the drag silently. The move and the release
    // after it must then do nothing.
    Move(slider, {120, 40});  // the pointer left the slider
    Move(slider, {150, 40});
    Release(slider, {150, 40});
    const auto s = Scrolls();
    ASSERT_EQ(s.size(), 1u);
    EXPECT_EQ(ScrollCode(s[0].wParam), msg::SB_THUMBTRACK);
    EXPECT_FALSE(slider->pressed());
}

TEST_F(SliderTest, EmptyRangeAndNoTravelDoNotDivideByZero) {
    // Two values could become a zero divisor: the range, here raised from -4 to 0, and the travel,
    // brought to 0 further down by a slider just as wide as its thumb.
    slider->SetRangeMax(-4);
    EXPECT_EQ(slider->rangeMax(), 0);
    slider->SetPos(7);
    EXPECT_EQ(slider->GetPos(), 0);
    EXPECT_EQ(slider->Geometry().ThumbRect(0).left, 0);
    EXPECT_EQ(slider->Geometry().PositionFromX(150), 0);
    Press(slider, {150, 5});
    Release(slider, {150, 5});
    // The picture is not looked at; the call makes the paint code run with an empty range.
    Grab(slider);
    slider->SetRangeMax(100);
    slider->resize(20, 12);  // travel length 0
    EXPECT_EQ(slider->Geometry().TravelLength(), 0);
    EXPECT_EQ(slider->Geometry().PositionFromX(15), 0);
    slider->SetPos(40);
    Grab(slider);
    EXPECT_EQ(slider->Geometry().ThumbRect(40).left, 0);
}

TEST_F(SliderTest, RangeChangeClampsThePosition) {
    slider->SetPos(90);
    // The position has to move down with the range, from 90 to 50, or the thumb would lie beyond
    // its travel.
    slider->SetRangeMax(50);
    EXPECT_EQ(slider->GetPos(), 50);
    slider->SetPos(-3);
    EXPECT_EQ(slider->GetPos(), 0);
}

// Two items: a panel at (100, 50) and a button inside it at (120, 60).
class TwoItemSkin : public SkinSource {
  public:
    // Returns the rectangle relative to the given origin. With the panel's corner (100, 50) as
    // origin, the button becomes (20, 10) to (50, 30). An unknown id gives an empty rectangle.
    Rect GetRect(SkinId id, const Rect& origin) const override {
        if (id == kPanel) return {100 - origin.left, 50 - origin.top, 400 - origin.left, 300 - origin.top};
        if (id == kButton) return {120 - origin.left, 60 - origin.top, 150 - origin.left, 80 - origin.top};
        return {};
    }
    // The button's pictures come in the order SetImages takes them, with empty entries for those
    // the skin lacks; an unknown id gives an empty list.
    std::vector<SkinPicture> GetImages(SkinId id) const override {
        if (id == kPanel) return {Solid(300, 250, 0xFF445566)};
        if (id == kButton) return {Solid(30, 20, kNormal), Solid(30, 20, kHover), {}, {}, {}};
        return {};
    }
    static constexpr SkinId kPanel = 0x10000100, kButton = 0x10000106;
};

TEST_F(ControlsTest, ControlsAreCreatedWhereTheSkinPutsThemWithItsPictures) {
    TwoItemSkin skin;
    QWidget window;
    CStaticEx* panel = CreateSkinStatic(skin, &window, {TwoItemSkin::kPanel, {}, 0, &owner, SKS_BUFFERED});
    // Child widgets are placed relative to their parent, so the panel's own rectangle is handed on
    // as the origin for what is created inside it.
    const Rect origin = skin.GetRect(TwoItemSkin::kPanel, {});
    CButtonEx* button = CreateSkinButton(skin, panel, {TwoItemSkin::kButton, origin, 23571, &owner, SKS_HAND_CURSOR});
    CSliderCtrlEx* none = CreateSkinSlider(skin, panel, {0x1234, origin, 1, &owner, 0});
    window.show();
    EXPECT_EQ(panel->geometry(), QRect(100, 50, 300, 250));
    EXPECT_EQ(button->geometry(), QRect(20, 10, 30, 20));
    // A skin button gets parent background and hover tracking on top of the style asked for, while
    // the static keeps exactly the bits it was given.
    EXPECT_EQ(button->styleBits(), SKS_PARENT_BKGND | SKS_TRACK_HOVER | SKS_HAND_CURSOR);
    EXPECT_EQ(panel->styleBits(), SKS_BUFFERED);
    EXPECT_EQ(Grab(button).pixel(5, 5), kNormal);
    EXPECT_EQ(Grab(panel).pixel(250, 200), 0xFF445566u);
    Press(button, {5, 5});
    Release(button, {5, 5});
    ASSERT_EQ(Commands(), 1u);
    EXPECT_EQ(owner.Of(msg::WM_COMMAND)[0].wParam, 23571u);
    // An id the skin does not know: an empty, pictureless control.
    EXPECT_TRUE(none->geometry().isEmpty());
}

}  // namespace
}  // namespace lkv
