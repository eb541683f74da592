// SPDX-License-Identifier: GPL-3.0-or-later
// The controller on the real engine: the tick reads positions that the
// engine's threads write, and the engine's messages arrive while it plays.
#include <gtest/gtest.h>

#include <thread>

#include "app/view/playback/PlaybackEngine.h"
#include "tests/app/PlaybackFakes.h"
#include "tests/support/EngineFixture.h"
#include "tests/support/TestMedia.h"

namespace lkv::test {
namespace {

// Every row plays the same real clip. CheckAccess is overridden as well because the base looks up
// the file name, and the clip's own name is not among the rows.
struct ClipRecordings : FakeRecordings {
    std::filesystem::path clip;
    std::optional<std::filesystem::path> PathOf(const std::string&) const override { return clip; }
    FileAccess CheckAccess(const std::filesystem::path&) const override { return FileAccess::kReadable; }
};

class PlaybackEngineTest : public EngineTest {
  protected:
    // The controller holds a reference to the engine control, so it goes first. Both must be gone
    // before the base class takes the engine down.
    void TearDown() override {
        controller_.reset();
        engine_.reset();
        EngineTest::TearDown();
    }
    void Build(const std::filesystem::path& clip, int rows) {
        recordings_.clip = clip;
        for (int i = 0; i < rows; ++i) {
            const std::string name = "row" + std::to_string(i);
            playlist_.rows.push_back(name);
            // The entry is needed besides the row name: ReadSideData looks it up with at(), which
            // throws for an unknown name.
            recordings_.byName[name].frameCount = 90;  // 3 s at 30 frames a second
        }
        engine_ = std::make_unique<PlayerEngineControl>();
        // Built here and not as a plain member, because the engine control it refers to exists
        // only from the line above.
        controller_ = std::make_unique<PlaybackController>(
            PlaybackPorts{*engine_, displays_, playlist_, recordings_, timers_, screenSaver_}, now_);
    }
    // The GUI thread's timer, as fast as the test may go.
    template <typename Done>
    bool TickUntil(Done&& done, std::chrono::seconds timeout) {
        // Each poll runs one tick and then tests the condition, with 20 ms between polls, so the
        // controller sees the positions at changing moments of the engine's threads.
        return WaitUntil(
            [&] {
                controller_->OnTick();
                return done();
            },
            timeout, std::chrono::milliseconds(20));
    }

    FakeDisplays displays_;
    FakePlaylist playlist_;
    NowPlaying now_;
    ClipRecordings recordings_;
    FakeTimers timers_;
    FakeScreenSaver screenSaver_;
    std::unique_ptr<PlayerEngineControl> engine_;
    std::unique_ptr<PlaybackController> controller_;
};

TEST_F(PlaybackEngineTest, PlaysTwoRowsToTheirEndsAndStopsOnce) {
    const auto clip = ShortClip();
    ASSERT_FALSE(clip.empty());
    Build(clip, 2);
    ASSERT_TRUE(controller_->PlayRow(0));
    const PlayerId first = controller_->state().player;
    ASSERT_TRUE(engine_->Find(first));
    // The value comes from the slider of FakeDisplays, which starts at 64.
    EXPECT_EQ(EngineVolume().load(), 64);

    int highest = 0;
    ASSERT_TRUE(TickUntil(
        [&] {
            // The highest value is kept because the slider goes back to 0 when playback ends.
            // Looking at it afterwards could not show that it ever moved.
            highest = std::max(highest, displays_.position);
            // Nobody calls Next: the second row has to start from the end of the first.
            return now_.currentIndex == 1;
        },
        std::chrono::seconds(60)));
    EXPECT_GT(highest, 0);
    EXPECT_FALSE(engine_->Find(first));

    // A stale read error of the first player changes nothing.
    controller_->OnReadError(1, first);
    EXPECT_TRUE(controller_->HasPlayer());
    EXPECT_TRUE(displays_.messages.empty());

    ASSERT_TRUE(TickUntil([&] { return !controller_->HasPlayer(); }, std::chrono::seconds(60)));
    EXPECT_EQ(displays_.position, 0);
    EXPECT_EQ(now_.currentIndex, -1);
    EXPECT_TRUE(displays_.messages.empty());
    // The side data was read once for each row, so neither recording was opened twice.
    EXPECT_EQ(recordings_.read.size(), 2u);
}

TEST_F(PlaybackEngineTest, RendererRecoveryWhilePlaying) {
    const auto clip = ShortClip();
    ASSERT_FALSE(clip.empty());
    Build(clip, 1);
    ASSERT_TRUE(controller_->PlayRow(0));
    // The fixture counts the renderers it makes. The number so far is the baseline, and one more
    // means that the rebuild took place.
    const int made = renderersMade_.load();
    controller_->OnResetRenderers();
    // The rebuild waits for the engine's threads to leave the renderers; the
    // ticks go on meanwhile.
    ASSERT_TRUE(TickUntil([&] { return renderersMade_.load() > made; }, std::chrono::seconds(30)));
    controller_->Pause();
    // Frame 45 of 90 is the middle of the clip. A seek that settles while paused shows that
    // pictures still get through after the rebuild.
    controller_->OnSlider(PlaybackSlider::kPosition, msg::SB_ENDSCROLL, 45);
    ASSERT_TRUE(TickUntil([&] { return GetPlayerStats(engine_->Find(controller_->state().player)).seekSettled; },
                          std::chrono::seconds(30)));
    controller_->Stop();
    EXPECT_FALSE(controller_->HasPlayer());
}

}  // namespace
}  // namespace lkv::test
