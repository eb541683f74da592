// SPDX-License-Identifier: GPL-3.0-or-later
// Hostile and damaged input, closing while a read waits, a file truncated
// under the player, and the lost-output protocol.

#include <gtest/gtest.h>

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <atomic>
#include <random>
#include <thread>

#include "tests/support/EngineFixture.h"
#include "tests/support/TestMedia.h"

namespace lkv::test {
namespace {

using namespace std::chrono_literals;

// Feeds the engine files and sources that go wrong, then checks that it answers with a refusal, a
// message or a prompt close. Each test opens a clip into the fixture's player_, resumes it, waits
// for a sign of progress such as a picture count, and only then causes or awaits the trouble.
// Where closing is timed, the clock covers ClosePlayer alone, and player_ is cleared straight
// after so that it never keeps a closed player. Messages from the engine are read back from sink_.
class RobustnessTest : public EngineTest {};

// Rereads the short clip on each call, so one case's damage never reaches another. The process id
// in the name keeps concurrent runs apart. An ASSERT that fails inside a damage function leaves
// only that function: the test is marked failed, but the bytes are still written and the path
// returned.
std::filesystem::path Damaged(const std::string& name, const std::function<void(std::vector<std::uint8_t>&)>& damage) {
    std::vector<std::uint8_t> bytes = ReadFile(ShortClip());
    damage(bytes);
    const auto path = MediaDir() / ("damaged-" + std::to_string(getpid()) + "-" + name);
    WriteFile(path, bytes);
    return path;
}

// Writes the most significant byte first: 0x1F000000 becomes 1F 00 00 00. There is no bounds
// check, so the caller must ensure that at + 4 does not exceed the size.
void PutBigEndian32(std::vector<std::uint8_t>& bytes, std::size_t at, std::uint32_t value) {
    for (int i = 0; i < 4; ++i) bytes[at + i] = std::uint8_t(value >> (24 - 8 * i));
}

TEST_F(RobustnessTest, HostileFilesNeitherCrashNorHang) {
    struct Case {
        std::string name;
        std::filesystem::path file;
    };
    const std::vector<Case> cases = {
        {"random bytes in mdat", Damaged("mdat.mp4",
                                         [](std::vector<std::uint8_t>& b) {
                                             const std::size_t mdat = FindBox(b, "mdat");
                                             ASSERT_NE(mdat, std::string::npos);
                                             // The fixed seed gives the same damage on every run,
                                             // so a failure can be repeated.
                                             std::mt19937 random(7);
                                             for (std::size_t i = mdat + 64; i < b.size() && i < mdat + 400000; ++i)
                                                 b[i] = std::uint8_t(random());
                                         })},
        {"truncated moov", Damaged("moov.mp4",
                                   [](std::vector<std::uint8_t>& b) {
                                       const std::size_t moov = FindBox(b, "moov");
                                       ASSERT_NE(moov, std::string::npos);
                                       // Keeps half of what lies from moov to the end: with moov
                                       // at 1000 in a file of 5000 bytes, 3000 remain.
                                       b.resize(moov + (b.size() - moov) / 2);
                                   })},
        {"huge sample table", Damaged("stsz.mp4",
                                      [](std::vector<std::uint8_t>& b) {
                                          const std::size_t stsz = FindBox(b, "stsz");
                                          ASSERT_NE(stsz, std::string::npos);
                                          // The count follows four 4-byte fields: box size, type,
                                          // version with flags, and common sample size. It claims
                                          // 520,093,696 samples, about 2 GB of table at four bytes
                                          // each, in a file that holds nothing like it.
                                          PutBigEndian32(b, stsz + 16, 0x1F000000u);  // sample count
                                      })},
        {"zero length", Damaged("zero.mp4", [](std::vector<std::uint8_t>& b) { b.clear(); })},
        {"sound only", SoundOnlyClip()},
        {"8K picture",
         Media("8k.mp4", {.width = 7680, .height = 4320, .seconds = 0.2, .audio = false, .preset = "ultrafast"})},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        ASSERT_FALSE(c.file.empty());
        player_ = Open(c.file);
        if (!player_) continue;  // refusing the file is a fine answer
        Resume(player_);
        // The result is ignored on purpose, since a damaged file may never reach its end, where
        // the position reads -1. Such a case costs the full three seconds.
        WaitUntil([&] { return GetPositionSeconds(player_) == -1; }, 3s);  // plays a while, or to its end
        const auto start = std::chrono::steady_clock::now();
        ClosePlayer(player_);
        player_ = nullptr;
        EXPECT_LT(std::chrono::steady_clock::now() - start, 1s);
    }
    // And the engine still plays a good recording afterwards.
    player_ = Open(ShortClip());
    ASSERT_NE(player_, nullptr);
    Resume(player_);
    EXPECT_TRUE(WaitUntil([&] { return GetPlayerStats(player_).picturesShown > 5; }, 30s));
}

TEST_F(RobustnessTest, ClosingWhileTheReadWaitsReturnsPromptly) {
    // With faststart the index comes before the media data, so the first half of the file is
    // enough to begin playing.
    const auto clip = Media("faststart.mp4", {.width = 320,
                                              .height = 240,
                                              .seconds = 3,
                                              .audioChannels = 2,
                                              .beeps = false,
                                              .preset = "veryfast",
                                              .extraArgs = {"-movflags", "+faststart"}});
    const std::vector<std::uint8_t> bytes = ReadFile(clip);
    ASSERT_GT(bytes.size(), 10000u);
    const auto fifo = MediaDir() / ("stalled-" + std::to_string(getpid()) + ".mp4");
    // mkfifo fails if the name already exists.
    std::filesystem::remove(fifo);
    ASSERT_EQ(mkfifo(fifo.c_str(), 0600), 0);
    // Opening for both reading and writing does not wait for a peer on Linux. While this
    // descriptor stays open the pipe has a writer, so a reader that drains it waits instead of
    // seeing the end of the file.
    const int fd = ::open(fifo.c_str(), O_RDWR);
    ASSERT_GE(fd, 0);
    std::atomic<bool> stop{false};
    std::thread writer([&] {
        // Half the recording, then the source stalls without ending.
        std::size_t written = 0;
        // A write may take only part of the data, and it blocks while the pipe is full, so the
        // player's reading sets the pace.
        while (written < bytes.size() / 2) {
            const ssize_t n = ::write(fd, bytes.data() + written, bytes.size() / 2 - written);
            if (n <= 0) break;
            written += std::size_t(n);
        }
        stop.wait(false);
    });
    // Ends the writer however the test leaves.
    struct StopWriter {
        std::atomic<bool>& stop;
        std::thread& writer;
        // May run twice, once by hand and once from the destructor, because joinable() is false
        // after the first join. The object is declared after the thread and so destroyed before
        // it; destroying a thread that is still joinable would terminate the program.
        void Now() {
            stop = true;
            stop.notify_all();
            if (writer.joinable()) writer.join();
        }
        ~StopWriter() { Now(); }
    } stopWriter{stop, writer};
    player_ = Open(fifo);
    ASSERT_NE(player_, nullptr);
    Resume(player_);
    // Plays what came, then rests while the read waits for more.
    ASSERT_TRUE(WaitUntil([&] { return GetPlayerStats(player_).picturesShown > 0; }, 30s));
    // Closing must be timed with the player starved, not while pictures are still arriving.
    ASSERT_TRUE(WaitUntilSteady([&] { return GetPlayerStats(player_).picturesShown; }, 300ms, 30s));
    const auto start = std::chrono::steady_clock::now();
    ClosePlayer(player_);
    player_ = nullptr;
    const auto took = std::chrono::steady_clock::now() - start;
    // The writer uses fd, so it is joined before the descriptor is closed. The time was taken
    // earlier and leaves this out.
    stopWriter.Now();
    ::close(fd);
    std::filesystem::remove(fifo);
    EXPECT_LT(took, 100ms);
}

TEST_F(RobustnessTest, FileTruncatedWhilePlayingPostsReadError) {
    const auto copy = MediaDir() / ("truncated-" + std::to_string(getpid()) + ".mp4");
    // Truncation destroys the file, so it is done to a copy and the long clip stays whole for
    // other tests.
    std::filesystem::copy_file(LongClip(), copy, std::filesystem::copy_options::overwrite_existing);
    player_ = Open(copy);
    ASSERT_NE(player_, nullptr);
    Resume(player_);
    ASSERT_TRUE(WaitUntil([&] { return GetPlayerStats(player_).picturesShown > 3; }, 30s));
    // Shrinks the same file in place, so the player's open file loses its last three quarters too.
    std::filesystem::resize_file(copy, std::filesystem::file_size(copy) / 4);
    ASSERT_TRUE(sink_->WaitFor(msg::WM_VIEW_READ_ERROR, 15s));
    for (const PostedMessage& m : sink_->Messages()) {
        if (m.message != msg::WM_VIEW_READ_ERROR) continue;
        EXPECT_EQ(m.wParam, 1u);
        // Compared before ClosePlayer, while the player still exists.
        EXPECT_EQ(m.lParam, PlayerIdentity(player_));
    }
    const auto start = std::chrono::steady_clock::now();
    ClosePlayer(player_);
    player_ = nullptr;
    EXPECT_LT(std::chrono::steady_clock::now() - start, 1s);
    std::filesystem::remove(copy);
}

TEST_F(RobustnessTest, LostOutputIsReportedAndRecovered) {
    player_ = Open(LongClip());
    ASSERT_NE(player_, nullptr);
    Resume(player_);
    ASSERT_TRUE(WaitUntil([&] { return Screen().NewPictureCount() > 3; }, 30s));
    Screen().ForceDeviceLost();
    ASSERT_TRUE(sink_->WaitFor(msg::WM_VIEW_RESET_RENDERERS, 30s));
    // Still two: the engine has only reported the loss, and new renderers come with
    // RecoverRenderers below, which brings the total to four.
    ASSERT_EQ(renderersMade_, 2);
    RecoverRenderers();
    EXPECT_EQ(renderersMade_, 4);
    // Fetched after the recovery, so the pictures counted are those of the screen now in use.
    auto* rebuilt = &Screen();
    EXPECT_TRUE(WaitUntil([&] { return rebuilt->NewPictureCount() > 3; }, 30s));
    int resets = 0;
    // Each comparison adds 0 or 1; a loss reported twice would make the sum 2 and fail.
    for (const PostedMessage& m : sink_->Messages()) resets += m.message == msg::WM_VIEW_RESET_RENDERERS;
    EXPECT_EQ(resets, 1);
}

}  // namespace
}  // namespace lkv::test
