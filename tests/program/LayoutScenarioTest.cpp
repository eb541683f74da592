// SPDX-License-Identifier: GPL-3.0-or-later
// The main window's layout end to end, on a private X server with and
// without a window manager: maximised by a double click on its title band,
// into full screen and back by each way out, the docked panels exactly where
// they were; a playlist dragged up stops at the control row.

#include <gtest/gtest.h>

#include <algorithm>
#include <functional>
#include <string>
#include <vector>

#include "tests/program/PlayerRun.h"
#include "tests/program/ScreenChecks.h"
#include "tests/support/Process.h"
#include "tests/support/TempDir.h"
#include "tests/support/Wait.h"

namespace lkv::test {
namespace {

struct Lane {
    bool windowManager;
    const char* name;
};
void PrintTo(const Lane& lane, std::ostream* out) { *out << lane.name; }

std::string Describe(const QRect& r) {
    return "(" + std::to_string(r.x()) + "," + std::to_string(r.y()) + " " + std::to_string(r.width()) + "x" +
           std::to_string(r.height()) + ")";
}

std::string Describe(const std::vector<QRect>& rects) {
    std::string text;
    for (const QRect& r : rects) text += Describe(r) + " ";
    return text;
}

class LayoutScenario : public ::testing::TestWithParam<Lane> {
  protected:
    void SetUp() override {
        ASSERT_TRUE(desktop_.Start(1920, 1080, GetParam().windowManager)) << desktop_.Error();
        ASSERT_TRUE(RunProcess({LKV_DEMO_CARD_TOOL, card_.path().string()}).Succeeded());
        ASSERT_TRUE(run_.Start({(card_ / "R260812_083000fn.mp4").string()}));
        ASSERT_TRUE(run_.SetPasswordAndWaitForFrame()) << run_.Errors();
        ASSERT_TRUE(WaitUntil([&] { return Frame() == kPlaced; }, kWindowWait)) << Describe(Frame());
        ASSERT_TRUE(WaitUntil([&] { return Panels().size() == 3; }, kWindowWait)) << Describe(Panels());
    }
    void TearDown() override { run_.Stop(); }

    QRect Frame() {
        const auto frame = run_.Frame();
        return frame ? frame->geometry : QRect();
    }
    // The docked panels, left to right: the program's 170-pixel-high windows
    // whose top is the frame's bottom.
    std::vector<QRect> Panels() {
        const auto frame = run_.Frame();
        std::vector<QRect> panels;
        if (!frame) return panels;
        for (const TopLevel& t : run_.Windows())
            if (t.window != frame->window && t.geometry.top() == frame->geometry.bottom() + 1 &&
                t.geometry.height() >= 170)
                panels.push_back(t.geometry);
        std::sort(panels.begin(), panels.end(), [](const QRect& a, const QRect& b) { return a.x() < b.x(); });
        return panels;
    }
    bool ShowsPicture(const QRect& area) {
        const QImage shot = desktop_.x().Grab(area);
        return !shot.isNull() && PaintedShare(shot) > 0.3;
    }
    void Key(const char* key) {
        const auto frame = run_.Frame();
        ASSERT_TRUE(frame);
        KeyTo(frame->window, key);
    }
    void KeyTo(xcb_window_t window, const char* key) {
        ASSERT_TRUE(desktop_.Focus(window));
        ASSERT_TRUE(desktop_.Xdotool({"key", key}));
    }
    void CancelSaveDialog() {
        const auto dialog = SaveDialog();
        ASSERT_TRUE(dialog);
        KeyTo(dialog->window, "Escape");
        ASSERT_TRUE(WaitUntil([&] { return !SaveDialog(); }, kWindowWait)) << "the dialog stays";
    }
    void SaveShot(const QRect& area, const std::string& name) {
        std::filesystem::create_directories(ArtefactFolder());
        desktop_.x().Grab(area).save(QString::fromStdString((ArtefactFolder() / name).string()));
    }

    // A shown window of the program that is neither the frame, a docked
    // panel nor the full-screen control panel: the report's save dialog.
    std::optional<TopLevel> SaveDialog() {
        const auto frame = run_.Frame();
        if (!frame) return std::nullopt;
        for (const TopLevel& t : run_.Windows()) {
            const bool docked = t.geometry.top() == frame->geometry.bottom() + 1 && t.geometry.height() >= 170;
            if (t.window != frame->window && !docked && t.geometry.size() != QSize(720, 96)) return t;
        }
        return std::nullopt;
    }
    bool WaitForSaveDialog() {
        return WaitUntil([&] { return SaveDialog().has_value(); }, kWindowWait);
    }

    static constexpr QRect kPlaced{460, 86, 1000, 698};
    static constexpr QRect kScreen{0, 0, 1920, 1080};
    Desktop desktop_;
    TempDir card_;
    PlayerRun run_{desktop_};
};

TEST_P(LayoutScenario, MaximisedFullScreenAndBackByEachWayOutKeepsTheLayout) {
    ASSERT_TRUE(WaitUntil([&] { return ShowsPicture(QRect(760, 286, 200, 200)); }, kWindowWait)) << "no picture";
    // A double click on the title band maximises: the work area less the panels' band.
    ASSERT_TRUE(desktop_.Click(kPlaced.x() + 400, kPlaced.y() + 16, 2));
    const QRect maximised(0, 0, 1920, 1080 - 178);
    ASSERT_TRUE(WaitUntil([&] { return Frame() == maximised; }, kWindowWait)) << Describe(Frame());
    // Sensor and playlist side by side from the left, the map for the rest.
    const auto laidOut = [&] {
        const std::vector<QRect> p = Panels();
        return p.size() == 3 && p[0].left() == 0 && p[1].left() == 290 && p[2].left() == 710 && p[2].right() == 1919;
    };
    ASSERT_TRUE(WaitUntil(laidOut, kWindowWait)) << Describe(Panels());
    const std::vector<QRect> docked = Panels();
    SaveShot(kScreen, std::string("layout-maximised-") + GetParam().name + ".png");

    const std::pair<const char*, std::function<void()>> waysOut[] = {
        {"Escape", [&] { Key("Escape"); }},
        {"double click", [&] { ASSERT_TRUE(desktop_.Click(960, 540, 2)); }},
        {"the full-screen key", [&] { Key("f"); }},
    };
    for (const auto& [way, leave] : waysOut) {
        SCOPED_TRACE(way);
        ASSERT_TRUE(desktop_.Click(700, 400, 2));
        ASSERT_TRUE(WaitUntil([&] { return Frame() == kScreen; }, kWindowWait)) << Describe(Frame());
        ASSERT_TRUE(WaitUntil([&] { return Panels().empty(); }, kWindowWait)) << "panels show in full screen";
        leave();
        EXPECT_TRUE(WaitUntil([&] { return Frame() == maximised; }, kWindowWait)) << Describe(Frame());
        EXPECT_TRUE(WaitUntil([&] { return Panels() == docked; }, kWindowWait))
            << Describe(Panels()) << " was " << Describe(docked);
    }
    SaveShot(kScreen, std::string("layout-maximised-after-full-screen-") + GetParam().name + ".png");

    // And back to the layout size by the title band again, the panels as at the start.
    ASSERT_TRUE(desktop_.Click(400, 16, 2));
    EXPECT_TRUE(WaitUntil([&] { return Frame() == kPlaced; }, kWindowWait)) << Describe(Frame());
    const auto atLayoutSize = [&] {
        const std::vector<QRect> p = Panels();
        return p.size() == 3 && p[0].left() == 460 && p[1].left() == 460 + 290 && p[2].right() == 1459;
    };
    EXPECT_TRUE(WaitUntil(atLayoutSize, kWindowWait)) << Describe(Panels());
}

TEST_P(LayoutScenario, ThePlaylistsTopEdgeStopsAtTheControlRow) {
    const std::vector<QRect> before = Panels();
    ASSERT_EQ(before.size(), 3u);
    const QRect playlist = before[1];
    // Its title bar's top edge, 200 pixels up over the buttons.
    const int x = playlist.center().x(), y = playlist.top();
    ASSERT_TRUE(desktop_.Xdotool({"mousemove", std::to_string(x), std::to_string(y)}));
    ASSERT_TRUE(desktop_.Xdotool({"mousedown", "1"}));
    for (int step = 1; step <= 10; ++step)
        ASSERT_TRUE(desktop_.Xdotool({"mousemove", std::to_string(x), std::to_string(y - 20 * step)}));
    ASSERT_TRUE(desktop_.Xdotool({"mouseup", "1"}));
    // The panel keeps its top at the frame's bottom; the buttons stay in sight.
    EXPECT_TRUE(WaitUntilSteady([&] { return Describe(Panels()); }, std::chrono::milliseconds(500), kWindowWait));
    const std::vector<QRect> after = Panels();
    ASSERT_EQ(after.size(), 3u) << Describe(after);
    EXPECT_EQ(after[1].top(), kPlaced.bottom() + 1);
    EXPECT_EQ(after[1], playlist);
    SaveShot(QRect(460, 86, 1000, 698 + 170), std::string("layout-playlist-drag-") + GetParam().name + ".png");
}

// The report leaves full screen for its picture; out of full screen it
// leaves the window where the user has put it, cancelled or not.
TEST_P(LayoutScenario, TheReportLeavesFullScreenButNeverMovesAWindowThatIsNot) {
    ASSERT_TRUE(WaitUntil([&] { return ShowsPicture(QRect(760, 286, 200, 200)); }, kWindowWait)) << "no picture";
    const std::vector<QRect> docked = Panels();
    ASSERT_TRUE(desktop_.Click(kPlaced.x() + 396, kPlaced.y() + 310, 2));
    ASSERT_TRUE(WaitUntil([&] { return Frame() == kScreen; }, kWindowWait)) << Describe(Frame());
    // The control panel comes up from the bottom edge; its report button.
    ASSERT_TRUE(desktop_.Xdotool({"mousemove", "960", "1076"}));
    const std::optional<TopLevel> panel = run_.WaitForWindow(QSize(720, 96));
    ASSERT_TRUE(panel) << "no control panel in full screen";
    ASSERT_TRUE(desktop_.Click(panel->geometry.x() + 474, panel->geometry.y() + 64));
    ASSERT_TRUE(WaitForSaveDialog()) << "no save dialog; stderr:\n" << run_.Errors();
    EXPECT_EQ(Frame(), kPlaced) << "full screen is not left before the dialog";
    EXPECT_TRUE(WaitUntil([&] { return Panels() == docked; }, kWindowWait)) << Describe(Panels());
    CancelSaveDialog();

    // The user drags the window by its title band, then asks for a report.
    const int x = kPlaced.x() + 400, y = kPlaced.y() + 16;
    ASSERT_TRUE(desktop_.Xdotool({"mousemove", std::to_string(x), std::to_string(y)}));
    ASSERT_TRUE(desktop_.Xdotool({"mousedown", "1"}));
    for (int step = 1; step <= 5; ++step)
        ASSERT_TRUE(desktop_.Xdotool({"mousemove", std::to_string(x + 24 * step), std::to_string(y + 10 * step)}));
    ASSERT_TRUE(desktop_.Xdotool({"mouseup", "1"}));
    const QRect moved = kPlaced.translated(120, 50);
    ASSERT_TRUE(WaitUntil([&] { return Frame() == moved; }, kWindowWait)) << Describe(Frame());
    ASSERT_TRUE(desktop_.Click(moved.x() + 652, moved.y() + 664));
    ASSERT_TRUE(WaitForSaveDialog()) << "no save dialog; stderr:\n" << run_.Errors();
    EXPECT_EQ(Frame(), moved);
    CancelSaveDialog();
    EXPECT_TRUE(WaitUntilSteady([&] { return Describe(Frame()); }, std::chrono::milliseconds(500), kWindowWait));
    EXPECT_EQ(Frame(), moved) << "the window went back to an old place";
}

INSTANTIATE_TEST_SUITE_P(Program, LayoutScenario,
                         ::testing::Values(Lane{false, "Bare"}, Lane{true, "Openbox"}),
                         [](const auto& info) { return std::string(info.param.name); });

}  // namespace
}  // namespace lkv::test
