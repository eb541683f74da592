// SPDX-License-Identifier: GPL-3.0-or-later
#include "app/view/playlist/PlaylistController.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <algorithm>
#include <deque>
#include <map>
#include <random>
#include <set>

#include <sys/stat.h>

#include "media/drive/RecordingEvents.h"
#include "platform/messages/DebugChannel.h"
#include "tests/app/PlaylistFakes.h"
#include "tests/app/PlaylistTestCard.h"

namespace lkv {
namespace {

using namespace lkv::test;
using ::testing::Contains;
using ::testing::ElementsAre;
using ::testing::ElementsAreArray;

// Playback as the view does it, reduced to what the playlist sees.
class FakePlayback final : public PlaylistPlayback {
  public:
    // Takes the same NowPlaying record the controller is given, so a stop or start here is at once
    // visible to the controller and to the test's assertions.
    explicit FakePlayback(NowPlaying& now) : now_(now) {}
    // Counts every request, even when nothing plays: the counter rises before the early return.
    // With nothing playing, currentIndex and lastSelectedPath stay as they were.
    void StopCommand() override {
        ++stops;
        if (now_.currentPath.empty()) return;
        now_.currentIndex = -1;
        // Copied before currentPath is cleared on the next line; the other order would remember an
        // empty path and lose the recording that was playing.
        now_.lastSelectedPath = now_.currentPath;
        now_.currentPath.clear();
    }
    bool PlayRow(int row) override {
        // Checked before the stop, so a row out of range returns false and leaves the current
        // playback as it was.
        if (row < 0 || row >= playlist->RowCount()) return false;
        // Has to come before the new index is stored, because stopping a running playback sets
        // currentIndex to -1.
        StopCommand();
        // StopCommand has just put the previous recording here. Once a new row plays, that memory
        // must not compete with it.
        now_.lastSelectedPath.clear();
        now_.currentIndex = row;
        playlist->MarkRow(row);
        now_.currentPath = playlist->RowName(row);
        // Drops the first eight characters, the date and underscore, and keeps the next eight:
        // "r260812_083000fn.mp4" becomes "083000fn". A name shorter than eight characters would
        // make substr throw.
        played.push_back(now_.currentPath.substr(8, 8));
        return true;
    }
    bool FullScreen() const override { return fullScreen; }

    NowPlaying& now_;
    // Set after construction, since the controller itself needs a reference to the playback first.
    // PlayRow uses it without a null check, so it must be set before the first row is played.
    PlaylistController* playlist = nullptr;
    std::vector<std::string> played;
    int stops = 0;
    bool fullScreen = false;
};

// The event loop's queue: a test runs posted tasks when it chooses.
class TaskQueue {
  public:
    // The returned function holds a pointer to this queue, so the queue must stay at its address
    // and outlive every copy of it.
    PostTask Poster() {
        return [this](std::function<void()> task) { tasks.push_back(std::move(task)); };
    }
    // Runs until the queue is empty, including tasks that the running ones post, and returns how
    // many ran. A task that kept posting a successor would keep this loop from ending.
    int RunAll() {
        int turns = 0;
        while (!tasks.empty()) {
            // Taken out of the queue before it runs, so that a task which posts its own next turn
            // appends to a queue that no longer holds it.
            auto task = std::move(tasks.front());
            tasks.pop_front();
            task();
            ++turns;
        }
        return turns;
    }
    std::deque<std::function<void()>> tasks;
};

// Rig shared by the playlist tests. Without deferral the controller gets an empty PostTask, and
// tests read the results right after each call; with deferral its work waits in queue_ until a
// test runs it.
class Playlist : public ::testing::Test {
  protected:
    // Poster() is called while the members are still being initialised, which works because queue_
    // is declared before controller_ and so already exists.
    explicit Playlist(bool deferred = false)
        : controller_(catalogue_, list_, dialogs_, playback_, now_, deferred ? queue_.Poster() : PostTask{}) {
        playback_.playlist = &controller_;
    }
    void OpenCard() { controller_.OpenFolderPath(card_.path()); }
    // Looks in the listed rows, not the catalogue, so a recording hidden by the filter gives -1.
    // The names are held in a local so that both iterators belong to the same container.
    int Row(const std::string& shortName) const {
        const auto names = list_.Names();
        const auto it = std::ranges::find(names, shortName);
        return it == names.end() ? -1 : int(it - names.begin());
    }
    // Turns the playing index into a name, or an empty string for -1. An index past the end of the
    // list makes at() throw, so a stale one fails the test instead of passing unnoticed.
    std::string CurrentRowName() const {
        const int row = now_.currentIndex;
        return row < 0 ? std::string() : list_.Names().at(std::size_t(row));
    }

    // Members are built in this order and destroyed in reverse. The controller comes last, so
    // everything it is handed exists before it and is still there while it is torn down.
    TestCard card_;
    NumberedStrings strings_;
    NoMessages messages_;
    DataDirStruct catalogue_{strings_, messages_};
    FakeList list_;
    FakeDialogs dialogs_;
    NowPlaying now_;  // the one record the rig asserts on
    FakePlayback playback_{now_};
    TaskQueue queue_;
    PlaylistController controller_;
};

// The same rig with a real queue. After each call the tests decide whether to look at the state
// before, between or after the posted turns.
class DeferredPlaylist : public Playlist {
  protected:
    DeferredPlaylist() : Playlist(true) {}
};

// The card's rows come folder by folder, not by time: 083050fe from Event stands before 083020fn
// from Normal.
TEST_F(Playlist, OpenFolderScansRootEventNormalAndPlaysRowZeroOnce) {
    OpenCard();
    EXPECT_THAT(list_.Names(), ElementsAre("083000fn", "083010fn", "083050fe", "083100fe", "083110fe", "083020fn",
                                           "083030fn", "083040fn"));
    EXPECT_THAT(playback_.played, ElementsAre("083000fn"));
    EXPECT_EQ(now_.currentIndex, 0);
    EXPECT_EQ(list_.mark, 0);
    EXPECT_EQ(controller_.listFilter(), kKindMaskAll);
    // The file is not listed, but opening the folder must leave it on disk.
    EXPECT_TRUE(std::filesystem::exists(card_.dir / "holiday.mp4"));
}

TEST_F(Playlist, OpenFolderWithoutOwnRecordingsStartsTheFirstEvent) {
    std::filesystem::path root = card_.dir / "empty-root";
    WriteCameraFile(root / "Event" / "R260812_100000fe.mp4");
    WriteCameraFile(root / "Normal" / "R260812_090000fn.mp4");
    std::vector<std::string> lines;
    // The callback refers to lines, so the vector is declared first and outlives the capture.
    const DebugCapture capture([&](const std::string& line) { lines.push_back(line); });
    controller_.OpenFolderPath(root);
    EXPECT_THAT(list_.Names(), ElementsAre("100000fe", "090000fn"));
    // One start for the whole open, not one per folder that added rows.
    EXPECT_THAT(playback_.played, ElementsAre("100000fe"));
    // The debug channel tells a watching run how many rows the open listed.
    EXPECT_THAT(lines, Contains("playlist: 2 rows listed"));
}

// One line counts what a user may have looked for and not found listed:
// other cameras' or damaged files, empty ones, FIFOs. The camera's own
// settings files are not counted, nor a name listed already.
TEST_F(Playlist, AScanCountsTheFilesItLeftOut) {
    WriteBytes(card_.dir / "config.cfg", BytesOf("settings"));
    WriteBytes(card_.dir / "Event" / "R260812_093000fe.mp4", BytesOf(""));
    // A FIFO under a valid camera name. An ordinary blocking open for reading waits for a writer,
    // so a scan that tried to read it could hang here.
    ASSERT_EQ(::mkfifo((card_.dir / "Normal" / "R260812_094000fn.mp4").c_str(), 0600), 0);
    OpenCard();
    EXPECT_EQ(list_.RowCount(), 8);
    // holiday.mp4, the untagged R260812_090000fn.mp4, the empty file and the FIFO.
    EXPECT_EQ(list_.leftOut, 4);

    controller_.OpenPaths({card_.dir / "R260812_083010fn.mp4"});  // listed already
    // The count belongs to one open and does not add up: it was 4 after the folder and is 0 after
    // a path that was merely listed already.
    EXPECT_EQ(list_.leftOut, 0);
}

TEST_F(Playlist, AFolderWithoutRecordingsKeepsThePlaylistAndSaysSo) {
    OpenCard();
    ASSERT_THAT(playback_.played, ElementsAre("083000fn"));
    const std::vector<std::string> rows = list_.Names();
    // Taken after the open, which may itself have requested a stop; what matters below is that the
    // number does not rise.
    const int stops = playback_.stops;
    const auto empty = card_.dir / "nothing here";
    std::filesystem::create_directories(empty / "Event");
    WriteBytes(empty / "holiday.mp4", BytesOf("not a camera file"));
    // Two ways to find nothing: a folder that exists but holds just an empty Event folder and a
    // foreign file, and a folder that does not exist. Both must give the same message with the
    // folder's own path.
    for (const auto& folder : {empty, card_.dir / "missing"}) {
        controller_.OpenFolderPath(folder);
        EXPECT_EQ(list_.Names(), rows);
        EXPECT_EQ(playback_.stops, stops) << "what plays goes on";
        // The file was written as R260812_083000fn.mp4; the playlist holds its name in lower case.
        EXPECT_EQ(now_.currentPath, "r260812_083000fn.mp4");
        ASSERT_FALSE(dialogs_.messages.empty());
        EXPECT_EQ(dialogs_.messages.back(), std::make_pair(ids::kStrNoRecordingsInFolder, folder.native()));
    }
    // One message for each of the two folders, so neither open reports twice.
    EXPECT_EQ(dialogs_.messages.size(), 2u);
}

TEST_F(Playlist, CancellingTheFolderBrowserKeepsThePlaylist) {
    OpenCard();
    const int stops = playback_.stops;
    // An empty optional stands for a cancelled browser, which differs from choosing an empty path:
    // the test below shows that an empty path clears the list.
    dialogs_.folder.reset();
    controller_.OpenFolderCommand();
    EXPECT_EQ(dialogs_.folderAsked, 1);
    EXPECT_EQ(list_.RowCount(), 8);
    EXPECT_EQ(playback_.stops, stops);
    EXPECT_EQ(now_.currentPath, list_.rows[0].name);

    dialogs_.folder = card_.dir / "Normal";
    controller_.OpenFolderCommand();
    EXPECT_THAT(list_.Names(), ElementsAre("083020fn", "083030fn", "083040fn"));
}

TEST_F(Playlist, AnEmptyFolderPathStopsAndEmpties) {
    OpenCard();
    // Where a folder without recordings leaves the playlist alone, the empty path clears rows,
    // catalogue and playback together.
    controller_.OpenFolderPath({});
    EXPECT_EQ(list_.RowCount(), 0);
    EXPECT_TRUE(catalogue_.Entries().empty());
    EXPECT_TRUE(now_.currentPath.empty());
}

TEST_F(Playlist, OpenFilesShowsAllFirstAndPlaysTheFirstAdded) {
    controller_.OpenFolderPath(card_.dir / "Event");
    controller_.SetFilter(KindNormal);  // nothing normal yet: an empty list
    ASSERT_EQ(list_.RowCount(), 0);
    // Chosen out of time order, with a foreign file between them, to show that the order of choice
    // is kept and the foreign file is passed over.
    dialogs_.files = {card_.dir / "Normal/R260812_083030fn.mp4", card_.dir / "holiday.mp4",
                      card_.dir / "Normal/R260812_083020fn.mp4"};
    controller_.OpenFilesCommand();
    // The events are back under "all", the new ones follow in the order chosen.
    EXPECT_EQ(controller_.listFilter(), kKindMaskAll);
    EXPECT_THAT(list_.Names(), ElementsAre("083050fe", "083100fe", "083110fe", "083030fn", "083020fn"));
    EXPECT_EQ(playback_.played.back(), "083030fn");
    // The three events take rows 0 to 2, so the first file added is row 3. It plays although it is
    // not the top row.
    EXPECT_EQ(now_.currentIndex, 3);

    const auto played = playback_.played;
    controller_.OpenFilesCommand();  // the same files again: nothing new, nothing starts
    dialogs_.files.clear();
    controller_.OpenFilesCommand();  // cancelled
    EXPECT_EQ(playback_.played, played);
    EXPECT_EQ(list_.RowCount(), 5);
}

TEST_F(DeferredPlaylist, ADropReturnsAtOnceAndTheScanFollowsInShortTurns) {
    controller_.DropBegin();
    controller_.DropItem(card_.dir / "Event", true);
    controller_.DropItem(card_.dir / "R260812_083000fn.mp4", false);
    // An empty path must be skipped without ending the drop or adding a row.
    controller_.DropItem({}, false);  // an item that was not a local file
    controller_.DropEnd();
    // Nothing was read while the drop was delivered.
    EXPECT_EQ(list_.RowCount(), 0);
    EXPECT_TRUE(playback_.played.empty());
    // True as soon as work is queued, before the first turn has run, and false again once the
    // queue has drained.
    EXPECT_TRUE(controller_.Scanning());

    queue_.RunAll();
    EXPECT_FALSE(controller_.Scanning());
    // A dropped folder is scanned alone, without its subfolders' names.
    EXPECT_THAT(list_.Names(), ElementsAre("083050fe", "083100fe", "083110fe", "083000fn"));
    EXPECT_THAT(playback_.played, ElementsAre("083050fe"));

    controller_.DropBegin();
    controller_.DropItem(card_.dir / "Event/R260812_083100fe.mp4", false);
    controller_.DropEnd();
    queue_.RunAll();
    EXPECT_THAT(playback_.played, ElementsAre("083050fe")) << "already listed: nothing starts";
}

TEST_F(DeferredPlaylist, ADroppedCardFolderIsReadAsTheFolderBrowserReadsIt) {
    OpenCard();
    queue_.RunAll();
    const std::vector<std::string> opened = list_.Names();
    ASSERT_EQ(opened.size(), 8u);
    controller_.OpenFolderPath({});  // an empty playlist to drop on
    // The first open recorded its own start; without clearing it, the check at the end could not
    // tell which start came from the drop.
    playback_.played.clear();

    controller_.DropBegin();
    controller_.DropItem(card_.path(), true);
    controller_.DropEnd();
    queue_.RunAll();
    EXPECT_EQ(list_.Names(), opened) << "root, then Event, then Normal";
    EXPECT_THAT(playback_.played, ElementsAre("083000fn"));
}

TEST_F(DeferredPlaylist, ABigFolderLeavesTheEventLoopTurnsBetweenFiles) {
    const auto big = card_.dir / "big";
    // Three full turns' worth of files, so one turn cannot list them all.
    constexpr int kFiles = 3 * PlaylistController::kFilesPerTurn;
    for (int i = 0; i < kFiles; ++i) {
        char name[32];
        // The counter becomes minutes and seconds, which keeps the names valid, distinct and in
        // order: i = 75 gives R260813_100115fn.mp4.
        std::snprintf(name, sizeof name, "R260813_10%02d%02dfn.mp4", i / 60, i % 60);
        WriteCameraFile(big / name);
    }
    controller_.DropBegin();
    controller_.DropItem(big, true);
    controller_.DropEnd();
    std::vector<int> rowsPerTurn;
    // Done by hand instead of with RunAll, because the row count has to be sampled after each
    // single turn.
    while (!queue_.tasks.empty()) {
        auto task = std::move(queue_.tasks.front());
        queue_.tasks.pop_front();
        task();
        rowsPerTurn.push_back(list_.RowCount());
    }
    ASSERT_GE(rowsPerTurn.size(), 3u);
    for (std::size_t i = 1; i < rowsPerTurn.size(); ++i)
        EXPECT_LE(rowsPerTurn[i] - rowsPerTurn[i - 1], PlaylistController::kFilesPerTurn);
    EXPECT_EQ(list_.RowCount(), kFiles);
    // The rows arrive over several turns, yet playback starts once, with the first of them.
    EXPECT_THAT(playback_.played, ElementsAre("100000fn"));
}

TEST_F(DeferredPlaylist, OpeningAFolderDropsAScanStillRunning) {
    controller_.DropBegin();
    controller_.DropItem(card_.dir / "Event", true);
    controller_.DropEnd();
    // The turn posted for the drop is still in the queue at this point. When it runs later it must
    // add no Event rows and start nothing.
    controller_.OpenFolderPath(card_.dir / "Normal");
    queue_.RunAll();
    EXPECT_THAT(list_.Names(), ElementsAre("083020fn", "083030fn", "083040fn"));
    EXPECT_THAT(playback_.played, ElementsAre("083020fn"));
}

// Builds the rig by hand instead of using the fixture, because the controller has to be destroyed
// while the queue and the list live on.
TEST(DeferredPlaylistLifetime, ATurnArrivingAfterTheControllerIsGoneDoesNothing) {
    TestCard card;
    NumberedStrings strings;
    NoMessages messages;
    DataDirStruct catalogue(strings, messages);
    FakeList list;
    FakeDialogs dialogs;
    NowPlaying now;
    FakePlayback playback(now);
    TaskQueue queue;
    {
        // The inner block ends the controller's life with its posted turn still queued.
        PlaylistController controller(catalogue, list, dialogs, playback, now, queue.Poster());
        playback.playlist = &controller;
        controller.DropItem(card.dir / "Event", true);
        controller.DropEnd();
    }
    // The turn is still there and does run; it has to notice that its controller is gone and
    // return without touching the list.
    EXPECT_EQ(queue.RunAll(), 1);
    EXPECT_EQ(list.RowCount(), 0);
}

TEST_F(DeferredPlaylist, RowsAddedAfterTheUserFilteredFollowTheFilter) {
    controller_.DropBegin();
    controller_.DropItem(card_.dir / "R260812_083000fn.mp4", false);
    controller_.DropItem(card_.dir / "Event/R260812_083050fe.mp4", false);
    controller_.DropEnd();
    controller_.SetFilter(KindEvent);  // while the scan has not run yet
    queue_.RunAll();
    EXPECT_THAT(list_.Names(), ElementsAre("083050fe"));
    // The filter decides what is listed, not what is taken in: both dropped files are in the
    // catalogue while one row is shown.
    EXPECT_EQ(catalogue_.Entries().size(), 2u);
}

TEST_F(Playlist, AFilterThatHidesThePlayingRowLeavesNoRowMarkedAsPlaying) {
    OpenCard();
    // Plays row 2, an event in the middle of the list, so that the filter set next hides just the
    // row that is playing.
    ASSERT_TRUE(playback_.PlayRow(Row("083050fe")));
    controller_.SetFilter(KindNormal);
    EXPECT_THAT(list_.Names(), ElementsAre("083000fn", "083010fn", "083020fn", "083030fn", "083040fn"));
    // Before, the index stayed 2 and "083020fn" was painted as playing.
    EXPECT_EQ(now_.currentIndex, -1);
    EXPECT_TRUE(list_.selected.empty());
    EXPECT_EQ(now_.currentPath.substr(8, 8), "083050fe") << "playback goes on; Stop stays the view's";

    controller_.SetFilter(kKindMaskAll);
    // The row is found again through the path that still plays, since the index was lost when the
    // filter hid it.
    EXPECT_EQ(CurrentRowName(), "083050fe");
    EXPECT_EQ(list_.mark, now_.currentIndex);
    EXPECT_EQ(list_.shown, now_.currentIndex);
}

TEST_F(Playlist, FilterMenuChecksTheCurrentFilterAndAppliesTheChoice) {
    OpenCard();
    dialogs_.menuChoice = cmd::kFilterEvent;
    controller_.FilterMenu({-20, 700});
    // A negative coordinate has to reach the dialog unchanged, not clamped to zero.
    EXPECT_EQ(dialogs_.menuAt.x, -20);
    ASSERT_EQ(dialogs_.menu.size(), 3u);
    const std::vector<std::tuple<cmd::CommandId, ids::StringId, bool>> wanted = {
        {cmd::kFilterAll, ids::kStrKindAll, true},
        {cmd::kFilterNormal, ids::kStrKindNormal, false},
        {cmd::kFilterEvent, ids::kStrKindEvent, false}};
    // The check marks show the filter as it was when the menu opened: "all" is checked here
    // although the choice made in this same menu was the event filter.
    for (std::size_t i = 0; i < wanted.size(); ++i)
        EXPECT_EQ(std::tuple(dialogs_.menu[i].command, dialogs_.menu[i].text, dialogs_.menu[i].checked), wanted[i]);
    EXPECT_EQ(controller_.listFilter(), std::uint32_t(KindEvent));
    EXPECT_THAT(list_.Names(), ElementsAre("083050fe", "083100fe", "083110fe"));

    // No choice means the menu was dismissed. It is still built first, which is how the check can
    // be seen to have moved to the event entry.
    dialogs_.menuChoice.reset();
    controller_.FilterMenu({0, 0});
    EXPECT_TRUE(dialogs_.menu[2].checked);
    EXPECT_EQ(controller_.listFilter(), std::uint32_t(KindEvent)) << "dismissed: unchanged";
}

TEST_F(Playlist, HeaderClicksSortAndGroup) {
    OpenCard();
    struct Step {
        int x;
        std::vector<std::string> rows;
    };
    // Each click starts from the order the previous one left, so the steps cannot be reordered.
    // Positions 40 and 99 both fall in the kind column, 150 and 300 beyond it. Within each kind
    // group the rows stay in ascending time order.
    const std::vector<Step> steps = {
        // The first click after a fill sorts descending.
        {150, {"083110fe", "083100fe", "083050fe", "083040fn", "083030fn", "083020fn", "083010fn", "083000fn"}},
        {300, {"083000fn", "083010fn", "083020fn", "083030fn", "083040fn", "083050fe", "083100fe", "083110fe"}},
        // The kind column groups: normal first after an ascending order, then events first.
        {40, {"083000fn", "083010fn", "083020fn", "083030fn", "083040fn", "083050fe", "083100fe", "083110fe"}},
        {99, {"083050fe", "083100fe", "083110fe", "083000fn", "083010fn", "083020fn", "083030fn", "083040fn"}},
    };
    for (const Step& s : steps) {
        controller_.Sort(s.x, 5);
        EXPECT_THAT(list_.Names(), ElementsAreArray(s.rows)) << "click at x " << s.x;
    }
    // The playing row is found again after every refill.
    EXPECT_EQ(CurrentRowName(), "083000fn");

    controller_.SetFilter(KindEvent);
    // Setting a filter resets the direction, so the click that follows turns it to descending:
    // 083110fe, 083100fe, 083050fe.
    EXPECT_TRUE(controller_.sortAscending()) << "a filter starts ascending";
    controller_.Sort(10, 5);  // the kind column under one kind: no groups
    EXPECT_THAT(list_.Names(), ElementsAre("083110fe", "083100fe", "083050fe"));
}

TEST_F(Playlist, SortingOneRowDoesNothing) {
    WriteCameraFile(card_.dir / "one" / "R260812_120000fn.mp4");
    controller_.OpenFolderPath(card_.dir / "one");
    ASSERT_EQ(list_.RowCount(), 1);
    const int repaints = list_.repaints;
    controller_.Sort(150, 5);
    // The direction must not flip either; otherwise the next click on a longer list would sort the
    // wrong way round.
    EXPECT_TRUE(controller_.sortAscending());
    EXPECT_EQ(list_.repaints, repaints);
}

TEST_F(Playlist, TheSelectedRowStaysSelectedAcrossARefillWhenNothingPlays) {
    OpenCard();
    playback_.StopCommand();
    // Clears the selection left by the open, so that the row chosen next is the only one selected.
    list_.selected.clear();
    list_.Select({Row("083020fn")});
    controller_.Sort(150, 5);
    // Shows that the sort really refilled the list before the selection is looked at.
    ASSERT_EQ(list_.Names().front(), "083110fe");
    EXPECT_EQ(list_.mark, Row("083020fn"));
    EXPECT_EQ(list_.selected, std::set<int>{Row("083020fn")});
    EXPECT_EQ(now_.currentIndex, -1);
}

TEST_F(Playlist, ARefillKeepsTheMarkedRowOfASelectionNotItsFirst) {
    OpenCard();
    playback_.StopCommand();
    // Row 4 is 083110fe, which the descending sort moves to row 0. Row 1, selected too, is
    // 083010fn and goes to row 6, so keeping the wrong one would be noticed.
    const std::string marked = list_.Names().at(4);
    list_.selected = {1, 4};
    list_.mark = 4;
    controller_.Sort(150, 5);
    // Stops the test here when no row is marked, since -1 cast to size_t would make at() throw
    // below.
    ASSERT_NE(list_.mark, -1);
    EXPECT_EQ(list_.Names().at(std::size_t(list_.mark)), marked);
    EXPECT_EQ(now_.lastSelectedPath, "r260812_" + marked + ".mp4");
}

TEST_F(Playlist, OpeningAFolderShowsAllKindsWhateverTheFilterWas) {
    OpenCard();
    controller_.SetFilter(KindEvent);
    ASSERT_EQ(list_.RowCount(), 3);
    controller_.OpenFolderPath(card_.dir / "Normal");
    EXPECT_EQ(controller_.listFilter(), kKindMaskAll);
    EXPECT_THAT(list_.Names(), ElementsAre("083020fn", "083030fn", "083040fn"));
    // The first recording of the new folder starts, although an event was filtered for when the
    // folder was opened.
    EXPECT_THAT(playback_.played.back(), "083020fn");
}

TEST_F(Playlist, DeletingRowsStopsThePlayingOneAndKeepsTheFiles) {
    OpenCard();
    ASSERT_TRUE(playback_.PlayRow(Row("083050fe")));
    // Rows 1, 2 and 3, with the playing one in the middle. Each deletion moves the next selected
    // row up to position 1.
    list_.selected = {Row("083010fn"), Row("083050fe"), Row("083100fe")};
    const int stops = playback_.stops;
    controller_.DeleteSelectedRows();
    // One stop for three deletions: the stop belongs to the row that plays, not to each row
    // removed.
    EXPECT_EQ(playback_.stops, stops + 1);
    EXPECT_TRUE(now_.currentPath.empty());
    EXPECT_THAT(list_.Names(), ElementsAre("083000fn", "083110fe", "083020fn", "083030fn", "083040fn"));
    // The entries leave the catalogue as well, 8 - 3 = 5, which is what lets the same file be
    // added again further down.
    EXPECT_EQ(catalogue_.Entries().size(), 5u);
    for (const std::string& f : TestCard::kFiles) EXPECT_TRUE(std::filesystem::exists(card_.dir / f)) << f;
    // Taken top down, the last deleted row was at position 1: row 0 is selected.
    EXPECT_EQ(list_.mark, 0);
    EXPECT_EQ(list_.selected, std::set<int>{0});
    // Row 0 is selected but does not play; selection and playing index are kept apart.
    EXPECT_EQ(now_.currentIndex, -1);

    // The deleted files come back with a drop.
    controller_.DropBegin();
    // Dropping a deleted file counts as adding a new one, so it is listed as the sixth row and
    // starts playing.
    controller_.DropItem(card_.dir / "Event/R260812_083050fe.mp4", false);
    controller_.DropEnd();
    EXPECT_EQ(list_.RowCount(), 6);
    EXPECT_EQ(playback_.played.back(), "083050fe");
}

TEST_F(Playlist, DeletingRowsAboveThePlayingRowKeepsItsIndexRight) {
    OpenCard();
    ASSERT_TRUE(playback_.PlayRow(Row("083030fn")));
    list_.selected = {0, 1};
    controller_.DeleteSelectedRows();
    EXPECT_EQ(list_.RowCount(), 6);
    EXPECT_EQ(CurrentRowName(), "083030fn");
    // 083030fn stood at row 6. Two rows above it went, so its index must follow to 4 while it
    // plays on.
    EXPECT_EQ(now_.currentIndex, 4);
}

TEST_F(Playlist, AfterDeletingTheRowBeforeTheLastDeletedOneIsSelected) {
    struct Case {
        std::set<int> selected;
        std::string then;
    } cases[] = {
        {{3, 5}, "083110fe"},  // 5 was at 4 when its turn came: row 3
        {{0}, "083010fn"},     // at position 0: the new row 0
        {{6, 7}, "083020fn"},
    };
    for (const Case& c : cases) {
        // Opening the card again in each round brings back the rows that the round before deleted.
        OpenCard();
        // The open has started row 0; stopping it leaves the selection as the one thing that
        // decides which row is chosen after the deletion.
        playback_.StopCommand();
        list_.selected = c.selected;
        controller_.DeleteSelectedRows();
        EXPECT_EQ(list_.selected.size(), 1u);
        EXPECT_EQ(list_.Names().at(std::size_t(list_.mark)), c.then);
    }
}

TEST_F(Playlist, TheDeleteKeyDoesNothingInFullScreen) {
    OpenCard();
    std::vector<std::string> lines;
    DebugCapture capture([&](const std::string& line) { lines.push_back(line); });
    // Stays selected through the blocked key press, so the second press deletes these two rows: 8
    // - 2 = 6.
    list_.selected = {2, 3};
    playback_.fullScreen = true;
    controller_.DeleteKey();
    EXPECT_EQ(list_.RowCount(), 8);
    // The key is refused before anything is written, so full screen leaves no line on the debug
    // channel.
    EXPECT_TRUE(lines.empty());

    playback_.fullScreen = false;
    controller_.DeleteKey();
    EXPECT_EQ(list_.RowCount(), 6);
    // One line for one key press, even though two rows are deleted.
    EXPECT_THAT(lines, ElementsAre("DEL!!DEL!!DEL!!DEL!!"));
}

TEST_F(Playlist, CommandLinePathsAreOpenedAsADrop) {
    // The missing path stands in the middle to show that the paths after it are still handled. The
    // folder is expanded in place, so 083010fn comes last although it was recorded first.
    controller_.OpenPaths({card_.dir / "Normal", card_.dir / "missing.mp4", card_.dir / "R260812_083010fn.mp4"});
    EXPECT_THAT(list_.Names(), ElementsAre("083020fn", "083030fn", "083040fn", "083010fn"));
    EXPECT_THAT(playback_.played, ElementsAre("083020fn"));
}

// --- event marks

// A minute-long recording whose G-sensor rests at (0, 0, 1) g but for one
// sample at its middle.
void WriteJoltFile(const std::filesystem::path& path, GSensorSample jolt, std::uint32_t lengthMs = 60'000) {
    // Does nothing when the folder is there already, so several files can be written into the same
    // one.
    std::filesystem::create_directories(path.parent_path());
    SideData side;
    side.gpsSentences = {RmcSentence('A', 35.1, 139.2, 10)};
    side.gsensor.assign(60, GSensorSample{0, 0, 1});
    // Replaces one of the 60 resting samples. With the default length that is one sample a second,
    // and the jolt lies half a minute in.
    side.gsensor[30] = jolt;
    CameraFileOptions options;
    options.lengthMs = lengthMs;
    WriteBytes(path, MakeCameraFile(side, options));
}

// True or false once the recording was read, empty while there is no answer. An unlisted name
// throws, because returning an empty value would look like a row still waiting to be read.
std::optional<bool> MarkOf(const FakeList& list, const std::string& shortName) {
    const auto names = list.Names();
    const auto it = std::ranges::find(names, shortName);
    if (it == names.end()) throw std::runtime_error("no row " + shortName);
    return list.marks.at(std::size_t(it - names.begin()));
}

TEST_F(Playlist, RowsWhoseRecordingHoldsAnEventAreMarked) {
    const auto dir = card_.dir / "jolts";
    // The cases lie on both sides of the default threshold: 0.45 off rest on one axis counts, 0.2
    // off rest on all three does not. The last repeats the hard braking without a length and must
    // stay unmarked.
    struct Case {
        const char* file;
        GSensorSample jolt;
        std::uint32_t lengthMs;
        bool marked;
    } const cases[] = {
        {"R260814_100000fn.mp4", {-0.9f, 0, 1}, 60'000, true},     // hard braking
        {"R260814_100100fn.mp4", {0, 0.45f, 1}, 60'000, true},     // a swerve
        {"R260814_100200fn.mp4", {0, 0, 1.6f}, 60'000, true},      // a pothole: z off its resting value
        {"R260814_100300fn.mp4", {0.2f, -0.2f, 1.2f}, 60'000, false},  // below the threshold
        {"R260814_100400fn.mp4", {0, 0, 1}, 60'000, false},        // a calm drive
        {"R260814_100500fn.mp4", {-0.9f, 0, 1}, 0, false},         // no length stated: no events placed
    };
    for (const Case& c : cases) WriteJoltFile(dir / c.file, c.jolt, c.lengthMs);
    controller_.OpenFolderPath(dir);
    ASSERT_EQ(list_.RowCount(), int(std::size(cases)));
    // An empty mark is not equal to false, so the unmarked cases also prove that those files were
    // read.
    for (const Case& c : cases) EXPECT_EQ(MarkOf(list_, std::string(c.file).substr(8, 8)), c.marked) << c.file;

    // A higher threshold is another reading: the swerve no longer counts.
    controller_.SetEventReader(
        [](const std::filesystem::path& path) { return !ReadRecordingEvents(path, 0.5).empty(); });
    EXPECT_EQ(MarkOf(list_, "100000fn"), true);
    EXPECT_EQ(MarkOf(list_, "100100fn"), false);
}

// Marks found with a reader that counts what it reads.
class DeferredMarks : public DeferredPlaylist {
  protected:
    // The reader is installed before any folder is opened, so the counts cover every read the test
    // causes.
    DeferredMarks() {
        for (int i = 0; i < kFiles; ++i) {
            char name[32];
            std::snprintf(name, sizeof name, "R260815_1100%02dfn.mp4", i);
            WriteCameraFile(dir_ / name);
        }
        controller_.SetEventReader([this](const std::filesystem::path& path) {
            ++reads_[path];
            // Notes how far the list had grown at each read, which lets a test prove that reading
            // waited for the scan.
            rowsWhenRead_.push_back(list_.RowCount());
            // Character 13 is the last digit of the seconds: R260815_110007fn.mp4 gives '7'. ASCII
            // digits have the parity of their value, so the character can be tested directly.
            return path.filename().string()[13] % 2 == 1;  // odd seconds hold an event
        });
    }
    // Runs one posted task and returns how many recordings it read. The queue must not be empty,
    // since front() on an empty deque is undefined.
    int RunOneTurn() {
        auto task = std::move(queue_.tasks.front());
        queue_.tasks.pop_front();
        const int before = Reads();
        task();
        return Reads() - before;
    }
    int Reads() const {
        int total = 0;
        for (const auto& [path, count] : reads_) total += count;
        return total;
    }
    void ExpectMarksByName() const {
        for (int row = 0; row < list_.RowCount(); ++row) {
            const std::string name = list_.RowName(row);
            // The expected mark comes from the row's own name, so the check holds in any order and
            // after deletions. A row without an answer fails it too.
            EXPECT_EQ(list_.marks.at(std::size_t(row)), name[13] % 2 == 1) << name;
        }
    }

    // One more than three full turns can read, so marking needs at least a fourth turn.
    static constexpr int kFiles = 3 * RowEventMarks::kRecordingsPerTurn + 1;
    TempDir dir_;
    std::map<std::filesystem::path, int> reads_;
    std::vector<int> rowsWhenRead_;
};

TEST_F(DeferredMarks, MarksFollowTheScanInShortTurnsAndUnknownRowsShowNothing) {
    controller_.OpenFolderPath(dir_.path());
    std::vector<int> readsPerTurn;
    bool sawUnmarkedListedRow = false;
    while (!queue_.tasks.empty()) {
        readsPerTurn.push_back(RunOneTurn());
        // Looks between the end of the scan and the last read, the stretch in which rows are
        // listed but some have no mark yet.
        if (!controller_.Scanning() && controller_.eventMarks().Reading())
            sawUnmarkedListedRow |= std::ranges::any_of(list_.marks, [](auto m) { return !m.has_value(); });
    }
    EXPECT_TRUE(sawUnmarkedListedRow) << "rows are listed before their marks are known";
    // Nothing is read before the scan has listed every row and played the first.
    EXPECT_THAT(rowsWhenRead_, ::testing::Each(kFiles));
    EXPECT_THAT(playback_.played, ElementsAre("110000fn"));
    EXPECT_THAT(readsPerTurn, ::testing::Each(::testing::Le(RowEventMarks::kRecordingsPerTurn)));
    // Turns that read nothing, such as those of the scan, are left out of the count.
    EXPECT_GE(std::ranges::count_if(readsPerTurn, [](int n) { return n > 0; }), 4);
    EXPECT_EQ(Reads(), kFiles);
    ExpectMarksByName();
}

TEST_F(DeferredMarks, RefillsSortsFiltersAndDeletionsReadNothingAgain) {
    controller_.OpenFolderPath(dir_.path());
    queue_.RunAll();
    ASSERT_EQ(Reads(), kFiles);

    controller_.Sort(150, 5);  // the time column: descending
    // The highest number is kFiles - 1, so this literal depends on kRecordingsPerTurn being 4: 3 *
    // 4 + 1 = 13 files, numbered 0 to 12. Changing that constant means changing this name.
    EXPECT_EQ(list_.Names().front(), "110012fn");
    ExpectMarksByName();
    controller_.SetFilter(KindEvent);
    // All these files are of the normal kind. Emptying the list and filling it again shows that
    // the marks do not live in the rows.
    EXPECT_EQ(list_.RowCount(), 0);
    controller_.SetFilter(kKindMaskAll);
    ExpectMarksByName();
    list_.Select({2, 5});
    controller_.DeleteSelectedRows();
    EXPECT_EQ(list_.RowCount(), kFiles - 2);
    ExpectMarksByName();
    // Runs whatever the refills may have posted, so that a second reading would show up in the
    // count below.
    queue_.RunAll();
    EXPECT_EQ(Reads(), kFiles) << "every answer was kept by path";
    // Checked for each path, because a total alone could hide one file read twice and another
    // missed.
    EXPECT_TRUE(std::ranges::all_of(reads_, [](const auto& r) { return r.second == 1; }));
}

TEST_F(DeferredMarks, RowsDeletedOrRefilledWhileMarkingAreHandledOnce) {
    controller_.OpenFolderPath(dir_.path());
    while (!controller_.eventMarks().Reading() && !queue_.tasks.empty()) RunOneTurn();
    ASSERT_TRUE(controller_.eventMarks().Reading());
    RunOneTurn();  // the first few are known
    // Files dropped meanwhile are listed first; the reading waits for them.
    const auto more = card_.dir / "more";
    WriteCameraFile(more / "R260815_120000fn.mp4");
    controller_.DropBegin();
    controller_.DropItem(more, true);
    controller_.DropEnd();
    while (controller_.Scanning()) EXPECT_EQ(RunOneTurn(), 0) << "nothing read while a scan runs";
    // The last row goes before it is read; a sort refills the rest.
    list_.Select({kFiles - 1});
    // The deleted row, kFiles - 1, is the last of the first folder; the dropped file stands behind
    // it at kFiles.
    controller_.DeleteSelectedRows();
    controller_.Sort(150, 5);
    queue_.RunAll();
    // With 13 files: one deleted unread, one dropped and read, so 13 - 1 + 1.
    EXPECT_EQ(Reads(), kFiles) << "a deleted row is not read, the dropped one is";
    EXPECT_TRUE(std::ranges::all_of(reads_, [](const auto& r) { return r.second == 1; }));
    ExpectMarksByName();
    EXPECT_TRUE(std::ranges::none_of(list_.marks, [](auto m) { return !m.has_value(); }));

    // Another card: answers under the same paths are read anew.
    controller_.OpenFolderPath(dir_.path());
    queue_.RunAll();
    // Opening the folder again forgets the kept answers and brings back the row deleted above, so
    // all kFiles recordings are read once more on top of the first total.
    EXPECT_EQ(Reads(), 2 * kFiles);
}

TEST_F(DeferredMarks, ARowDeletedBeforeItsTurnIsNotRead) {
    controller_.OpenFolderPath(dir_.path());
    while (!controller_.eventMarks().Reading() && !queue_.tasks.empty()) RunOneTurn();
    // Reading is due, but no turn has read anything yet, so even row 1, near the front, can be
    // removed in time.
    list_.Select({1, kFiles - 1});
    controller_.DeleteSelectedRows();
    queue_.RunAll();
    // Both deleted rows are missing from the count, so the reading skips rows removed since it was
    // planned.
    EXPECT_EQ(Reads(), kFiles - 2);
    ExpectMarksByName();
}

}  // namespace
}  // namespace lkv
