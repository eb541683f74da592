// SPDX-License-Identifier: GPL-3.0-or-later
// The program end to end, on a private X server with and without a window
// manager: start-up behind the viewing password, where the frame and its
// panels land and how they look, the single running copy, full screen, the
// ways out, and the start without the resource module.

#include <gtest/gtest.h>

#include <sys/stat.h>

#include <QRegion>

#include <algorithm>
#include <array>
#include <csignal>
#include <fstream>
#include <iterator>
#include <map>
#include <set>

#include "tests/program/PlayerRun.h"
#include "tests/program/ScreenChecks.h"
#include "tests/support/FfmpegClip.h"
#include "tests/support/Process.h"
#include "tests/support/Wait.h"

namespace lkv::test {
namespace {


// Without a window manager the program's own geometry is exact; a manager may
// nudge a window by a few pixels.
int Slack(const Desktop& d) { return d.Managed() ? 4 : 0; }

// Position and size are compared one by one, so each of the four may be off by the slack. With a
// slack of 4, an x of 464 passes for 460 and 465 fails; with 0 the rectangles must be equal.
bool Near(const QRect& a, const QRect& b, int slack) {
    return std::abs(a.x() - b.x()) <= slack && std::abs(a.y() - b.y()) <= slack &&
           std::abs(a.width() - b.width()) <= slack && std::abs(a.height() - b.height()) <= slack;
}

std::string Describe(const QRect& r) {
    return "(" + std::to_string(r.x()) + "," + std::to_string(r.y()) + " " + std::to_string(r.width()) + "x" +
           std::to_string(r.height()) + ")";
}

// A file that cannot be opened reads as an empty text. Waits that poll a file can therefore start
// before the program has written it, and a check that a text is absent also holds when there is no
// file.
std::string ReadAll(const std::filesystem::path& file) {
    std::ifstream in(file);
    return std::string((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
}

// Matches do not overlap: "aa" is counted twice in "aaaa". The search moves on by the length of
// what it looks for, so that text must hold at least one character or the loop would not end.
std::size_t Count(const std::string& text, const std::string& what) {
    std::size_t n = 0;
    for (std::size_t at = text.find(what); at != std::string::npos; at = text.find(what, at + what.size())) ++n;
    return n;
}

// A failed save marks the test as failed but lets it go on. A null image cannot be saved, so
// passing the result of a shot that timed out is reported here too.
void SaveArtefact(const QImage& image, const std::string& name) {
    std::filesystem::create_directories(ArtefactFolder());
    EXPECT_TRUE(image.save(QString::fromStdString((ArtefactFolder() / name).string()))) << name;
}

// Share of the area's pixels that are neither black nor the root's colour.
double PaintedShare(const QImage& image, const QRect& area) {
    // The area is in the image's own coordinates, must lie inside it and must not be empty, since
    // its size is the divisor below.
    int painted = 0;
    for (int y = area.top(); y <= area.bottom(); ++y)
        for (int x = area.left(); x <= area.right(); ++x) {
            // The mask drops the alpha byte, so that a pixel counts by its red, green and blue
            // alone.
            const QRgb p = image.pixel(x, y) & 0xffffff;
            if (p != 0 && p != (kRootColour & 0xffffff)) ++painted;
        }
    // QRect's right() and bottom() are the last column and row inside the area, which is why the
    // loops include them and visit exactly width times height pixels.
    return double(painted) / double(area.width() * area.height());
}

// The area once its windows have painted it and, unless it shows a playing
// video, it has come to rest.
QImage PaintedShot(XSession& x, const QRect& area, bool moving = false) {
    // Works in two stages: first poll until more than 0.3 of the area is painted, then, for a
    // still area, until the grabs stop changing. Either stage running out of time gives a null
    // image, which callers must check before reading pixels.
    QImage shot;
    const bool painted = WaitUntil(
        [&] {
            // The grab is stored outside the lambda, so the very image that passed the check is
            // the one handed back, not a later one.
            shot = x.Grab(area);
            return !shot.isNull() && PaintedShare(shot, shot.rect()) > 0.3;
        },
        kWindowWait, std::chrono::milliseconds(20));
    if (!painted) return {};
    if (moving) return shot;
    // A window may pass the painted check while half drawn. Asking for 300 ms without a change
    // keeps such a shot out; a playing video would not settle, so it leaves before this step.
    const bool steady = WaitUntilSteady(
        [&] {
            shot = x.Grab(area);
            // The bytes are copied out of the image, so the value from one poll stays comparable
            // after the next grab has replaced the shot.
            return QByteArray(reinterpret_cast<const char*>(shot.constBits()), qsizetype(shot.sizeInBytes()));
        },
        std::chrono::milliseconds(300), kWindowWait);
    return steady ? shot : QImage();
}

// The frame's rounded corners: rows 0-4 lose 5, 3, 2, 1, 1 pixels at each end,
// at the top and, mirrored, at the bottom.
QRegion RoundedFrame(int w, int h) {
    // Starts from the full-width band between the corners. For 1000x698 that is rows 5 to 692, and
    // the loop adds rows 0 to 4 and 693 to 697. The height must be above 10 for the band to exist.
    QRegion region(0, 5, w, h - 10);
    const int cut[5] = {5, 3, 2, 1, 1};
    for (int row = 0; row < 5; ++row) {
        // At a width of 1000, row 0 runs from x 5 to 994 and row 4 from 1 to 998; the next line
        // lays the same strip on the mirrored row.
        region += QRect(cut[row], row, w - 2 * cut[row], 1);
        region += QRect(cut[row], h - 1 - row, w - 2 * cut[row], 1);
    }
    return region;
}

// Joins the rectangles into one region, so two shapes compare by the area they cover, however the
// server splits it into rectangles or orders them. No rectangles give an empty region.
QRegion RegionOf(const std::vector<QRect>& rects) {
    QRegion region;
    for (const QRect& r : rects) region += r;
    return region;
}

std::string Describe(const QRegion& region) {
    std::string text;
    for (const QRect& r : region) text += Describe(r) + " ";
    return text;
}

// GoogleTest builds a new fixture for each test, so no desktop is shared between tests. A
// PlayerRun declared in a test body is destroyed before this member, so the program goes before
// its screen does.
class ProgramTest : public ::testing::Test {
  protected:
    // The default size matters to callers: the tests that write down a frame at (460, 86) or a
    // full screen of 1920x1080 rely on it.
    void StartDesktop(const Lane& lane, int width = 1920, int height = 1080) {
        ASSERT_TRUE(desktop_.Start(width, height, lane.windowManager)) << desktop_.Error();
    }
    Desktop desktop_;
};

// --- start-up, placement and looks, on both screen sizes

struct Placement {
    Lane lane;
    int screenWidth, screenHeight;
    // Where the main window must end up, in screen coordinates; its panels hang below this
    // rectangle and are not part of it.
    QRect frame;
};

// GoogleTest finds this function through the type's namespace and uses it to name the parameter in
// failure messages, so it has to stay beside Placement.
void PrintTo(const Placement& p, std::ostream* out) {
    *out << p.lane.name << " on " << p.screenWidth << "x" << p.screenHeight;
}

class StartUp : public ProgramTest, public ::testing::WithParamInterface<Placement> {};

// One run of the program from first start to exit. The steps build on each other: the dialog must
// be up before the password is set, the frame must be placed before its shape and pixels are read,
// and the close button comes last.
TEST_P(StartUp, PasswordDialogThenFrameAndPanelsInPlace) {
    const Placement& p = GetParam();
    StartDesktop(p.lane, p.screenWidth, p.screenHeight);
    // Keeps the artefacts of the four parameter sets apart, as in main-<lane>-1920x1080.png.
    const std::string tag =
        std::string(p.lane.name) + "-" + std::to_string(p.screenWidth) + "x" + std::to_string(p.screenHeight);
    PlayerRun run(desktop_);
    ASSERT_TRUE(run.Start());

    // First start: the dialog that sets a password, centred on the screen.
    const std::optional<TopLevel> dialog = run.WaitForWindow(QSize(400, 260));
    ASSERT_TRUE(dialog) << "no password dialog; stderr:\n" << run.Errors();
    EXPECT_EQ(dialog->name, "LKV-20 Player");
    // On 1920x1080 this gives (760, 410), on 1366x768 (483, 254).
    const QRect centred((p.screenWidth - 400) / 2, (p.screenHeight - 260) / 2, 400, 260);
    // The dialog is held less strictly than the frame: 30 pixels off the centre are accepted on a
    // bare server and 34 under a manager.
    EXPECT_TRUE(Near(dialog->geometry, centred, Slack(desktop_) + 30)) << Describe(dialog->geometry);
    EXPECT_EQ(run.Windows().size(), 1u) << "only the dialog shows before the password";
    ASSERT_TRUE(desktop_.Focus(dialog->window));
    const QImage dialogShot = PaintedShot(desktop_.x(), dialog->geometry);
    ASSERT_FALSE(dialogShot.isNull()) << "the dialog does not paint";
    SaveArtefact(dialogShot, "password-" + tag + ".png");

    // The password is an odd enough text to be searched for later in the settings file, where it
    // must not appear.
    const std::optional<TopLevel> found = run.SetPasswordAndWaitForFrame("road-42");
    ASSERT_TRUE(found) << "no main window; stderr:\n" << run.Errors();
    EXPECT_EQ(found->name, "LKV-20 Player");
    TopLevel frame = *found;
    // The frame and its three panels below it, left to right.
    const int slack = Slack(desktop_);
    std::vector<TopLevel> panels;
    // Each poll writes what it found to frame and panels. The checks below then use the values of
    // the poll that succeeded, and the failure message shows those of the last try.
    auto placed = [&] {
        const std::optional<TopLevel> f = run.Frame();
        if (!f) return false;
        frame = *f;
        panels = run.PanelsBelow(frame);
        // Position and panel count are asked for together, as the panels may appear after the
        // frame or follow it while it moves to its place.
        return Near(frame.geometry, p.frame, slack) && panels.size() == 3;
    };
    ASSERT_TRUE(WaitUntil(placed, kWindowWait, std::chrono::milliseconds(20)))
        << "frame at " << Describe(frame.geometry) << ", panels below it: " << panels.size();
    // Offsets from the frame's lower left corner. The widths 290, 420 and 290 add up to the
    // frame's 1000, so the panels touch and leave no gap.
    const QRect expectedPanels[3] = {{0, 0, 290, 170}, {290, 0, 420, 170}, {710, 0, 290, 170}};
    for (int i = 0; i < 3; ++i) {
        // QRect's bottom() is the last row inside the rectangle, hence the 1: a frame at y 86 with
        // height 698 ends on row 783 and its panels begin on row 784.
        const QRect expected = expectedPanels[i].translated(frame.geometry.left(), frame.geometry.bottom() + 1);
        EXPECT_TRUE(Near(panels[std::size_t(i)].geometry, expected, slack))
            << "panel " << i << " at " << Describe(panels[std::size_t(i)].geometry) << ", expected "
            << Describe(expected);
    }

    // The rounded corners, exactly as the frame cuts them.
    const int w = frame.geometry.width(), h = frame.geometry.height();
    // The expected region is built from the measured width and height, not from the table, so the
    // shape must match exactly even where a window manager changed the size by a few pixels.
    const QRegion shape = RegionOf(desktop_.x().BoundingShape(frame.window));
    EXPECT_EQ(shape, RoundedFrame(w, h)) << "shape " << Describe(shape) << "\nexpected "
                                         << Describe(RoundedFrame(w, h));

    // On a bare server the program's windows are children of the root, so the root's own stack
    // shows their order. A manager may put them inside windows of its own, so the other branch
    // asks for its client list instead.
    if (!desktop_.Managed()) {
        // The panels sit right above the frame: nothing in between.
        const std::vector<xcb_window_t> stack = desktop_.x().RootStacking();
        // Gives a window's index in the stack, or the stack's size when it is not there; the check
        // on the frame's index below relies on that.
        const auto at = [&stack](xcb_window_t win) {
            return std::find(stack.begin(), stack.end(), win) - stack.begin();
        };
        const auto frameAt = at(frame.window);
        std::vector<std::ptrdiff_t> panelAt;
        for (const TopLevel& panel : panels) panelAt.push_back(at(panel.window));
        // The order among the panels does not matter. Sorted, the first index is the lowest panel
        // and the last the highest.
        std::sort(panelAt.begin(), panelAt.end());
        ASSERT_LT(frameAt, std::ptrdiff_t(stack.size()));
        EXPECT_GT(panelAt.front(), frameAt);
        // Looks at each window between the frame and the highest panel. With the frame at 3 and
        // panels at 4, 6 and 7, entry 5 is accepted only if it is not shown.
        for (std::ptrdiff_t i = frameAt + 1; i < panelAt.back(); ++i) {
            const bool isPanel = std::find(panelAt.begin(), panelAt.end(), i) != panelAt.end();
            // The root's stack also lists windows that are not mapped. These cannot come between
            // anything on the screen, so only a window found among the shown top levels counts.
            const bool shown = [&] {
                for (const TopLevel& t : desktop_.x().TopLevels())
                    if (t.window == stack[std::size_t(i)]) return true;
                return false;
            }();
            EXPECT_TRUE(isPanel || !shown) << "a shown window between the frame and its panels";
        }
    } else {
        const std::vector<xcb_window_t> clients = desktop_.x().ClientStacking();
        EXPECT_NE(std::find(clients.begin(), clients.end(), frame.window), clients.end())
            << "the window manager does not list the frame";
    }

    // What shows: the corners let the root through, the panels are painted.
    const QRect whole = frame.geometry.united(panels.back().geometry).united(panels.front().geometry);
    const QImage shot = PaintedShot(desktop_.x(), whole);
    ASSERT_FALSE(shot.isNull());
    SaveArtefact(shot, "main-" + tag + ".png");
    // Translates from the frame's coordinates to the shot's. It is (0, 0) when frame and panels
    // line up, and differs when a manager has moved a panel further left.
    const QPoint origin = frame.geometry.topLeft() - whole.topLeft();
    EXPECT_EQ(shot.pixel(origin + QPoint(4, 0)), kRootColour) << "(4,0) is cut off";
    EXPECT_NE(shot.pixel(origin + QPoint(5, 0)), kRootColour) << "(5,0) is the frame's";
    // The mirrored corner: at a width of 1000 the last row loses x 995 to 999, so 995 shows the
    // root and 994 is the frame's last pixel there.
    EXPECT_EQ(shot.pixel(origin + QPoint(w - 5, h - 1)), kRootColour);
    EXPECT_NE(shot.pixel(origin + QPoint(w - 6, h - 1)), kRootColour);
    // Down the left edge the cut is one pixel wide on row 4 and gone on row 5, which pins the
    // corner's height as the checks above pin its width.
    EXPECT_EQ(shot.pixel(origin + QPoint(0, 4)), kRootColour);
    EXPECT_NE(shot.pixel(origin + QPoint(0, 5)), kRootColour);
    // Each panel paints in its own time (the map's web view starts a process
    // of its own): wait for each, on fresh grabs.
    for (const TopLevel& panel : panels) {
        // Two pixels are left off at each side, so that an edge or a panel nudged by a pixel does
        // not weigh on the share.
        const QRect inside = panel.geometry.adjusted(2, 2, -2, -2);
        double share = 0;
        EXPECT_TRUE(WaitUntil(
            [&] {
                const QImage grab = desktop_.x().Grab(inside);
                // A failed grab counts as nothing painted, so the wait tries again instead of
                // ending the test.
                share = grab.isNull() ? 0 : PaintedShare(grab, grab.rect());
                return share > 0.9;
            },
            kWindowWait))
            << "panel at " << Describe(panel.geometry) << " not painted (" << share << ")";
    }

    // The password is kept as a salted hash, readable by the user alone.
    const std::string settings = ReadAll(desktop_.SettingsFile());
    // The hash is recognised by its crypt prefix, which names the yescrypt method; the rest
    // depends on the salt and differs from run to run, so it is not compared.
    EXPECT_NE(settings.find("\"USER_PASSWORD\"=\"$y$"), std::string::npos) << settings;
    EXPECT_EQ(settings.find("road-42"), std::string::npos);
    struct stat st {};
    ASSERT_EQ(::stat(desktop_.SettingsFile().c_str(), &st), 0);
    // The mask keeps the set-user, set-group and sticky bits as well as the nine permission bits,
    // so the mode must be exactly 0600 and not merely closed to others.
    EXPECT_EQ(st.st_mode & 07777, 0600u);

    // A Space released in the main window toggles playback, on the debug channel.
    ASSERT_TRUE(desktop_.Focus(frame.window));
    // Sends one press and release. The wait below accepts the first message it sees; whether there
    // was just one is settled after the program has ended.
    desktop_.Xdotool({"key", "space"});
    EXPECT_TRUE(WaitUntil([&] { return Count(run.Errors(), "VK_SPACE!!!!!!!!!!!!!!!!") >= 1; }, kWindowWait))
        << run.Errors();

    // The close button at the title bar's right ends the program and all it started.
    ASSERT_TRUE(desktop_.Click(frame.geometry.right() - 19, frame.geometry.top() + 16));
    const std::optional<ProcessResult> end = run.WaitForExit();
    ASSERT_TRUE(end) << "still running after the close button";
    EXPECT_EQ(end->exitCode, 0);
    // Asked separately from the exit above, as processes the program started may take longer to go
    // than the program itself.
    EXPECT_TRUE(WaitUntil([&] { return desktop_.NoProcessLeft(); }, kExitWait));
    // Counted now because the program can write nothing more: a second toggle that came late would
    // show here.
    EXPECT_EQ(Count(run.Errors(), "VK_SPACE!!!!!!!!!!!!!!!!"), 1u) << "one release, one toggle";
}

// The frame is centred across the screen: (1920 - 1000) / 2 is 460 and (1366 - 1000) / 2 is 183.
// On the small screen it is 540 high, so frame and panels end at 710, within the 768 rows; 698
// would need 868.
INSTANTIATE_TEST_SUITE_P(Program, StartUp,
                         ::testing::Values(Placement{kBare, 1920, 1080, {460, 86, 1000, 698}},
                                           Placement{kBare, 1366, 768, {183, 0, 1000, 540}},
                                           Placement{kOpenbox, 1920, 1080, {460, 86, 1000, 698}},
                                           Placement{kOpenbox, 1366, 768, {183, 0, 1000, 540}}),
                         [](const auto& info) {
                             // GoogleTest takes only letters, digits and underscores in a test's
                             // name, so the parts are joined with an underscore here and not with
                             // the hyphen used for artefacts.
                             return std::string(info.param.lane.name) + "_" + std::to_string(info.param.screenWidth) +
                                    "x" + std::to_string(info.param.screenHeight);
                         });

// --- the rest, in both lanes on the large screen

class Lanes : public ProgramTest, public ::testing::WithParamInterface<Lane> {};

// Both copies run on the same desktop, and the second finds the first one there. The test tells a
// raise from a restart by the window's id.
TEST_P(Lanes, SecondStartRaisesTheShownCopyAndExits) {
    StartDesktop(GetParam());
    PlayerRun first(desktop_);
    ASSERT_TRUE(first.Start());
    const std::optional<TopLevel> frame = first.SetPasswordAndWaitForFrame();
    ASSERT_TRUE(frame) << first.Errors();

    // Something of the user's over the frame.
    const xcb_window_t cover = desktop_.x().MapCover(frame->geometry, 0x00ff00);
    // The cover must be seen above the frame first. Otherwise the check after the second start
    // could pass without any raise having happened.
    ASSERT_TRUE(WaitUntil([&] { return desktop_.x().StackedAbove(cover, frame->window); }, kWindowWait));

    PlayerRun second(desktop_);
    ASSERT_TRUE(second.Start());
    const std::optional<ProcessResult> end = second.WaitForExit();
    ASSERT_TRUE(end) << "the second start did not hand over";
    EXPECT_EQ(end->exitCode, 0) << second.Errors();
    EXPECT_TRUE(WaitUntil([&] { return desktop_.x().StackedAbove(frame->window, cover); }, kWindowWait))
        << "the running copy did not come forward";
    EXPECT_TRUE(first.Running());
    ASSERT_TRUE(first.Frame());
    // The same window id as before: the first copy was brought forward and did not build a new
    // main window.
    EXPECT_EQ(first.Frame()->window, frame->window);
}

// The second start hands its card to the first copy, still at its password
// dialog, and ends; the card opens once the first copy is unlocked.
TEST_P(Lanes, SecondStartDuringThePasswordDialogHandsItsCardOver) {
    StartDesktop(GetParam());
    TempDir card;
    // The tool fills the temporary folder with the demo recordings; without them there would be
    // nothing to hand over.
    ASSERT_TRUE(RunProcess({LKV_DEMO_CARD_TOOL, card.path().string()}).Succeeded());
    PlayerRun first(desktop_);
    ASSERT_TRUE(first.Start());
    // The second copy may only start once the dialog is up, so that the handover falls into the
    // time before the unlock.
    ASSERT_TRUE(first.WaitForWindow(QSize(400, 260))) << first.Errors();

    PlayerRun second(desktop_);
    ASSERT_TRUE(second.Start({card.path().string()}));
    const std::optional<ProcessResult> ended = second.WaitForExit();
    ASSERT_TRUE(ended) << "the second copy keeps running; stderr:\n" << second.Errors();
    EXPECT_EQ(ended->exitCode, 0);
    EXPECT_TRUE(first.Running());
    EXPECT_EQ(first.Windows().size(), 1u) << "only the first copy's password dialog";
    // Read from the first copy's messages, as it is the one that would open the card. This has to
    // be checked before the password is set.
    EXPECT_EQ(first.Errors().find("playlist: opening"), std::string::npos) << "opened before it was unlocked";

    ASSERT_TRUE(first.SetPasswordAndWaitForFrame()) << first.Errors();
    // This message marks the end of the chain: card handed over, password set, folder opened, rows
    // listed. Once it is there, the folder message can be looked for without a wait.
    EXPECT_TRUE(WaitUntil([&] { return first.Errors().find("rows listed") != std::string::npos; }, kWindowWait))
        << "the handed card is not listed; stderr:\n"
        << first.Errors();
    EXPECT_NE(first.Errors().find("playlist: opening a folder"), std::string::npos) << first.Errors();
}

TEST_P(Lanes, DoubleClickOnThePictureTogglesFullScreenAndBack) {
    StartDesktop(GetParam());
    // A recording as the camera names and writes it, so the playlist takes it.
    TempDir card;
    ASSERT_TRUE(RunProcess({LKV_DEMO_CARD_TOOL, card.path().string()}).Succeeded());
    const std::filesystem::path clip = card / "R260812_083000fn.mp4";
    // Stops here if the tool did not write this recording, rather than later with a missing
    // picture.
    ASSERT_TRUE(std::filesystem::exists(clip));

    PlayerRun run(desktop_);
    ASSERT_TRUE(run.Start({clip.string()}));
    const std::optional<TopLevel> frame = run.SetPasswordAndWaitForFrame();
    ASSERT_TRUE(frame) << run.Errors();
    const int slack = Slack(desktop_);
    const QRect placed(460, 86, 1000, 698);
    // Waits for the final place before the geometry is remembered, since the way back from full
    // screen is compared with it exactly, without slack.
    ASSERT_TRUE(WaitUntil([&] { return run.Frame() && Near(run.Frame()->geometry, placed, slack); }, kWindowWait));
    const QRect before = run.Frame()->geometry;

    // The switch waits for the first picture: until the engine presents, a
    // double click does nothing.
    const QRect pictureArea(before.x() + 300, before.y() + 200, 200, 200);
    const auto showsPicture = [&] {
        const QImage shot = desktop_.x().Grab(pictureArea);
        return !shot.isNull() && PaintedShare(shot, shot.rect()) > 0.3;
    };
    ASSERT_TRUE(WaitUntil(showsPicture, kWindowWait)) << "no picture shown";
    // The picture window fills the frame's left part below the title bar.
    ASSERT_TRUE(desktop_.Click(before.x() + 396, before.y() + 310, 2));
    const QRect screen(0, 0, 1920, 1080);
    // Full screen is held to the exact rectangle in both lanes: the few pixels allowed to a
    // managed window do not apply here.
    ASSERT_TRUE(WaitUntil([&] { return run.Frame() && run.Frame()->geometry == screen; }, kWindowWait))
        << "frame at " << (run.Frame() ? Describe(run.Frame()->geometry) : "none") << "; stderr:\n"
        << run.Errors();
    // Full screen has square corners.
    const xcb_window_t window = run.Frame()->window;
    // Two answers count as square: no shape rectangles at all, or one region that covers the whole
    // screen.
    const auto square = [&] {
        const QRegion shape = RegionOf(desktop_.x().BoundingShape(window));
        return shape.isEmpty() || shape == QRegion(screen);
    };
    EXPECT_TRUE(WaitUntil(square, kWindowWait)) << "shape " << Describe(RegionOf(desktop_.x().BoundingShape(window)));
    // The frame repaints at its new size on the server's time: the corners
    // are looked at until they are painted or the deadline passes.
    const std::array<QPoint, 4> corners{QPoint(0, 0), QPoint(1919, 0), QPoint(0, 1079), QPoint(1919, 1079)};
    QImage full;
    // The outcome of this wait is not checked on the spot. The last grab is saved first and then
    // judged corner by corner, so a failure leaves a picture to look at.
    WaitUntil(
        [&] {
            // Asked for as a moving picture, because the recording goes on playing and a wait for
            // a still screen would run out.
            full = PaintedShot(desktop_.x(), screen, true);
            return !full.isNull() &&
                   std::all_of(corners.begin(), corners.end(), [&](QPoint c) { return full.pixel(c) != kRootColour; });
        },
        kWindowWait, std::chrono::milliseconds(50));
    SaveArtefact(full, std::string("fullscreen-") + GetParam().name + ".png");
    ASSERT_FALSE(full.isNull()) << "the full-screen frame never painted";
    for (const QPoint corner : corners)
        EXPECT_NE(full.pixel(corner), kRootColour) << "corner " << corner.x() << "," << corner.y() << " cut off";
    EXPECT_TRUE(run.PanelsBelow(*run.Frame()).empty()) << "panels show in full screen";

    ASSERT_TRUE(desktop_.Click(960, 540, 2));
    // Geometry, rounded shape and panels are awaited one after the other, each with its own
    // deadline, so the message tells which of them did not return.
    EXPECT_TRUE(WaitUntil([&] { return run.Frame() && run.Frame()->geometry == before; }, kWindowWait))
        << "back at " << (run.Frame() ? Describe(run.Frame()->geometry) : "none") << ", was " << Describe(before);
    EXPECT_TRUE(WaitUntil(
        [&] { return RegionOf(desktop_.x().BoundingShape(window)) == RoundedFrame(before.width(), before.height()); },
        kWindowWait))
        << "corners not rounded again: " << Describe(RegionOf(desktop_.x().BoundingShape(window)));
    EXPECT_TRUE(WaitUntil([&] { return run.PanelsBelow(*run.Frame()).size() == 3; }, kWindowWait))
        << "the panels did not come back";
    EXPECT_TRUE(run.Running());
}

// Leaving at the first dialog counts as a normal end: exit code 0, no password stored and no
// process left behind.
TEST_P(Lanes, CancelInThePasswordDialogExitsWithZero) {
    StartDesktop(GetParam());
    PlayerRun run(desktop_);
    ASSERT_TRUE(run.Start());
    const std::optional<TopLevel> dialog = run.WaitForWindow(QSize(400, 260));
    ASSERT_TRUE(dialog) << run.Errors();
    ASSERT_TRUE(desktop_.Focus(dialog->window));

    // Escape leaves the dialog where it is.
    desktop_.Xdotool({"key", "Escape"});
    // Watched for a whole second, so that a dialog that closes late is noticed as well as one that
    // closes at once.
    EXPECT_TRUE(StaysTrueFor([&] { return run.Running() && run.WaitForWindow(QSize(400, 260), {}).has_value(); },
                             std::chrono::milliseconds(1000)));

    // The Cancel button, measured from the dialog's top left corner.
    ASSERT_TRUE(desktop_.Click(dialog->geometry.x() + 288, dialog->geometry.y() + 215));
    const std::optional<ProcessResult> end = run.WaitForExit();
    ASSERT_TRUE(end) << "still running after Cancel";
    EXPECT_EQ(end->exitCode, 0);
    // No settings file at all also satisfies this, since a missing file reads as empty text.
    EXPECT_EQ(ReadAll(desktop_.SettingsFile()).find("USER_PASSWORD"), std::string::npos);
    EXPECT_TRUE(WaitUntil([&] { return desktop_.NoProcessLeft(); }, kExitWait));
}

// Runs a copy of the program from a folder that holds nothing else, so the module it looks for is
// not beside it.
TEST_P(Lanes, WithoutTheModuleOnlyItsBoxShowsAndTheExitFails) {
    StartDesktop(GetParam());
    TempDir alone;
    const std::filesystem::path program = alone / PlayerProgram().filename().string();
    std::filesystem::copy_file(PlayerProgram(), program);
    PlayerRun run(desktop_);
    // The empty lists stand for no arguments and no extra environment; the last argument replaces
    // the usual program with the copy.
    ASSERT_TRUE(run.Start({}, {}, program));

    std::vector<TopLevel> shown;
    // Also stops when the program has ended, so an early exit is reported at once by the count
    // below and not only after the deadline. The windows are stored by the condition itself.
    ASSERT_TRUE(WaitUntil([&] { return !(shown = run.Windows()).empty() || !run.Running(); }, kWindowWait));
    // Fatal on purpose of what follows: the next lines read the first entry and would go wrong on
    // an empty list.
    ASSERT_EQ(shown.size(), 1u);
    EXPECT_EQ(shown[0].name, "LKV-20 Player");
    EXPECT_LT(shown[0].geometry.width(), 600) << "a box, not a dialog or the frame: " << Describe(shown[0].geometry);
    SaveArtefact(PaintedShot(desktop_.x(), shown[0].geometry), std::string("no-module-") + GetParam().name + ".png");
    EXPECT_TRUE(run.Running()) << "gone before the box was answered";

    ASSERT_TRUE(desktop_.Focus(shown[0].window));
    desktop_.Xdotool({"key", "Return"});
    const std::optional<ProcessResult> end = run.WaitForExit();
    ASSERT_TRUE(end) << "still running after OK";
    EXPECT_NE(end->exitCode, 0);
    // Together with the code above: the program must report failure by returning, not by being
    // killed by a signal.
    EXPECT_EQ(end->signal, 0);
}

// --- playing the demo card, seen on the screen

// Buttons inside the main window at its first size (the areas: ScreenChecks.h).
const QPoint kPreviousButton(283, 664), kNextButton(459, 664);

// How many colours a grab holds: one or two for an empty or uniform area.
std::size_t Colours(const QImage& image) {
    // The alpha byte is masked off so that it cannot make two equal colours differ. A null image
    // has no rows and gives 0, which fails any lower bound.
    std::set<QRgb> seen;
    for (int y = 0; y < image.height(); ++y)
        for (int x = 0; x < image.width(); ++x) seen.insert(image.pixel(x, y) & 0xffffff);
    return seen.size();
}

// Follows one session by screen grabs: playback, marked row, speed, pause, resume, next, previous,
// close. Each step starts from the state the one before left, so most waits that set up a later
// step are fatal.
TEST_P(Lanes, PlaysTheDemoCardAsAUserWatchesIt) {
    StartDesktop(GetParam());
    const std::string lane = GetParam().name;
    TempDir card;
    ASSERT_TRUE(RunProcess({LKV_DEMO_CARD_TOOL, card.path().string()}).Succeeded());
    PlayerRun run(desktop_);
    ASSERT_TRUE(run.Start({card.path().string()}, {"LKV_MAP_ONLINE=0"}));
    const std::optional<FrameAndPanels> placed = run.WaitForFrameAndPanels();
    ASSERT_TRUE(placed) << "the main window and its three panels do not show; stderr:\n" << run.Errors();
    TopLevel frame = placed->frame;
    std::vector<TopLevel> panels = placed->panels;
    // The panels come ordered from left to right, so index 1 is the wide one in the middle, the
    // playlist.
    const QRect playlist = panels[1].geometry;
    // The areas are given relative to their window. Moving them by the measured corner turns them
    // into screen coordinates, which is what a grab takes.
    const QRect picture = kPictureArea.translated(frame.geometry.topLeft());
    const QRect readout = kSpeedReadout.translated(frame.geometry.topLeft());
    const QRect rows = kPlaylistRows.translated(playlist.topLeft());
    const auto grab = [&](const QRect& area) { return desktop_.x().Grab(area); };
    const auto save = [&](const std::string& step) {
        SaveArtefact(grab(frame.geometry.united(playlist).united(panels[2].geometry).united(panels[0].geometry)),
                     "play-" + lane + "-" + step + ".png");
    };
    // Until the card's first fixes arrive, the read-out shows "---".
    QImage firstReadout;
    // Dashes are flat and ink few rows, digits many: 1 to 6 rows count as the dashes, 12 or more
    // as a figure, and anything between as neither. Polled every 20 ms, as the dashes may be gone
    // soon.
    EXPECT_TRUE(WaitUntil(
        [&] {
            firstReadout = grab(readout);
            const int inked = InkedRows(firstReadout);
            return inked > 0 && inked <= 6;
        },
        kWindowWait, std::chrono::milliseconds(20)))
        << "the read-out does not start at ---";

    // The first recording plays: the picture keeps changing.
    const QImage started = PaintedShot(desktop_.x(), picture, true);
    ASSERT_FALSE(started.isNull()) << "no picture; stderr:\n" << run.Errors();
    ASSERT_TRUE(WaitUntil([&] { return grab(picture) != started; }, kWindowWait))
        << "the picture does not change; stderr:\n"
        << run.Errors();
    save("1-playing");

    // The playlist lists the card, the first row marked as playing.
    const QImage listed = grab(rows);
    EXPECT_GT(Colours(listed), 8u) << "the playlist's rows look empty";
    // Row 3 stands for an unmarked row. Comparing with it avoids writing down a colour: row 0 must
    // differ from it and row 1 must not.
    const QRgb plain = RowBackground(listed, 3);
    EXPECT_NE(RowBackground(listed, 0), plain) << "the first row is not marked";
    EXPECT_EQ(RowBackground(listed, 1), plain);

    // The speed read-out turns from "---" to the card's figures.
    EXPECT_TRUE(WaitUntil([&] { return InkedRows(grab(readout)) >= 12; }, kWindowWait))
        << "the read-out shows no figure; rows inked: " << InkedRows(grab(readout));
    // Compared with the first grab as well, so that the change is seen in the pixels and not just
    // in the number of inked rows.
    EXPECT_NE(grab(readout), firstReadout);
    save("2-speed");

    // Space pauses: the picture comes to rest and stays so.
    ASSERT_TRUE(desktop_.Focus(frame.window));
    desktop_.Xdotool({"key", "space"});
    QImage paused;
    // The picture counts as paused after 700 ms without a change, and the last grab is kept. The
    // next check holds the screen to that same image for another second, which rules out a slow
    // recording that merely looked still.
    ASSERT_TRUE(WaitUntilSteady(
        [&] {
            paused = grab(picture);
            return paused;
        },
        std::chrono::milliseconds(700), kWindowWait))
        << "the picture keeps moving after Space";
    EXPECT_TRUE(StaysTrueFor([&] { return grab(picture) == paused; }, std::chrono::milliseconds(1000)));
    save("3-paused");

    // Space again resumes.
    desktop_.Xdotool({"key", "space"});
    EXPECT_TRUE(WaitUntil([&] { return grab(picture) != paused; }, kWindowWait)) << "Space does not resume";

    // Next marks the row below as the one playing, Previous the one before
    // again. The first row may have ended on a slow machine: count from the
    // marked one.
    const auto markedRow = [&] {
        const QImage now = grab(rows);
        const QRgb reference = RowBackground(now, 4);
        int found = -1;
        for (int r = 0; r < 4; ++r)
            if (RowBackground(now, r) != reference) {
                if (found >= 0) return -1;
                found = r;
            }
        return found;
    };
    const int playing = markedRow();
    // Limits the start to rows 0 and 1, so that the row Next moves to is 1 or 2 and still among
    // those searched.
    ASSERT_TRUE(playing == 0 || playing == 1) << "marked row " << playing;
    ASSERT_TRUE(desktop_.Click(frame.geometry.x() + kNextButton.x(), frame.geometry.y() + kNextButton.y()));
    EXPECT_TRUE(WaitUntil([&] { return markedRow() == playing + 1; }, kWindowWait))
        << "Next does not move to the row below; marked: " << markedRow();
    // Taken after the mark has moved, so a later difference comes from the new recording playing
    // and not from the switch itself.
    const QImage afterNext = grab(picture);
    EXPECT_TRUE(WaitUntil([&] { return grab(picture) != afterNext; }, kWindowWait)) << "the next row does not play";
    save("4-next");
    ASSERT_TRUE(desktop_.Click(frame.geometry.x() + kPreviousButton.x(), frame.geometry.y() + kPreviousButton.y()));
    EXPECT_TRUE(WaitUntil([&] { return markedRow() == playing; }, kWindowWait))
        << "Previous does not move back; marked: " << markedRow();
    const QImage afterPrevious = grab(picture);
    EXPECT_TRUE(WaitUntil(
        [&] {
            // The share is checked too: a picture that has only turned black also differs from the
            // earlier grab, but does not count as playing.
            const QImage now = grab(picture);
            return now != afterPrevious && PaintedShare(now, now.rect()) > 0.3;
        },
        kWindowWait))
        << "the row before does not play";
    save("5-previous");

    // The close button ends the program and all it started.
    ASSERT_TRUE(desktop_.Click(frame.geometry.right() - 19, frame.geometry.top() + 16));
    const std::optional<ProcessResult> end = run.WaitForExit();
    ASSERT_TRUE(end) << "still running after the close button";
    EXPECT_EQ(end->exitCode, 0) << run.Errors();
    EXPECT_TRUE(WaitUntil([&] { return desktop_.NoProcessLeft(); }, kExitWait));
}

// The player's keys, pressed as a user presses them, in the main window and
// in the panels: '.' steps and pauses, the arrows jump, F and Escape switch
// full screen.
TEST_P(Lanes, PlayerKeysWorkInTheMainWindowAndInThePanels) {
    StartDesktop(GetParam());
    const std::string lane = GetParam().name;
    TempDir card;
    ASSERT_TRUE(RunProcess({LKV_DEMO_CARD_TOOL, card.path().string()}).Succeeded());
    PlayerRun run(desktop_);
    ASSERT_TRUE(run.Start({(card / "R260812_083000fn.mp4").string()}, {"LKV_MAP_ONLINE=0"}));
    const std::optional<FrameAndPanels> placed = run.WaitForFrameAndPanels();
    ASSERT_TRUE(placed) << "the main window and its three panels do not show; stderr:\n" << run.Errors();
    TopLevel frame = placed->frame;
    std::vector<TopLevel> panels = placed->panels;
    const QRect picture = kPictureArea.translated(frame.geometry.topLeft());
    const auto grab = [&](const QRect& area) { return desktop_.x().Grab(area); };
    const QImage first = PaintedShot(desktop_.x(), picture, true);
    ASSERT_FALSE(first.isNull()) << "no picture; stderr:\n" << run.Errors();
    ASSERT_TRUE(WaitUntil([&] { return grab(picture) != first; }, kWindowWait)) << "the recording does not play";

    // '.' shows one more picture and holds it.
    ASSERT_TRUE(desktop_.Focus(frame.window));
    desktop_.Xdotool({"key", "period"});
    QImage held;
    // Waits for 700 ms without a change and leaves the resting picture in the argument, for the
    // caller to compare the next key against.
    const auto restsAt = [&](QImage& shown) {
        return WaitUntilSteady(
            [&] {
                shown = grab(picture);
                return shown;
            },
            std::chrono::milliseconds(700), kWindowWait);
    };
    ASSERT_TRUE(restsAt(held)) << "the picture keeps moving after '.'";
    EXPECT_TRUE(StaysTrueFor([&] { return grab(picture) == held; }, std::chrono::milliseconds(1000)));
    SaveArtefact(grab(picture), "keys-" + lane + "-1-stepped.png");

    // Right jumps on while paused: another picture, held again; Left back.
    desktop_.Xdotool({"key", "Right"});
    EXPECT_TRUE(WaitUntil([&] { return grab(picture) != held; }, kWindowWait)) << "Right does not move the picture";
    QImage ahead;
    // Coming to rest again shows that the jump did not resume playback; its picture is the
    // starting point for Left.
    ASSERT_TRUE(restsAt(ahead)) << "the picture keeps moving after Right";
    SaveArtefact(ahead, "keys-" + lane + "-2-right.png");
    desktop_.Xdotool({"key", "Left"});
    // Compared with the picture after Right, so this asks for a move only, not for a return to
    // exactly the earlier frame.
    EXPECT_TRUE(WaitUntil([&] { return grab(picture) != ahead; }, kWindowWait)) << "Left does not move the picture";

    // F in the playlist panel: the frame fills the screen; Escape leaves.
    const QRect screen(0, 0, 1920, 1080);
    const auto fullScreen = [&] { return run.Frame() && run.Frame()->geometry == screen; };
    // Leaving full screen must restore the geometry measured at the start to the pixel.
    const auto windowed = [&] { return run.Frame() && run.Frame()->geometry == frame.geometry; };
    ASSERT_TRUE(desktop_.Focus(panels[1].window));
    desktop_.Xdotool({"key", "f"});
    ASSERT_TRUE(WaitUntil(fullScreen, kWindowWait)) << "F in the playlist does not go full screen; stderr:\n"
                                                    << run.Errors();
    SaveArtefact(PaintedShot(desktop_.x(), screen, true), "keys-" + lane + "-3-fullscreen.png");
    // The key before went to the playlist panel, so the focus is moved to the full-screen window
    // before Escape is sent.
    ASSERT_TRUE(desktop_.Focus(run.Frame()->window));
    desktop_.Xdotool({"key", "Escape"});
    EXPECT_TRUE(WaitUntil(windowed, kWindowWait)) << "Escape does not leave full screen";
    // The panels have to be back before they are listed again below; a list read too early would
    // miss some.
    ASSERT_TRUE(WaitUntil([&] { return run.PanelsBelow(*run.Frame()).size() == 3; }, kWindowWait));

    // F in another panel goes full screen, and F in the full-screen window back.
    panels = run.PanelsBelow(*run.Frame());
    for (const TopLevel& panel : panels) {
        // The playlist has had its turn above, so it is recognised by its place and left out.
        if (panel.geometry == panels[1].geometry) continue;
        SCOPED_TRACE(Describe(panel.geometry));
        ASSERT_TRUE(desktop_.Focus(panel.window));
        desktop_.Xdotool({"key", "f"});
        ASSERT_TRUE(WaitUntil(fullScreen, kWindowWait)) << "F in a panel does not go full screen";
        ASSERT_TRUE(desktop_.Focus(run.Frame()->window));
        desktop_.Xdotool({"key", "f"});
        ASSERT_TRUE(WaitUntil(windowed, kWindowWait)) << "F does not leave full screen";
        // The next round focuses another panel, which is possible only once all three show again.
        ASSERT_TRUE(WaitUntil([&] { return run.PanelsBelow(*run.Frame()).size() == 3; }, kWindowWait));
    }
    // Taken as a still area, which works because playback is still paused; a moving picture would
    // give a null image and fail the save.
    SaveArtefact(PaintedShot(desktop_.x(), frame.geometry), "keys-" + lane + "-4-back.png");
    EXPECT_TRUE(run.Running());
}

// Each test of this suite runs twice, on the bare server and under Openbox, and carries the lane's
// name.
INSTANTIATE_TEST_SUITE_P(Program, Lanes, ::testing::Values(kBare, kOpenbox),
                         [](const auto& info) { return std::string(info.param.name); });

// The playlist's add menu exports the playing row's GPS track: the save
// dialog offers a name from the recording's time in the home folder, and the
// file is the inspector's document, readable by gpsbabel. Its KML and CSV are
// the inspector's too, the CSV in the locale's unit.
TEST_F(ProgramTest, ExportGpxFromTheAddMenuWritesTheInspectorsTrack) {
    StartDesktop(kOpenbox);
    // The second folder becomes the program's home, so the exports land in an empty place of their
    // own and can be found by name.
    TempDir card, home;
    ASSERT_TRUE(RunProcess({LKV_DEMO_CARD_TOOL, card.path().string()}).Succeeded());
    const std::filesystem::path clip = card / "R260812_083000fn.mp4";
    PlayerRun run(desktop_);
    // A United States locale: the read-out's unit is mph.
    ASSERT_TRUE(run.Start({clip.string()}, {"LKV_MAP_ONLINE=0", "HOME=" + home.path().string(), "LANG=en_US.UTF-8",
                                            "LC_ALL=en_US.UTF-8"}));
    const std::optional<FrameAndPanels> placed = run.WaitForFrameAndPanels();
    ASSERT_TRUE(placed) << "the main window and its three panels do not show; stderr:\n" << run.Errors();
    const QRect playlist = placed->panels[1].geometry;
    // The playing row is the selected one once the recording shows.
    const QRect picture = kPictureArea.translated(run.Frame()->geometry.topLeft());
    ASSERT_TRUE(WaitUntil(
        [&] {
            const QImage shot = desktop_.x().Grab(picture);
            return !shot.isNull() && PaintedShare(shot, shot.rect()) > 0.3;
        },
        kWindowWait))
        << "no picture";

    // Add, then an item of its six: open folder, open files, GPX, KML, CSV, recent.
    const std::size_t before = run.Windows().size();
    // Opens the add menu and clicks the item with the given index, counted from 0. Gives false if
    // the click fails or no menu appears. The artefact name may be null, and then no shot is
    // taken.
    const auto chooseAddItem = [&](int item, const char* artefact) {
        std::set<xcb_window_t> shownBefore;
        for (const TopLevel& t : run.Windows()) shownBefore.insert(t.window);
        if (!desktop_.Click(playlist.x() + 19, playlist.y() + 158)) return false;
        std::optional<TopLevel> menu;
        const bool opened = WaitUntil(
            [&] {
                // The menu is known by being new and between 61 and 299 pixels high, so windows
                // already open and ones of another size are passed over.
                for (const TopLevel& t : run.Windows())
                    if (!shownBefore.contains(t.window) && t.geometry.height() > 60 && t.geometry.height() < 300)
                        menu = t;
                return menu.has_value();
            },
            kWindowWait);
        if (!opened) return false;
        const QRect m = menu->geometry;
        if (artefact) SaveArtefact(PaintedShot(desktop_.x(), m), artefact);
        // Splits the height into six equal rows and aims at the middle of one. For item 2 in a
        // menu 144 high that is 144 * 5 / 12 = 60, the middle of the row from 48 to 72. A seventh
        // item would need a new divisor.
        return desktop_.Click(m.x() + m.width() / 2, m.y() + m.height() * (2 * item + 1) / 12);
    };
    ASSERT_TRUE(chooseAddItem(2, "export-menu.png")) << "no add menu";
    std::optional<TopLevel> dialog;
    ASSERT_TRUE(WaitUntil(
        [&] {
            for (const TopLevel& w : run.Windows())
                if (w.name.find("Export GPX") != std::string::npos) dialog = w;
            return dialog.has_value();
        },
        kWindowWait))
        << "no save dialog";
    SaveArtefact(PaintedShot(desktop_.x(), dialog->geometry), "export-gpx-dialog.png");
    ASSERT_TRUE(desktop_.Focus(dialog->window));
    // Return accepts the dialog as it opened, so the file name checked next is the one the program
    // offered.
    desktop_.Xdotool({"key", "Return"});

    const std::filesystem::path saved = home / "2026-08-12_083000.gpx";
    ASSERT_TRUE(WaitUntil([&] { return std::filesystem::exists(saved); }, kWindowWait)) << run.Errors();
    // The file is read only after it exists and the dialog has gone. It also clears the screen for
    // the next menu.
    ASSERT_TRUE(WaitUntil([&] { return run.Windows().size() == before; }, kWindowWait)) << "the dialog stays";
    std::string exported = ReadAll(saved);
    ProcessOptions capture;
    capture.output = Stream::Capture;
    const ProcessResult inspected = RunProcess({LKV_INSPECT_PROGRAM, "gpx", clip.string()}, capture);
    ASSERT_TRUE(inspected.Succeeded());
    const std::string creator = "creator=\"LKV-20 Player\"";
    // The creator's name is the one difference allowed. It is swapped for the inspector's, and the
    // texts must then match byte for byte. The position is checked first, as replace would throw
    // on a text not found.
    const std::size_t at = exported.find(creator);
    ASSERT_NE(at, std::string::npos) << exported.substr(0, 200);
    exported.replace(at, creator.size(), "creator=\"lkv-inspect\"");
    EXPECT_EQ(exported, inspected.output);

    // Needs gpsbabel on the machine. The dash as output file sends the CSV to the standard output,
    // where it is captured.
    const ProcessResult babel =
        RunProcess({"gpsbabel", "-i", "gpx", "-f", saved.string(), "-o", "csv", "-F", "-"}, capture);
    ASSERT_TRUE(babel.Succeeded()) << "gpsbabel does not read the export";
    EXPECT_GT(Count(babel.output, "\n"), 0u);
    // One line per track point: the converter must have kept each point the inspector wrote. The
    // check before makes sure that this is not a match of 0 with 0.
    EXPECT_EQ(Count(babel.output, "\n"), Count(inspected.output, "<trkpt"));

    // The menu's last two items: KML, and CSV with the locale's mph.
    const struct {
        int item;
        std::string title, file;
        std::vector<std::string> inspect;
        // The program's own name in the document and what the inspector writes in its place. Both
        // empty means the texts must be equal as they are, as for CSV.
        std::string programName, inspectorName;
    } others[] = {
        {3,
         "Export KML",
         "2026-08-12_083000.kml",
         {"kml", clip.string()},
         "<name>LKV-20 Player</name>",
         "<name>lkv-inspect</name>"},
        {4, "Export CSV", "2026-08-12_083000.csv", {"csv", clip.string(), "--unit", "mph"}, "", ""},
    };
    for (const auto& other : others) {
        SCOPED_TRACE(other.title);
        ASSERT_TRUE(chooseAddItem(other.item, nullptr)) << "no add menu";
        std::optional<TopLevel> save;
        ASSERT_TRUE(WaitUntil(
            [&] {
                for (const TopLevel& w : run.Windows())
                    if (w.name.find(other.title) != std::string::npos) save = w;
                return save.has_value();
            },
            kWindowWait))
            << "no save dialog";
        ASSERT_TRUE(desktop_.Focus(save->window));
        desktop_.Xdotool({"key", "Return"});
        const std::filesystem::path file = home / other.file;
        ASSERT_TRUE(WaitUntil([&] { return std::filesystem::exists(file); }, kWindowWait)) << run.Errors();
        ASSERT_TRUE(WaitUntil([&] { return run.Windows().size() == before; }, kWindowWait)) << "the dialog stays";
        // The same recording goes through the inspector with the arguments of this format, and its
        // output is the expected file.
        std::vector<std::string> command{LKV_INSPECT_PROGRAM};
        command.insert(command.end(), other.inspect.begin(), other.inspect.end());
        const ProcessResult expected = RunProcess(command, capture);
        ASSERT_TRUE(expected.Succeeded());
        std::string written = ReadAll(file);
        if (!other.programName.empty()) {
            const std::size_t name = written.find(other.programName);
            ASSERT_NE(name, std::string::npos) << written.substr(0, 300);
            written.replace(name, other.programName.size(), other.inspectorName);
        }
        EXPECT_EQ(written, expected.output);
    }

    // A right click on the speed offers km/h and mph (checked); km/h is kept.
    const QPoint speed = run.Frame()->geometry.topLeft() + QPoint(75, 664);
    // Counted just before the click, so that one window more means the menu has opened.
    const std::size_t shown = run.Windows().size();
    ASSERT_TRUE(desktop_.Xdotool({"mousemove", std::to_string(speed.x()), std::to_string(speed.y())}));
    ASSERT_TRUE(desktop_.Xdotool({"click", "3"}));
    ASSERT_TRUE(WaitUntil([&] { return run.Windows().size() > shown; }, kWindowWait)) << "no unit menu";
    // One step down and Return have to land on km/h; the settings file read below shows whether
    // they did.
    desktop_.Xdotool({"key", "Down"});
    desktop_.Xdotool({"key", "Return"});
    // The file is read anew on each poll, as the program writes the choice in its own time.
    ASSERT_TRUE(
        WaitUntil([&] { return ReadAll(desktop_.SettingsFile()).find("km/h") != std::string::npos; }, kWindowWait))
        << ReadAll(desktop_.SettingsFile());
    EXPECT_TRUE(run.Running());
}

// Runs under Openbox alone and so stands outside the two-lane suite. The keys must end the program
// as cleanly as the close button does: code 0 and nothing left running.
TEST_F(ProgramTest, AltF4EndsTheProgramUnderAWindowManager) {
    StartDesktop(kOpenbox);
    PlayerRun run(desktop_);
    ASSERT_TRUE(run.Start());
    const std::optional<TopLevel> frame = run.SetPasswordAndWaitForFrame();
    ASSERT_TRUE(frame) << run.Errors();
    ASSERT_TRUE(desktop_.Focus(frame->window));
    desktop_.Xdotool({"key", "alt+F4"});
    const std::optional<ProcessResult> end = run.WaitForExit();
    ASSERT_TRUE(end) << "still running after Alt+F4";
    EXPECT_EQ(end->exitCode, 0);
    EXPECT_TRUE(WaitUntil([&] { return desktop_.NoProcessLeft(); }, kExitWait));
}

// --- the four languages, picked from the locale

TEST_F(ProgramTest, EachLanguageShowsItsOwnTexts) {
    // The short code names the artefacts, the locale goes into the environment.
    const std::pair<const char*, const char*> languages[] = {
        {"en", "en_US.UTF-8"}, {"ja", "ja_JP.UTF-8"}, {"ko", "ko_KR.UTF-8"}, {"ru", "ru_RU.UTF-8"}};
    std::vector<QImage> dialogs;
    for (const auto& [code, locale] : languages) {
        SCOPED_TRACE(locale);
        // A desktop for each language instead of the fixture's: with settings of its own, every
        // run is a first start and shows the password dialog again.
        Desktop desktop;
        // Without a window manager the frame lands exactly where the fixed rectangle further down
        // expects it.
        ASSERT_TRUE(desktop.Start(1920, 1080, false)) << desktop.Error();
        PlayerRun run(desktop);
        // LC_ALL overrides the other locale variables. Setting both keeps the language of the
        // machine that runs the test out of the result.
        ASSERT_TRUE(run.Start({}, {std::string("LANG=") + locale, std::string("LC_ALL=") + locale}));
        const std::optional<TopLevel> dialog = run.WaitForWindow(QSize(400, 260));
        ASSERT_TRUE(dialog) << run.Errors();
        ASSERT_TRUE(desktop.Focus(dialog->window));
        // Taken before anything is typed, so that the dialogs can differ only by what the language
        // changes.
        dialogs.push_back(PaintedShot(desktop.x(), dialog->geometry));
        ASSERT_FALSE(dialogs.back().isNull());
        SaveArtefact(dialogs.back(), std::string("password-") + code + ".png");

        ASSERT_TRUE(run.SetPasswordAndWaitForFrame()) << run.Errors();
        const QRect whole(460, 86, 1000, 698 + 170);
        const QImage shot = PaintedShot(desktop.x(), whole);
        ASSERT_FALSE(shot.isNull());
        SaveArtefact(shot, std::string("main-") + code + ".png");
        // In the shot's coordinates the panels start at row 698, right after the frame, and fill
        // the last 170 rows.
        EXPECT_GT(PaintedShare(shot, QRect(0, 698, 1000, 170)), 0.9) << "panels not painted";
        // An end by SIGTERM shows that the program was still running when it was stopped; a crash
        // or an early exit would report something else.
        EXPECT_EQ(run.Stop().signal, SIGTERM) << "ended before it was asked to";
    }
    // Compares each pair once, six for four languages. A locale that fell back to another one's
    // texts would show up as two equal images.
    for (std::size_t i = 0; i < dialogs.size(); ++i)
        for (std::size_t j = i + 1; j < dialogs.size(); ++j)
            EXPECT_NE(dialogs[i], dialogs[j]) << languages[i].second << " and " << languages[j].second << " look alike";
}

}  // namespace
}  // namespace lkv::test
