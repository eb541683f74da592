// SPDX-License-Identifier: GPL-3.0-or-later
// The playlist and playback controllers over the one record of what plays,
// wired as the main view wires them: what one writes the other reads, with
// no copy left behind by a stop that either of them starts.

#include <gtest/gtest.h>

#include <algorithm>
#include <cctype>
#include <set>

#include "app/view/playback/PlaybackController.h"
#include "app/view/playlist/PlaylistController.h"
#include "tests/app/PlaybackFakes.h"
#include "tests/app/PlaylistFakes.h"
#include "tests/app/PlaylistTestCard.h"

namespace lkv {
namespace {

using namespace lkv::test;

// The two controllers' ports onto each other, as ViewPlayback gives them.
class Wiring final : public PlaylistAccess, public PlaylistPlayback {
  public:
    // Null while the fixture's members are built; the fixture's constructor body fills both
    // pointers. A controller that used its port from its own constructor would dereference null.
    PlaylistController* playlist = nullptr;
    PlaybackController* playback = nullptr;

    int RowCount() const override { return playlist->RowCount(); }
    // The playlist controller answers with a plain string, the port with an optional: an empty
    // name becomes nullopt, so playback sees "no such recording" and never an empty file name.
    std::optional<std::string> RowName(int row) const override {
        std::string name = playlist->RowName(row);
        if (name.empty()) return std::nullopt;
        return name;
    }
    int SelectionMark() const override { return playlist->SelectionMark(); }
    int SelectedCount() const override { return playlist->SelectedCount(); }
    void MarkPlayingRow(int row) override { playlist->MarkRow(row); }
    void RepaintRows() override { playlist->RepaintList(); }

    // The playlist's own stop and play commands end in the real playback controller, so a stop
    // begun on either side changes the same now_.
    void StopCommand() override { playback->Stop(); }
    bool PlayRow(int row) override { return playback->PlayRow(row); }
    bool FullScreen() const override { return false; }
};

// Both controllers are real and only the ports around them are fakes. They share now_ by
// reference, which is what lets a test see whether one of them kept an outdated row or path.
class NowPlayingTest : public ::testing::Test {
  protected:
    NowPlayingTest() {
        wiring_.playlist = &playlist_;
        wiring_.playback = &playback_;
        // Every recording of the card can be played (catalogue names are lower case).
        for (const std::string& file : TestCard::kFiles) {
            std::string name = std::filesystem::path(file).filename().string();
            // Taking the character as unsigned char keeps tolower defined for bytes above 127,
            // which would be negative in a signed char.
            std::ranges::transform(name, name.begin(), [](unsigned char c) { return char(std::tolower(c)); });
            // The key must equal the catalogue's spelling, since FakeRecordings finds a recording
            // by exact name. The default value is readable, has a path and 300 frames.
            recordings_.byName[name] = FakeRecording{};
        }
    }
    // The card opened as the user opens it.
    void OpenCard() { playlist_.OpenFolderPath(card_.path()); }
    // Rows move with each sort and filter, so tests look a recording up by name. Returns -1 when
    // it is not listed, the same value now_.currentIndex has for no row.
    int Row(const std::string& name) const {
        for (int row = 0; row < list_.RowCount(); ++row)
            if (list_.RowName(row) == name) return row;
        return -1;
    }
    void TickAtEnd() {
        engine_.fraction = -1;
        engine_.seconds = -1;
        engine_.ended = true;
        playback_.OnTick();
    }

    // Declared before both controllers because members are built in this order and destroyed in
    // reverse: everything the controllers are handed outlives them.
    NowPlaying now_;
    TestCard card_;
    NumberedStrings strings_;
    NoMessages messages_;
    DataDirStruct catalogue_{strings_, messages_};
    FakeList list_;
    FakeDialogs dialogs_;
    Wiring wiring_;
    FakeEngine engine_;
    FakeDisplays displays_;
    FakeRecordings recordings_;
    FakeTimers timers_;
    FakeScreenSaver screenSaver_;
    PlaylistController playlist_{catalogue_, list_, dialogs_, wiring_, now_};
    PlaybackController playback_{{engine_, displays_, wiring_, recordings_, timers_, screenSaver_}, now_};
};

TEST_F(NowPlayingTest, ARecordingThatEndsByItselfIsSelectedAgainAfterARefill) {
    OpenCard();
    // The last row has no successor, so the end of this recording stops playback instead of
    // starting another one.
    const int last = list_.RowCount() - 1;
    const std::string ended = list_.RowName(last);
    ASSERT_TRUE(playback_.PlayRow(last));
    list_.selected.clear();  // the user clicks beside the rows
    // With neither mark nor selection left in the list, the row selected after the refill can only
    // come from now_.lastSelectedPath.
    list_.mark = -1;
    TickAtEnd();
    TickAtEnd();
    ASSERT_FALSE(playback_.HasPlayer());
    EXPECT_EQ(now_.currentIndex, -1);
    EXPECT_EQ(now_.lastSelectedPath, ended);

    playlist_.Sort(150, 5);  // the name column: descending
    // If the recording stayed in the last row, selecting by the old index would pass as well as
    // selecting by name.
    ASSERT_NE(Row(ended), last) << "the refill keeps the order";
    EXPECT_EQ(list_.mark, Row(ended));
    EXPECT_EQ(list_.selected, std::set<int>{Row(ended)});
}

TEST_F(NowPlayingTest, OpeningAFolderStopsOnceAndForgetsTheOldCard) {
    OpenCard();
    ASSERT_EQ(now_.currentIndex, 0) << "the first row of a fresh open plays";
    const std::string first = list_.RowName(0);
    EXPECT_EQ(now_.currentPath, first);
    // Opening the card has already started one recording, so the next folder is measured against
    // this count. A second start on the way would make it more than one higher.
    const std::size_t opened = engine_.opened.size();

    playlist_.OpenFolderPath(card_.dir / "Normal");
    EXPECT_EQ(engine_.opened.size(), opened + 1) << "one recording of the new folder starts";
    EXPECT_EQ(now_.currentIndex, 0);
    EXPECT_EQ(now_.currentPath, list_.RowName(0));
    EXPECT_NE(now_.currentPath, first);
    EXPECT_TRUE(now_.lastSelectedPath.empty()) << "the old card's recording is not to be selected";

    // An empty path leaves no folder to play from. Unlike a plain stop, which keeps
    // lastSelectedPath for the next refill, it clears that field too.
    playlist_.OpenFolderPath({});
    EXPECT_FALSE(playback_.HasPlayer());
    EXPECT_EQ(now_.currentIndex, -1);
    EXPECT_TRUE(now_.currentPath.empty());
    EXPECT_TRUE(now_.lastSelectedPath.empty());
}

TEST_F(NowPlayingTest, AFilterThatHidesThePlayingRowAndOneThatShowsItAgain) {
    OpenCard();
    ASSERT_TRUE(playback_.PlayRow(Row(list_.RowName(list_.RowCount() - 1))));
    const std::string playing = now_.currentPath;
    // Picks the kind the playing recording is not: a name containing "fe" is hidden by showing
    // normal recordings only, any other by showing events only.
    playlist_.SetFilter(playing.find("fe") != std::string::npos ? KindNormal : KindEvent);
    // The index describes the list and the path describes the player. Hiding the row resets the
    // first and must leave the second, from which the row is found again later.
    EXPECT_EQ(now_.currentIndex, -1) << "no row poses as the playing one";
    EXPECT_EQ(now_.currentPath, playing) << "playback goes on";
    playlist_.SetFilter(kKindMaskAll);
    EXPECT_EQ(now_.currentIndex, Row(playing));
    // Next goes on from where the recording is listed now.
    const int row = now_.currentIndex;
    // Next returns false on the last row, so the move is checked only when another row follows.
    if (row < list_.RowCount() - 1) {
        ASSERT_TRUE(playback_.Next());
        EXPECT_EQ(now_.currentIndex, row + 1);
        EXPECT_EQ(now_.currentPath, list_.RowName(row + 1));
    }
}

}  // namespace
}  // namespace lkv
