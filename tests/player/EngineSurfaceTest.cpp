// SPDX-License-Identifier: GPL-3.0-or-later
// What the main view reads from and asks of the engine besides playing: the
// end of a recording without a length, the identity on the read-error
// message, the visible flag, full screen without a player, blanking the
// picture, a seek that cannot reach its target, and the engine's trace lines
// on the debug channel.

#include <gtest/gtest.h>

#include <unistd.h>

#include <mutex>
#include <string>
#include <thread>
#include <vector>

#include "platform/messages/DebugChannel.h"
#include "tests/support/EngineFixture.h"
#include "tests/support/TestMedia.h"

namespace lkv::test {
namespace {

using namespace std::chrono_literals;

class EngineSurfaceTest : public EngineTest {};

// A raw H.264 stream: pictures, but no container to say how long they last.
std::filesystem::path ClipWithoutLength() {
    return Media(
        "no-length.h264",
        {.width = 160, .height = 120, .seconds = 1, .audio = false, .beeps = false, .extraArgs = {"-f", "h264"}});
}

bool AllBlack(const QImage& image) {
    if (image.isNull()) return false;
    const QImage argb = image.convertToFormat(QImage::Format_RGB32);
    for (int y = 0; y < argb.height(); ++y)
        for (int x = 0; x < argb.width(); ++x)
            if ((argb.pixel(x, y) & 0xFFFFFFu) != 0) return false;
    return true;
}

TEST_F(EngineSurfaceTest, EndIsToldApartFromAnUnknownLength) {
    struct Case {
        const char* name;
        std::filesystem::path file;
        bool knownLength;
    };
    const Case cases[] = {{"mp4 with a length", SilentClip(), true}, {"raw stream", ClipWithoutLength(), false}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        player_ = Open(c.file);
        ASSERT_NE(player_, nullptr);
        EXPECT_FALSE(HasEnded(player_));
        Resume(player_);
        ASSERT_TRUE(WaitUntil([&] { return GetPlayerStats(player_).picturesShown > 3; }, 10s));
        // Playing: the fraction is known only with a length, but neither has ended.
        EXPECT_EQ(GetPositionFraction(player_) >= 0, c.knownLength);
        EXPECT_FALSE(HasEnded(player_));
        ASSERT_TRUE(WaitUntil([&] { return HasEnded(player_); }, 15s));
        EXPECT_EQ(GetPositionFraction(player_), -1);
        EXPECT_EQ(GetPositionSeconds(player_), -1);
        ClosePlayer(player_);
        player_ = nullptr;
    }
    EXPECT_FALSE(HasEnded(nullptr));
}

TEST_F(EngineSurfaceTest, ReadErrorNamesThePlayerItIsAbout) {
    const auto copy = MediaDir() / ("identity-" + std::to_string(getpid()) + ".mp4");
    std::filesystem::copy_file(LongClip(), copy, std::filesystem::copy_options::overwrite_existing);
    player_ = Open(copy);
    ASSERT_NE(player_, nullptr);
    const std::intptr_t failing = PlayerIdentity(player_);
    EXPECT_NE(failing, 0);
    EXPECT_EQ(failing & 1, 0);  // slot 0
    Resume(player_);
    ASSERT_TRUE(WaitUntil([&] { return GetPlayerStats(player_).picturesShown > 3; }, 10s));
    std::filesystem::resize_file(copy, std::filesystem::file_size(copy) / 4);
    ASSERT_TRUE(sink_->WaitFor(msg::WM_VIEW_READ_ERROR, 15s));
    EXPECT_TRUE(GetPlayerStats(player_).readError);
    ClosePlayer(player_);

    // The next recording must not take the message still queued for the last one.
    player_ = Open(ShortClip());
    ASSERT_NE(player_, nullptr);
    EXPECT_NE(PlayerIdentity(player_), failing);
    for (const PostedMessage& m : sink_->Messages()) {
        if (m.message != msg::WM_VIEW_READ_ERROR) continue;
        EXPECT_EQ(m.wParam, 1u);
        EXPECT_EQ(m.lParam, failing);
        EXPECT_NE(m.lParam, PlayerIdentity(player_));
    }
    EXPECT_EQ(PlayerIdentity(nullptr), 0);
    std::filesystem::remove(copy);
}

TEST_F(EngineSurfaceTest, VisibleFlagCanBeRead) {
    const auto file = ShortClip();
    player_ = OpenPlayer(file.parent_path(), file.filename().string());
    ASSERT_NE(player_, nullptr);
    EXPECT_FALSE(IsVisible(player_));
    SetVisible(player_, true);
    EXPECT_TRUE(IsVisible(player_));
    SetVisible(player_, false);
    EXPECT_FALSE(IsVisible(player_));
    EXPECT_FALSE(IsVisible(nullptr));
}

TEST_F(EngineSurfaceTest, FullScreenNeedsAPlayer) {
    constexpr std::uint32_t kNormal = 0xFFFF0000u;
    player_ = Open(ShortClip());
    ASSERT_NE(player_, nullptr);
    struct Step {
        bool withPlayer;
        int mode;
        std::uint32_t state;
    };
    const Step steps[] = {
        {false, 1, kNormal},  // nothing to show full screen
        {true, 1, 1u},        // slot 0, on
        {false, 0, kNormal},  // leaving works without a player
        {false, 2, kNormal}, {true, 0, kNormal},
    };
    for (const Step& step : steps) {
        SetFullScreenMode(step.withPlayer ? player_ : nullptr, step.mode);
        EXPECT_EQ(FullScreenState().load(), step.state) << "player " << step.withPlayer << " mode " << step.mode;
    }
}

TEST_F(EngineSurfaceTest, BlankingDropsThePicture) {
    player_ = Open(ShortClip());
    ASSERT_NE(player_, nullptr);
    Resume(player_);
    ASSERT_TRUE(WaitUntil([&] { return Screen().NewPictureCount() > 3; }, 10s));
    ClosePlayer(player_);
    player_ = nullptr;
    ASSERT_FALSE(AllBlack(Screen().LastScene()));  // closing alone keeps the last picture

    BlankVideo(0);
    EXPECT_TRUE(AllBlack(Screen().LastScene()));
    GrabbedPicture picture;
    EXPECT_EQ(Screen().GrabPicture(picture), kRenderNoPicture);
    // A repaint must not bring the old picture back.
    Screen().PresentAgain();
    EXPECT_TRUE(AllBlack(Screen().LastScene()));

    // And the next recording shows its pictures again.
    player_ = Open(ShortClip());
    ASSERT_NE(player_, nullptr);
    Resume(player_);
    EXPECT_TRUE(WaitUntil([&] { return !AllBlack(Screen().LastScene()); }, 10s));
}

TEST_F(EngineSurfaceTest, SeekPastTheLastPictureIsReportedAsFailed) {
    player_ = Open(SilentClip());
    ASSERT_NE(player_, nullptr);
    HoldPaused(player_);
    ASSERT_TRUE(SeekPausedTo(1.0));
    EXPECT_FALSE(GetPlayerStats(player_).seekFailed);
    SeekToFraction(player_, 1.0);  // the middle of the last picture lies before the end
    EXPECT_TRUE(WaitUntil([&] { return GetPlayerStats(player_).seekFailed; }, 10s));
    // A later seek that succeeds clears it.
    ASSERT_TRUE(SeekPausedTo(0.5));
    EXPECT_FALSE(GetPlayerStats(player_).seekFailed);
}

TEST_F(EngineSurfaceTest, EndTraceReachesTheDebugChannel) {
    std::mutex lock;
    std::vector<std::string> lines;
    DebugCapture capture([&](const std::string& line) {
        std::lock_guard guard(lock);
        lines.push_back(line);
    });
    player_ = Open(SilentClip());
    ASSERT_NE(player_, nullptr);
    Resume(player_);
    ASSERT_TRUE(WaitUntil([&] { return HasEnded(player_); }, 15s));
    std::lock_guard guard(lock);
    bool traced = false;
    for (const std::string& line : lines) traced = traced || line.find("EOF!!!") != std::string::npos;
    EXPECT_TRUE(traced);
}

}  // namespace
}  // namespace lkv::test
