// SPDX-License-Identifier: GPL-3.0-or-later
// The demo card played and pruned as a user does it, on a private X server
// with and without a window manager: a held Space, a click in the G-sensor
// graph, the end of the last row, the filter menu, header sorting and
// grouping, deleting rows and dropping the files back from another program.
// What a screen of five rows cannot show (the order, the playing row) comes
// from the debug channel.

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>
#include <map>
#include <memory>
#include <set>
#include <sstream>
#include <vector>

#include "tests/program/PlayerRun.h"
#include "tests/program/ScreenChecks.h"
#include "tests/support/Process.h"
#include "tests/support/Wait.h"

namespace lkv::test {
namespace {

// The card's rows as the playlist lists a fresh open: the root, Event, Normal.
const std::vector<std::string> kCardRows = {
    "r260812_083000fn.mp4",         "r260812_083010fn.mp4", "r260812_083050fe.mp4", "r260812_083100fe.mp4",
    "r260812_083110fe_parking.mov", "r260812_083020fn.mp4", "r260812_083030fn.mp4", "r260812_083040fn.mp4"};
const std::vector<std::string> kNormalRows = {"r260812_083000fn.mp4", "r260812_083010fn.mp4", "r260812_083020fn.mp4",
                                              "r260812_083030fn.mp4", "r260812_083040fn.mp4"};
const std::vector<std::string> kEventRows = {"r260812_083050fe.mp4", "r260812_083100fe.mp4",
                                             "r260812_083110fe_parking.mov"};

// Places inside the main window at its first size and inside the panels
// beside those of ScreenChecks.h.
const QRect kPositionTrack(10, 610, 813, 15);  // the slider, its thumb included
const QRect kGraphPlot(12, 28, 266, 104);      // inside the G-sensor panel
constexpr int kRowHeight = kPlaylistRowHeight;
constexpr int kHeaderY = 35;
constexpr int kKindHeaderX = 56, kNameHeaderX = 326;

std::size_t Count(const std::string& text, const std::string& what) {
    std::size_t n = 0;
    for (std::size_t at = text.find(what); at != std::string::npos; at = text.find(what, at + what.size())) ++n;
    return n;
}

std::vector<std::string> LinesStartingWith(const std::string& text, const std::string& prefix) {
    std::vector<std::string> lines;
    std::istringstream in(text);
    for (std::string line; std::getline(in, line);)
        if (line.starts_with(prefix)) lines.push_back(line);
    return lines;
}

// The playlist as its last debug line describes it.
struct ListedRows {
    std::uint32_t filter = 0;
    bool ascending = true;
    bool grouped = false;
    int current = -2;
    std::vector<std::string> rows;
};

std::optional<ListedRows> LastListing(const std::string& errors) {
    const std::vector<std::string> lines = LinesStartingWith(errors, "playlist: filter ");
    if (lines.empty()) return std::nullopt;
    const std::string& line = lines.back();
    ListedRows listed;
    listed.filter = std::uint32_t(std::stoul(line.substr(std::string("playlist: filter ").size())));
    listed.ascending = line.find(", ascending") != std::string::npos;
    listed.grouped = line.find(", grouped") != std::string::npos;
    const std::size_t current = line.find(", current ");
    if (current == std::string::npos) return std::nullopt;
    listed.current = std::stoi(line.substr(current + std::string(", current ").size()));
    const std::size_t rows = line.find(", rows");
    if (rows == std::string::npos) return std::nullopt;
    std::istringstream names(line.substr(rows + std::string(", rows").size()));
    for (std::string name; names >> name;) listed.rows.push_back(name);
    return listed;
}

std::string Describe(const std::vector<std::string>& rows) {
    std::string text;
    for (const std::string& r : rows) text += r + " ";
    return text;
}

// The name of the recording the debug channel last said plays.
std::string LastPlayed(const std::string& errors) {
    const std::vector<std::string> lines = LinesStartingWith(errors, "playback: row ");
    if (lines.empty()) return {};
    const std::string& line = lines.back();
    return line.substr(line.find(" plays ") + std::string(" plays ").size());
}

std::size_t Colours(const QImage& image) {
    std::set<QRgb> seen;
    for (int y = 0; y < image.height(); ++y)
        for (int x = 0; x < image.width(); ++x) seen.insert(image.pixel(x, y) & 0xffffff);
    return seen.size();
}

// The middle of one row of the playlist's first five (the fifth shows in
// part, above the scroll bar).
QImage RowStrip(const QImage& rows, int row) { return rows.copy(0, row * kRowHeight + 2, rows.width(), 10); }


// The one row of the five shown in other colours than the other four; -1
// unless exactly one. Scrolled to the end, the last row is the fifth.
int MarkedRow(const QImage& rows) {
    std::map<QRgb, std::vector<int>> byBackground;
    for (int r = 0; r < 5; ++r) byBackground[RowBackground(rows, r)].push_back(r);
    if (byBackground.size() != 2) return -1;
    for (const auto& [background, members] : byBackground)
        if (members.size() == 1) return members.front();
    return -1;
}

// The position slider's thumb: the middle of the white columns along the
// track's centre line; -1 when none shows.
int ThumbX(const QImage& track) {
    int first = -1, last = -1;
    const int y = track.height() / 2;
    for (int x = 0; x < track.width(); ++x)
        if (qGray(track.pixel(x, y)) > 235) {
            if (first < 0) first = x;
            last = x;
        }
    return first < 0 ? -1 : (first + last) / 2;
}

// The graph's cursor: the column of the plot with the most light grey pixels
// (the traces are coloured, the grid dark).
int CursorX(const QImage& plot) {
    int best = -1, bestCount = 0;
    for (int x = 0; x < plot.width(); ++x) {
        int count = 0;
        for (int y = 0; y < plot.height(); ++y) {
            const QColor c = plot.pixelColor(x, y);
            const int spread = std::max({c.red(), c.green(), c.blue()}) - std::min({c.red(), c.green(), c.blue()});
            if (spread < 12 && c.red() > 90) ++count;
        }
        if (count > bestCount) {
            bestCount = count;
            best = x;
        }
    }
    return bestCount > plot.height() / 2 ? best : -1;
}

class PlaylistScenario : public ::testing::TestWithParam<Lane> {
  protected:
    // The program on a fresh demo card (written to card, opened at open),
    // its main window and panels found and the first row playing.
    void StartOnTheCard() { StartOn(card_.path(), card_.path(), kCardRows[0]); }
    void StartOn(const std::filesystem::path& card, const std::filesystem::path& open, const std::string& firstRow) {
        ASSERT_TRUE(desktop_.Start(1920, 1080, GetParam().windowManager)) << desktop_.Error();
        ASSERT_TRUE(RunProcess({LKV_DEMO_CARD_TOOL, card.string()}).Succeeded());
        ASSERT_TRUE(run_.Start({open.string()}, {"LKV_MAP_ONLINE=0"}));
        const std::optional<FrameAndPanels> placed = run_.WaitForFrameAndPanels();
        ASSERT_TRUE(placed) << "the main window and its three panels do not show; stderr:\n" << run_.Errors();
        frame_ = placed->frame;
        panels_ = placed->panels;
        ASSERT_TRUE(WaitForLine("playback: row 0 plays " + firstRow)) << run_.Errors();
        ASSERT_TRUE(WaitUntil([&] { return PaintedShare(Grab(Picture())) > 0.3; }, kWindowWait)) << "no picture";
    }

    // Another program (a file manager) drags paths over to the point to and
    // lets go there; its verdict, "dropped" or "refused".
    void DragFromAnotherProgram(const std::vector<std::filesystem::path>& paths, QPoint to, std::string& outcome) {
        const QPoint sourceAt(1640, 40);
        std::vector<std::string> argv = {LKV_DRAG_SOURCE_TOOL, std::to_string(sourceAt.x()),
                                         std::to_string(sourceAt.y())};
        for (const auto& path : paths) argv.push_back(path.string());
        // It stays until the test ends: the target fetches the data after the drop.
        ChildProcess& source = *dragSources_.emplace_back(std::make_unique<ChildProcess>());
        ASSERT_TRUE(source.Start(argv, {.output = Stream::Capture,
                                        .errors = Stream::Discard,
                                        .environment = {"DISPLAY=" + desktop_.Display(), "QT_QPA_PLATFORM=xcb"}}));
        ASSERT_EQ(source.ReadLine(kWindowWait), "shown");
        std::optional<TopLevel> window;
        ASSERT_TRUE(WaitUntil(
            [&] {
                for (const TopLevel& t : desktop_.x().TopLevelsOf(std::uint32_t(source.Pid())))
                    if (t.geometry.size() == QSize(160, 120)) window = t;
                return window && PaintedShare(Grab(window->geometry)) > 0.9;
            },
            kWindowWait))
            << "the drag source does not show";
        const QPoint from = window->geometry.center();
        ASSERT_TRUE(desktop_.Xdotool({"mousemove", std::to_string(from.x()), std::to_string(from.y())}));
        ASSERT_TRUE(desktop_.Xdotool({"mousedown", "1"}));
        for (int step = 1; step <= 10; ++step) {
            const QPoint at = from + (to - from) * step / 10;
            ASSERT_TRUE(desktop_.Xdotool({"mousemove", std::to_string(at.x()), std::to_string(at.y())}));
        }
        // Over the target it answers the drag's positions: a nudge each
        // round until it takes it.
        int nudge = 0;
        bool accepted = false;
        const bool taken = WaitUntil(
            [&] {
                const QPoint at = to + QPoint(nudge++ % 2, 0);
                desktop_.Xdotool({"mousemove", std::to_string(at.x()), std::to_string(at.y())});
                const std::optional<std::string> line = source.ReadLine(std::chrono::milliseconds(100));
                accepted = accepted || line == "accepted";
                return accepted;
            },
            kWindowWait);
        ASSERT_TRUE(desktop_.Xdotool({"mouseup", "1"}));
        std::optional<std::string> last;
        while ((last = source.ReadLine(kWindowWait)) == "accepted") {}
        outcome = last.value_or("no answer");
        ASSERT_TRUE(taken) << "the window does not take the drag";
    }

    QRect Picture() const { return kPictureArea.translated(frame_.geometry.topLeft()); }
    QRect Readout() const { return kSpeedReadout.translated(frame_.geometry.topLeft()); }
    QRect Track() const { return kPositionTrack.translated(frame_.geometry.topLeft()); }
    QRect Plot() const { return kGraphPlot.translated(panels_[0].geometry.topLeft()); }
    QRect Rows() const { return kPlaylistRows.translated(panels_[1].geometry.topLeft()); }
    QPoint RowCentre(int row) const { return Rows().topLeft() + QPoint(200, row * kRowHeight + kRowHeight / 2); }
    QPoint Header(int x) const { return panels_[1].geometry.topLeft() + QPoint(x, kHeaderY); }
    QImage Grab(const QRect& area) { return desktop_.x().Grab(area); }

    void Save(const std::string& step) {
        const QRect whole =
            frame_.geometry.united(panels_[0].geometry).united(panels_[1].geometry).united(panels_[2].geometry);
        std::filesystem::create_directories(ArtefactFolder());
        const std::string name = std::string("play12-") + GetParam().name + "-" + step + ".png";
        EXPECT_TRUE(Grab(whole).save(QString::fromStdString((ArtefactFolder() / name).string()))) << name;
    }

    // Waits until the debug channel has said line (a whole line) count times.
    bool WaitForLine(const std::string& line, std::size_t count = 1) {
        return WaitUntil([&] { return Count(run_.Errors(), line + "\n") >= count; }, kWindowWait,
                         std::chrono::milliseconds(20));
    }
    std::size_t Said(const std::string& line) { return Count(run_.Errors(), line + "\n"); }
    // The program's own debug lines, for failure messages.
    std::string Trace() {
        std::string trace;
        for (const char* prefix : {"VK_", "DEL!!", "playback: ", "playlist: "})
            for (const std::string& line : LinesStartingWith(run_.Errors(), prefix)) trace += line + "\n";
        return trace;
    }

    // Waits for a listing of the playlist that satisfies done.
    template <typename Done>
    std::optional<ListedRows> WaitForListing(Done&& done) {
        std::optional<ListedRows> listed;
        WaitUntil(
            [&] {
                listed = LastListing(run_.Errors());
                return listed && done(*listed);
            },
            kWindowWait, std::chrono::milliseconds(20));
        return listed;
    }

    bool Press(const std::string& key) { return desktop_.Xdotool({"key", key}); }
    bool ClickAt(QPoint at, int count = 1) { return desktop_.Click(at.x(), at.y(), count); }

    // The filter menu from a right click on the header; item 0 All, 1 Normal, 2 Event.
    void ChooseFilter(int item, const std::string& artefact) {
        std::set<xcb_window_t> before;
        for (const TopLevel& t : run_.Windows()) before.insert(t.window);
        const QPoint at = Header(kNameHeaderX);
        ASSERT_TRUE(desktop_.Xdotool({"mousemove", std::to_string(at.x()), std::to_string(at.y())}));
        ASSERT_TRUE(desktop_.Xdotool({"click", "3"}));
        std::optional<TopLevel> menu;
        ASSERT_TRUE(WaitUntil(
            [&] {
                for (const TopLevel& t : run_.Windows())
                    if (!before.contains(t.window) && t.geometry.height() > 30 && t.geometry.height() < 200) menu = t;
                return menu.has_value();
            },
            kWindowWait))
            << "no filter menu";
        QImage shot;
        ASSERT_TRUE(WaitUntilSteady(
            [&] {
                shot = Grab(menu->geometry);
                return shot;
            },
            std::chrono::milliseconds(300), kWindowWait));
        std::filesystem::create_directories(ArtefactFolder());
        shot.save(QString::fromStdString(
            (ArtefactFolder() / (std::string("play12-") + GetParam().name + "-" + artefact + ".png")).string()));
        const QRect g = menu->geometry;
        ASSERT_TRUE(ClickAt({g.center().x(), g.top() + g.height() * (2 * item + 1) / 6}));
        ASSERT_TRUE(WaitUntil(
            [&] {
                for (const TopLevel& t : run_.Windows())
                    if (t.window == menu->window) return false;
                return true;
            },
            kWindowWait))
            << "the menu stays open";
    }

    Desktop desktop_;
    TempDir card_;
    PlayerRun run_{desktop_};
    std::vector<std::unique_ptr<ChildProcess>> dragSources_;
    TopLevel frame_;
    std::vector<TopLevel> panels_;
};

TEST_P(PlaylistScenario, AHeldSpaceTogglesOnce) {
    StartOnTheCard();
    ASSERT_FALSE(HasFatalFailure());
    // The focus moved between the program's windows first: that is when X's
    // repeats most often arrive without Qt seeing them as repeats.
    for (const TopLevel& panel : panels_) ASSERT_TRUE(desktop_.Focus(panel.window));
    ASSERT_TRUE(desktop_.Focus(frame_.window));

    // Held well past the key's repeat delay: the server repeats it, the
    // program toggles once, at the release.
    ASSERT_TRUE(desktop_.Xdotool({"keydown", "space"}));
    EXPECT_TRUE(StaysTrueFor([&] { return Said("VK_SPACE!!!!!!!!!!!!!!!!") == 0; }, std::chrono::milliseconds(2000)))
        << "Space acted before its release:\n"
        << Trace();
    ASSERT_TRUE(desktop_.Xdotool({"keyup", "space"}));
    ASSERT_TRUE(WaitForLine("playback: paused")) << run_.Errors();
    EXPECT_TRUE(StaysTrueFor(
        [&] {
            return Said("VK_SPACE!!!!!!!!!!!!!!!!") == 1 && Said("playback: paused") == 1 &&
                   Said("playback: resumed") == 0;
        },
        std::chrono::milliseconds(1000)))
        << "a held Space toggled " << Said("VK_SPACE!!!!!!!!!!!!!!!!") << " times:\n"
        << Trace();
    QImage paused;
    ASSERT_TRUE(WaitUntilSteady(
        [&] {
            paused = Grab(Picture());
            return paused;
        },
        std::chrono::milliseconds(700), kWindowWait))
        << "the picture keeps moving";
    Save("1-held-space-paused");
}

TEST_P(PlaylistScenario, AClickInTheGraphSeeks) {
    StartOnTheCard();
    ASSERT_FALSE(HasFatalFailure());
    ASSERT_TRUE(desktop_.Focus(frame_.window));
    ASSERT_TRUE(Press("space"));
    ASSERT_TRUE(WaitForLine("playback: paused")) << run_.Errors();
    QImage paused;
    ASSERT_TRUE(WaitUntilSteady(
        [&] {
            paused = Grab(Picture());
            return paused;
        },
        std::chrono::milliseconds(700), kWindowWait))
        << "the picture keeps moving";

    // A click at four fifths of the graph moves the paused recording there.
    const int thumbBefore = ThumbX(Grab(Track()));
    const QRect plot = Plot();
    const int clickX = plot.left() + plot.width() * 4 / 5;
    ASSERT_TRUE(desktop_.Click(clickX, plot.center().y()));
    ASSERT_TRUE(WaitUntil([&] { return !LinesStartingWith(run_.Errors(), "playback: seek to ").empty(); }, kWindowWait))
        << "no seek; stderr:\n"
        << run_.Errors();
    const std::string seek = LinesStartingWith(run_.Errors(), "playback: seek to ").back();
    const int target = std::stoi(seek.substr(std::string("playback: seek to ").size()));
    EXPECT_NEAR(target, 240, 12) << seek;
    EXPECT_NE(seek.find(" of 300"), std::string::npos) << seek;
    // The slider's thumb and the graph's cursor stand at the click.
    const QRect track = Track();
    const int expectedThumb = 10 + (track.width() - 20) * target / 300;
    int thumb = -1;
    EXPECT_TRUE(WaitUntil(
        [&] {
            thumb = ThumbX(Grab(track));
            return std::abs(thumb - expectedThumb) <= 25;
        },
        kWindowWait))
        << "thumb at " << thumb << ", was " << thumbBefore << ", expected near " << expectedThumb;
    int cursor = -1;
    EXPECT_TRUE(WaitUntil(
        [&] {
            cursor = CursorX(Grab(plot));
            return std::abs(plot.left() + cursor - clickX) <= 6;
        },
        kWindowWait))
        << "graph cursor at " << cursor << " of the plot, clicked at " << clickX - plot.left();
    // The picture shows the new place while the player stays paused.
    EXPECT_TRUE(WaitUntil([&] { return Grab(Picture()) != paused; }, kWindowWait)) << "the picture did not move";
    EXPECT_EQ(Said("playback: resumed"), 0u);
    Save("2-graph-seek");

    // Space resumes from there: the thumb moves on to the right.
    ASSERT_TRUE(Press("space"));
    ASSERT_TRUE(WaitForLine("playback: resumed"));
    EXPECT_TRUE(WaitUntil(
        [&] {
            const int now = ThumbX(Grab(track));
            return now > thumb + 5 || Said("playback: row 1 plays " + kCardRows[1]) > 0;
        },
        kWindowWait))
        << "playback does not go on from the clicked place";
    EXPECT_EQ(Said("VK_SPACE!!!!!!!!!!!!!!!!"), 2u);
}

TEST_P(PlaylistScenario, TheLastRowStopsOnceAfterItsEnd) {
    StartOnTheCard();
    ASSERT_FALSE(HasFatalFailure());
    // The last of eight rows: End selects it and scrolls it into view.
    ASSERT_TRUE(desktop_.Focus(panels_[1].window));
    ASSERT_TRUE(ClickAt(RowCentre(1)));
    const QImage top = RowStrip(Grab(Rows()), 0);
    ASSERT_TRUE(Press("End"));
    int last = -1;
    ASSERT_TRUE(WaitUntil(
        [&] {
            const QImage rows = Grab(Rows());
            last = MarkedRow(rows);
            return RowStrip(rows, 0) != top && last >= 0;
        },
        kWindowWait))
        << "End does not scroll to a selected last row";
    ASSERT_TRUE(ClickAt(RowCentre(last), 2));
    ASSERT_TRUE(WaitForLine("playback: row 7 plays " + kCardRows[7])) << run_.Errors();
    const std::size_t startsBefore = LinesStartingWith(run_.Errors(), "playback: row ").size();
    EXPECT_TRUE(WaitUntil([&] { return InkedRows(Grab(Readout())) >= 12; }, kWindowWait))
        << "the last row shows no speed";
    Save("3-last-row-playing");

    // Ten seconds of video: it ends, the slider stands at its end for a tick,
    // then playback stops once and nothing else starts.
    ASSERT_TRUE(WaitUntil([&] { return Said("playback: stopped at the end") >= 1; }, std::chrono::seconds(90),
                          std::chrono::milliseconds(50)))
        << run_.Errors();
    EXPECT_EQ(Said("playback: end of " + kCardRows[7]), 1u);
    EXPECT_TRUE(StaysTrueFor(
        [&] {
            const std::string errors = run_.Errors();
            return Count(errors, "playback: stopped at the end\n") == 1 &&
                   LinesStartingWith(errors, "playback: row ").size() == startsBefore;
        },
        std::chrono::milliseconds(2500)))
        << "after the last row: " << run_.Errors().substr(run_.Errors().rfind("playback: end of"));
    // The screen says so: a black picture, "---", the thumb back at the start.
    EXPECT_TRUE(WaitUntil([&] { return PaintedShare(Grab(Picture())) < 0.01; }, kWindowWait))
        << "the picture is not blanked: " << PaintedShare(Grab(Picture()));
    EXPECT_TRUE(WaitUntil(
        [&] {
            const int inked = InkedRows(Grab(Readout()));
            return inked > 0 && inked <= 6;
        },
        kWindowWait))
        << "the read-out does not show ---";
    EXPECT_LT(ThumbX(Grab(Track())), 30);
    Save("4-last-row-stopped");
}

TEST_P(PlaylistScenario, FilterSortAndGroupChangeTheRowsShown) {
    StartOnTheCard();
    ASSERT_FALSE(HasFatalFailure());
    // Paused on the first row, so that the playing row stays put.
    ASSERT_TRUE(desktop_.Focus(frame_.window));
    ASSERT_TRUE(Press("space"));
    ASSERT_TRUE(WaitForLine("playback: paused"));
    const std::string playing = LastPlayed(run_.Errors());
    ASSERT_EQ(playing, kCardRows[0]);

    // Event: the three event rows, the playing row gone from the list and no
    // other row posing as it; two of the five rows are empty.
    ChooseFilter(2, "5-filter-menu");
    std::optional<ListedRows> listed = WaitForListing([](const ListedRows& l) { return l.filter == 4; });
    ASSERT_TRUE(listed) << run_.Errors();
    EXPECT_EQ(listed->rows, kEventRows) << Describe(listed->rows);
    EXPECT_EQ(listed->current, -1);
    QImage rows;
    EXPECT_TRUE(WaitUntil(
        [&] {
            rows = Grab(Rows());
            return Colours(RowStrip(rows, 2)) > 4 && Colours(RowStrip(rows, 3)) <= 2 && Colours(RowStrip(rows, 4)) <= 2;
        },
        kWindowWait))
        << "the list does not show three rows";
    Save("6-event");

    // Normal: the five normal rows, the playing one first and marked.
    ChooseFilter(1, "7-filter-menu-event-checked");
    listed = WaitForListing([](const ListedRows& l) { return l.filter == 2; });
    ASSERT_TRUE(listed);
    EXPECT_EQ(listed->rows, kNormalRows) << Describe(listed->rows);
    EXPECT_EQ(listed->current, 0);
    EXPECT_TRUE(WaitUntil([&] { return Colours(RowStrip(Grab(Rows()), 4)) > 4; }, kWindowWait))
        << "the list does not show five rows";
    Save("8-normal");

    // All: every row again, now in name order.
    std::vector<std::string> byName = kCardRows;
    std::ranges::sort(byName);
    const std::vector<std::string> byNameDescending(byName.rbegin(), byName.rend());
    ChooseFilter(0, "9-filter-menu-normal-checked");
    listed = WaitForListing([](const ListedRows& l) { return l.filter == 127; });
    ASSERT_TRUE(listed);
    EXPECT_EQ(listed->rows, byName) << Describe(listed->rows);
    EXPECT_EQ(listed->current, 0);
    const QImage allRows = Grab(Rows());

    // The name header: the first click sorts descending, the next ascending.
    ASSERT_TRUE(ClickAt(Header(kNameHeaderX)));
    listed = WaitForListing([](const ListedRows& l) { return !l.ascending; });
    ASSERT_TRUE(listed);
    EXPECT_EQ(listed->rows, byNameDescending) << Describe(listed->rows);
    EXPECT_FALSE(listed->grouped);
    EXPECT_EQ(listed->current, 7) << "the playing row is not followed";
    EXPECT_TRUE(WaitUntil([&] { return RowStrip(Grab(Rows()), 0) != RowStrip(allRows, 0); }, kWindowWait))
        << "the first row shown did not change";
    Save("10-name-descending");
    // A few pixels aside: at the same place a second click soon after is a
    // double click, which the header leaves alone.
    ASSERT_TRUE(ClickAt(Header(kNameHeaderX + 20)));
    listed = WaitForListing([](const ListedRows& l) { return l.ascending; });
    ASSERT_TRUE(listed);
    EXPECT_EQ(listed->rows, byName) << Describe(listed->rows);
    EXPECT_EQ(listed->current, 0);
    Save("11-name-ascending");

    // The kind header groups: normal rows first, then on the next click event
    // rows first, names ascending in each group.
    std::vector<std::string> normalFirst = kNormalRows, eventFirst = kEventRows;
    normalFirst.insert(normalFirst.end(), kEventRows.begin(), kEventRows.end());
    eventFirst.insert(eventFirst.end(), kNormalRows.begin(), kNormalRows.end());
    ASSERT_TRUE(ClickAt(Header(kKindHeaderX)));
    listed = WaitForListing([](const ListedRows& l) { return l.grouped && !l.ascending; });
    ASSERT_TRUE(listed) << run_.Errors();
    EXPECT_EQ(listed->rows, normalFirst) << Describe(listed->rows);
    Save("12-grouped-normal-first");
    ASSERT_TRUE(ClickAt(Header(kKindHeaderX + 20)));
    listed = WaitForListing([](const ListedRows& l) { return l.grouped && l.ascending; });
    ASSERT_TRUE(listed);
    EXPECT_EQ(listed->rows, eventFirst) << Describe(listed->rows);
    EXPECT_EQ(listed->current, 3);
    Save("13-grouped-event-first");
}

TEST_P(PlaylistScenario, DeletedRowsLeaveTheFilesAndComeBackWhenDropped) {
    StartOnTheCard();
    ASSERT_FALSE(HasFatalFailure());
    // The playing first row is selected; two more join it.
    ASSERT_TRUE(desktop_.Focus(panels_[1].window));
    for (int row : {1, 2}) {
        const QPoint at = RowCentre(row);
        ASSERT_TRUE(desktop_.Xdotool({"mousemove", std::to_string(at.x()), std::to_string(at.y())}));
        ASSERT_TRUE(desktop_.Xdotool({"keydown", "ctrl"}));
        ASSERT_TRUE(desktop_.Xdotool({"click", "1"}));
        ASSERT_TRUE(desktop_.Xdotool({"keyup", "ctrl"}));
    }
    ASSERT_TRUE(WaitUntil([&] { return LastPlayed(run_.Errors()) == kCardRows[0]; }, kWindowWait));
    Save("14-three-selected");
    const std::vector<std::string> deleted(kCardRows.begin(), kCardRows.begin() + 3);
    std::vector<std::string> kept(kCardRows.begin() + 3, kCardRows.end());

    ASSERT_TRUE(Press("Delete"));
    ASSERT_TRUE(WaitForLine("DEL!!DEL!!DEL!!DEL!!")) << run_.Errors();
    std::optional<ListedRows> listed = WaitForListing([](const ListedRows& l) { return l.rows.size() == 5; });
    ASSERT_TRUE(listed) << run_.Errors();
    EXPECT_EQ(listed->rows, kept) << Describe(listed->rows);
    EXPECT_EQ(listed->current, -1);
    EXPECT_EQ(Said("DEL!!DEL!!DEL!!DEL!!"), 1u) << "one Delete, one removal";
    EXPECT_TRUE(WaitForLine("playback: stopped")) << "deleting the playing row does not stop it";
    EXPECT_TRUE(WaitUntil([&] { return PaintedShare(Grab(Picture())) < 0.01; }, kWindowWait))
        << "the picture is not blanked";
    for (const char* file : {"R260812_083000fn.mp4", "R260812_083010fn.mp4", "Event/R260812_083050fe.mp4"})
        EXPECT_TRUE(std::filesystem::exists(card_ / file)) << file << " was deleted from the card";
    Save("15-deleted");

    // A file manager drags the three files onto the playlist.
    const std::vector<std::filesystem::path> files = {card_ / "R260812_083000fn.mp4", card_ / "R260812_083010fn.mp4",
                                                      card_ / "Event" / "R260812_083050fe.mp4"};
    std::string outcome;
    DragFromAnotherProgram(files, Rows().center(), outcome);
    ASSERT_FALSE(HasFatalFailure()) << "the playlist does not take the drag";
    EXPECT_EQ(outcome, "dropped");

    // The rows come back after the others, and the first of them plays.
    std::vector<std::string> restored = kept;
    restored.insert(restored.end(), deleted.begin(), deleted.end());
    listed = WaitForListing([](const ListedRows& l) { return l.rows.size() == 8; });
    ASSERT_TRUE(listed) << run_.Errors();
    EXPECT_EQ(listed->rows, restored) << Describe(listed->rows);
    EXPECT_TRUE(WaitForLine("playback: row 5 plays " + kCardRows[0])) << run_.Errors();
    EXPECT_TRUE(WaitUntil([&] { return PaintedShare(Grab(Picture())) > 0.3; }, kWindowWait))
        << "the dropped recording does not show";
    Save("16-dropped-back");
}

// A card folder whose name is not UTF-8 (a valid Linux name) opens from the
// command line; the same card dropped on the picture adds what the open did
// not list, its root and its Event folder, as the folder browser reads a card.
TEST_P(PlaylistScenario, ACardNamedInOtherBytesOpensAndDropsOnThePictureAsACard) {
    const std::filesystem::path card = card_ / "caf\xe9 card";
    StartOn(card, card / "Normal", kCardRows[5]);
    ASSERT_FALSE(HasFatalFailure());
    std::optional<ListedRows> listed = WaitForListing([](const ListedRows& l) { return l.rows.size() == 3; });
    ASSERT_TRUE(listed) << run_.Errors();
    EXPECT_EQ(listed->rows, std::vector<std::string>(kCardRows.begin() + 5, kCardRows.end()));

    std::string outcome;
    DragFromAnotherProgram({card}, Picture().center(), outcome);
    ASSERT_FALSE(HasFatalFailure()) << "the picture does not take the drag";
    EXPECT_EQ(outcome, "dropped");
    std::vector<std::string> all(kCardRows.begin() + 5, kCardRows.end());
    all.insert(all.end(), kCardRows.begin(), kCardRows.begin() + 5);
    listed = WaitForListing([](const ListedRows& l) { return l.rows.size() == 8; });
    ASSERT_TRUE(listed) << Trace();
    EXPECT_EQ(listed->rows, all) << Describe(listed->rows);
    EXPECT_TRUE(WaitForLine("playback: row 3 plays " + kCardRows[0])) << Trace();
    EXPECT_TRUE(WaitUntil([&] { return PaintedShare(Grab(Picture())) > 0.3; }, kWindowWait))
        << "the dropped card's first recording does not show";
    Save("17-card-dropped-on-the-picture");
}

INSTANTIATE_TEST_SUITE_P(Program, PlaylistScenario, ::testing::Values(kBare, kOpenbox),
                         [](const auto& info) { return std::string(info.param.name); });

}  // namespace
}  // namespace lkv::test
