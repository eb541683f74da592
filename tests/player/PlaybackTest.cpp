// SPDX-License-Identifier: GPL-3.0-or-later
// Playing real recordings through the engine with a headless renderer and
// SDL's dummy audio driver.

#include <gtest/gtest.h>

#include <cmath>
#include <cstdlib>
#include <cstring>
#include <sstream>
#include <string>

#include "tests/support/EngineFixture.h"
#include "tests/support/Process.h"
#include "tests/support/TestMedia.h"

namespace lkv::test {
namespace {

using namespace std::chrono_literals;

class PlaybackTest : public EngineTest {};

// What a recording holds, as ffprobe counts it: its pictures, and the
// sample frames of its sound at the rate it is stored.
struct Content {
    std::int64_t pictures = 0;
    // Sample frames, not single samples: one second of stereo at 48000 Hz counts as 48000. Stays 0
    // for a recording without sound.
    std::int64_t samples = 0;
};

// Reads ffprobe's plain key=value lines. Section wrappers are switched off, so a codec_type line
// is the only mark that a new stream begins, and the values after it belong to that stream. The
// picture count comes from decoding the file, not from what its header claims.
Content ContentOf(const std::filesystem::path& file) {
    const ProcessResult probe = RunProcess({"ffprobe", "-v", "error", "-count_frames", "-show_entries",
                                            "stream=codec_type,nb_read_frames,duration,sample_rate", "-of",
                                            "default=noprint_wrappers=1", file.string()},
                                           {.output = Stream::Capture});
    Content content;
    std::istringstream lines(probe.output);
    std::string line, type;
    double duration = 0, rate = 0;
    // Closes the stream read so far. Duration and rate arrive on separate lines, so the product
    // can only be taken once the stream is complete: 2.4 s at 48000 Hz gives 115200. The added 0.5
    // rounds, as the printed duration is a decimal fraction.
    auto finish = [&] {
        if (type == "audio") content.samples = std::int64_t(duration * rate + 0.5);
    };
    while (std::getline(lines, line)) {
        const auto eq = line.find('=');
        if (eq == std::string::npos) continue;
        const std::string key = line.substr(0, eq), value = line.substr(eq + 1);
        if (key == "codec_type") {
            // The previous stream must be closed before type and the two values are overwritten.
            // On the first stream type is still empty and nothing is stored.
            finish();
            type = value;
            duration = rate = 0;
        } else if (key == "nb_read_frames" && type == "video") {
            // Sound streams report nb_read_frames as well, counting coded audio frames, hence the
            // check of the type.
            content.pictures = std::atoll(value.c_str());
        } else if (key == "duration") {
            duration = std::atof(value.c_str());
        } else if (key == "sample_rate") {
            rate = std::atof(value.c_str());
        }
    }
    // No codec_type line follows the last stream, so it is closed here; without this a file whose
    // sound comes last would count no samples.
    finish();
    return content;
}

// A recording whose pictures and sound end at different times: the end waits
// for whichever lasts longer.
std::filesystem::path UnevenClip(const std::string& name, const std::vector<std::string>& trim) {
    // The trim arguments cut one stream to 2.4 s and leave the other at 3 s, so the two ends lie
    // 0.6 s apart. An end taken from the shorter one would lose about 18 pictures or 0.6 s of
    // sound.
    return Media(name, {.width = 320,
                        .height = 240,
                        .seconds = 3,
                        .audioChannels = 2,
                        .beeps = false,
                        .preset = "veryfast",
                        .keyInterval = 30,
                        .bFrames = 2,
                        .extraArgs = trim});
}

TEST_F(PlaybackTest, PlaysEveryPictureAndTheSoundToTheEndThenBothPositionsAreUnknown) {
    // The sound-only recording has no pictures, so the same checks demand that exactly none are
    // shown for it.
    const std::filesystem::path files[] = {
        ShortClip(), SilentClip(), SoundOnlyClip(),
        UnevenClip("sound-ends-first.mp4", {"-af", "atrim=end=2.4"}),
        UnevenClip("pictures-end-first.mp4", {"-vf", "trim=end=2.4"})};
    for (const auto& file : files) {
        SCOPED_TRACE(file.string());
        ASSERT_FALSE(file.empty());
        const Content content = ContentOf(file);
        // The renderer's records outlast a player, so they are cleared to let the count below
        // cover this recording alone.
        Screen().ClearRecords();
        player_ = Open(file);
        ASSERT_NE(player_, nullptr);
        Resume(player_);
        std::int64_t lastSecond = 0;
        double lastFraction = 0;
        const bool ended = WaitUntil(
            [&] {
                const std::int64_t second = GetPositionSeconds(player_);
                const double fraction = GetPositionFraction(player_);
                // Both queries turn to -1 at the end, so the furthest values are kept while
                // playing. The queries are separate calls and the end may fall between them;
                // taking the maximum keeps a fraction of -1 from replacing a good one.
                if (second >= 0) {
                    lastSecond = std::max(lastSecond, second);
                    lastFraction = std::max(lastFraction, fraction);
                }
                return second == -1 && fraction == -1;
            },
            30s);
        EXPECT_TRUE(ended);
        EXPECT_GE(lastSecond, 1);
        EXPECT_GT(lastFraction, 0.5);
        const PlayerStats stats = GetPlayerStats(player_);
        EXPECT_EQ(stats.picturesShown, content.pictures);
        // The engine's own count and the renderer's must both match the file: a picture counted
        // but never presented, or presented twice as new, fails one of them.
        EXPECT_EQ(std::int64_t(Screen().NewPictureCount()), content.pictures);
        EXPECT_EQ(stats.earlyDrops + stats.lateDrops, 0);
        // The output runs at the recording's rate here (dummy driver).
        EXPECT_GE(double(stats.samplesConsumed), 0.95 * double(content.samples))
            << stats.samplesConsumed << " of " << content.samples << " sample frames";
        ClosePlayer(player_);
        player_ = nullptr;
    }
}

// The engine decodes from the moment the player opens; the main view makes
// it visible a moment later. A picture queued in between waits for that.
// Without sound, so that nothing runs ahead of the pictures meanwhile.
TEST_F(PlaybackTest, PicturesQueuedBeforeThePlayerIsShownWaitForIt) {
    const auto file = SilentClip();
    const Content content = ContentOf(file);
    Screen().ClearRecords();
    // OpenPlayer alone leaves the player invisible, which is the state under test; SetVisible
    // follows only after the wait.
    player_ = OpenPlayer(file.parent_path(), file.filename().string());
    ASSERT_NE(player_, nullptr);
    // An unsettled seek serves as the sign that a picture is queued and not yet passed. It has to
    // turn true first and then stay true for 300 ms, about nine pictures' time at 30 a second.
    const auto pictureQueued = [&] { return !GetPlayerStats(player_).seekSettled; };
    ASSERT_TRUE(WaitUntil(pictureQueued, 30s));
    EXPECT_TRUE(StaysTrueFor(pictureQueued, 300ms)) << "a picture was passed while nothing could show it";
    EXPECT_EQ(Screen().NewPictureCount(), 0u);
    SetVisible(player_, true);
    Resume(player_);
    ASSERT_TRUE(WaitUntil([&] { return GetPositionSeconds(player_) == -1; }, 30s));
    EXPECT_EQ(GetPlayerStats(player_).picturesShown, content.pictures);
    EXPECT_EQ(std::int64_t(Screen().NewPictureCount()), content.pictures);
    // The time spent waiting must not be treated as lateness, or the first pictures would be
    // dropped to catch up once the player is visible.
    EXPECT_EQ(GetPlayerStats(player_).earlyDrops + GetPlayerStats(player_).lateDrops, 0);
}

// Each picture is converted once, from the decoded frame to the size it is
// shown at, in the recording's shape: as ffmpeg scales the frame in one step.
TEST_F(PlaybackTest, PicturesAreScaledOnceToTheOutputInTheRecordingsShape) {
    const auto file = ShortClip();  // 320 x 240
    struct Case {
        QSize output;
        QSize picture;
    };
    // The expected picture is the largest 4:3 area in the output. 1280 x 720 is limited by its
    // height, 720 * 4 / 3 = 960 wide; 200 x 400 by its width, 200 * 3 / 4 = 150 high.
    const Case cases[] = {{{960, 720}, {960, 720}},    // larger, same shape
                          {{1280, 720}, {960, 720}},   // wider: pillarbox
                          {{200, 400}, {200, 150}},    // taller, smaller: letterbox
                          {{640, 480}, {640, 480}}};
    player_ = Open(file);
    ASSERT_NE(player_, nullptr);
    HoldPaused(player_);
    for (const Case& c : cases) {
        SCOPED_TRACE(c.output.width());
        // The size is set before the seek, so that the picture the seek brings is converted for
        // the new output. The target stays the same each time and only the scaling differs.
        Screen().SetOutputSize(c.output);
        ASSERT_TRUE(SeekPausedTo(1.0));
        // The last scene can still be the one from the previous size, so its size is awaited
        // before any pixel is read.
        ASSERT_TRUE(WaitUntil([&] { return Screen().LastScene().size() == c.picture; }, 10s))
            << Screen().LastScene().width() << " x " << Screen().LastScene().height();
        const QImage scene = Screen().LastScene().convertToFormat(QImage::Format_ARGB32);
        std::vector<std::uint8_t> shown(std::size_t(scene.width()) * scene.height() * 4);
        for (int y = 0; y < scene.height(); ++y)
            std::memcpy(&shown[std::size_t(y) * scene.width() * 4], scene.constScanLine(y), std::size_t(scene.width()) * 4);
        EXPECT_GE(Psnr(shown, ReferenceFrame(file, 1.0, c.picture.width(), c.picture.height())), 40.0);
    }
    Screen().SetOutputSize({640, 480});
}

// While paused the shown picture follows the brightness and the zoom, and a
// grab (capture, print) takes what is shown, at the recording's pixels.
TEST_F(PlaybackTest, PausedPictureFollowsBrightnessAndZoom) {
    const auto file = ShortClip();
    player_ = Open(file);
    ASSERT_NE(player_, nullptr);
    HoldPaused(player_);
    ASSERT_TRUE(SeekPausedTo(1.0));
    // Pixel 320, 240 is the centre of the 640 x 480 output, and also the point the zoom below is
    // centred on.
    const auto centreGrey = [&] { return qGray(Screen().LastScene().pixel(320, 240)); };
    const int before = centreGrey();
    EngineBrightnessOffset(0) = 60;
    // No new picture arrives while paused, so the changed offset only becomes visible through a
    // redraw of the one already there.
    RedrawPicture(player_);
    // The bound is 40 although 60 is added, because a channel that reaches 255 adds less to the
    // grey value. From 100 at least 140 is needed; from 230 the bound itself is capped at 255.
    EXPECT_TRUE(WaitUntil([&] { return centreGrey() >= std::min(255, before + 40); }, 10s))
        << "the paused picture kept its old brightness: " << before << " -> " << centreGrey();
    // Grabbed while the offset is still in force and compared further down, after the picture has
    // returned to normal. A grab of the plain decoded frame would match the reference closely and
    // fail the upper limit of 30.
    const std::vector<std::uint8_t> brightened = Grab();
    EngineBrightnessOffset(0) = 0;
    RedrawPicture(player_);
    ASSERT_TRUE(WaitUntil([&] { return std::abs(centreGrey() - before) <= 2; }, 10s));
    EXPECT_LT(Psnr(brightened, ReferenceFrame(file, 1.0, 320, 240)), 30.0) << "the grab is not the shown picture";

    // 2x about the centre: the middle quarter, shown at the output's size,
    // grabbed at its own 160 x 120 pixels.
    const std::size_t presents = Screen().PresentCount();
    SetPictureZoom(player_, {.factor = 2.0, .centreX = 0.5, .centreY = 0.5});
    // The count was taken before the zoom was set, so a present that follows immediately is not
    // missed.
    ASSERT_TRUE(WaitUntil([&] { return Screen().PresentCount() > presents; }, 10s));
    GrabbedPicture zoomed;
    ASSERT_EQ(GrabCurrentFrame(player_, zoomed), kRenderOk);
    // Half of 320 x 240 in each direction. Centred, the area starts at (320 - 160) / 2 = 80 and
    // (240 - 120) / 2 = 60, which are the offsets given to ffmpeg's crop filter.
    ASSERT_EQ(zoomed.width, 160);
    ASSERT_EQ(zoomed.height, 120);
    const ProcessResult crop = RunProcess({"ffmpeg", "-hide_banner", "-loglevel", "error", "-nostdin", "-ss", "1.0",
                                           "-i", file.string(), "-frames:v", "1", "-vf", "crop=160:120:80:60,format=bgra",
                                           "-f", "rawvideo", "pipe:1"},
                                          {.output = Stream::Capture});
    ASSERT_TRUE(crop.Succeeded());
    EXPECT_GE(Psnr(zoomed.pixels, std::vector<std::uint8_t>(crop.output.begin(), crop.output.end())), 40.0);
    EXPECT_EQ(Screen().LastScene().size(), QSize(640, 480));
    // Kept across a seek, gone with the recording.
    ASSERT_TRUE(SeekPausedTo(2.0));
    // The zoom belongs to the player: a seek keeps the player and its zoom, while closing and
    // opening even the same file starts unzoomed.
    EXPECT_EQ(GetPictureZoom(player_).factor, 2.0);
    ClosePlayer(player_);
    player_ = Open(file);
    ASSERT_NE(player_, nullptr);
    EXPECT_FALSE(GetPictureZoom(player_).Zoomed());
}

// Pictures larger than 1080p are decoded on two threads, which hold pictures
// back: every one is still shown, and a paused seek still shows the one at
// its target.
TEST_F(PlaybackTest, LargeRecordingsPlayEveryPictureAndSeekExactly) {
    const auto file = Media("large.mp4", {.width = 2048,
                                          .height = 1152,
                                          .seconds = 2,
                                          .audio = false,
                                          .beeps = false,
                                          .preset = "ultrafast",
                                          .keyInterval = 30,
                                          .bFrames = 2});
    ASSERT_FALSE(file.empty());
    const Content content = ContentOf(file);
    Screen().ClearRecords();
    player_ = Open(file);
    ASSERT_NE(player_, nullptr);
    Resume(player_);
    ASSERT_TRUE(WaitUntil([&] { return GetPositionSeconds(player_) == -1; }, 60s));
    const PlayerStats stats = GetPlayerStats(player_);
    // Drops are allowed here, since decoding this size may fall behind on a slow machine. What
    // must not happen is a picture that is neither shown nor counted as dropped, such as those the
    // decoder still holds when the file ends.
    EXPECT_EQ(stats.picturesShown + stats.earlyDrops + stats.lateDrops, content.pictures);
    ClosePlayer(player_);

    player_ = Open(file);
    ASSERT_NE(player_, nullptr);
    HoldPaused(player_);
    // At 30 pictures a second these are pictures 45 and 16. Neither lies on the regular key
    // picture every 30, so the seek has to decode forward and get past the pictures the threads
    // hold back.
    for (const double target : {1.5, 0.5 + 1.0 / 30}) {
        SCOPED_TRACE(target);
        ASSERT_TRUE(SeekPausedTo(target));
        // A quarter of a picture's duration, so the picture before or after the target fails.
        EXPECT_NEAR(GetPlayerStats(player_).displayedPts, target, 1.0 / 120);
        EXPECT_GE(Psnr(Grab(), ReferenceFrame(file, target, 2048, 1152)), 45.0);
    }
}

TEST_F(PlaybackTest, FilesThatCannotBeOpenedGiveNone) {
    const auto dir = MediaDir();
    WriteFile(dir / "empty.mp4", {});
    WriteFile(dir / "text.mp4", std::vector<std::uint8_t>(5000, 'x'));
    // A path that does not exist, a file of no bytes, a file that is no recording, and a directory
    // in place of a file. Each gives a null player, so there is nothing to close in the loop.
    const std::filesystem::path cases[] = {dir / "missing.mp4", dir / "empty.mp4", dir / "text.mp4", dir};
    for (const auto& file : cases) {
        SCOPED_TRACE(file.string());
        EXPECT_EQ(OpenPlayer(file.parent_path(), file.filename().string()), nullptr);
    }
    // The engine still plays the next recording.
    player_ = Open(ShortClip());
    ASSERT_NE(player_, nullptr);
    Resume(player_);
    EXPECT_TRUE(WaitUntil([&] { return GetPlayerStats(player_).picturesShown > 5; }, 30s));
}

TEST_F(PlaybackTest, PausedSeekShowsThePictureAtTheTarget) {
    const auto file = ShortClip();
    player_ = Open(file);
    ASSERT_NE(player_, nullptr);
    HoldPaused(player_);
    constexpr double kFrame = 1.0 / 30.0;
    // Between two pictures the nearer one is shown.
    struct Case {
        double target;
        double picture;
    };
    // The start after a later picture: the first picture's pts is 0, which
    // must not read as the position before the seek.
    const Case cases[] = {{2.5, 2.5},
                          {0.0, 0.0},
                          {1.0, 1.0},
                          {0.2, 0.2},
                          {2.0 + 17 * kFrame, 2.0 + 17 * kFrame},
                          {1.0 + kFrame / 3, 1.0},
                          {1.0 + 2 * kFrame / 3, 1.0 + kFrame},
                          {2.0 + 17 * kFrame + kFrame / 3, 2.0 + 17 * kFrame},
                          {0.2 + 2 * kFrame / 3, 0.2 + kFrame}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.target);
        ASSERT_TRUE(SeekPausedTo(c.target));
        // Read once the seek has settled. Pictures decoded on the way to the target must not
        // appear afterwards, and playback must not run on from it.
        const std::int64_t count = GetPlayerStats(player_).picturesShown;
        EXPECT_TRUE(StaysTrueFor([&] { return GetPlayerStats(player_).picturesShown == count; }, 150ms))
            << "nothing further may be shown while paused";
        const std::vector<std::uint8_t> shown = Grab();
        // The grab is at the recording's own size.
        const std::vector<std::uint8_t> reference = ReferenceFrame(file, c.picture, 320, 240);
        ASSERT_FALSE(reference.empty());
        EXPECT_GE(Psnr(shown, reference), 45.0);
        EXPECT_NEAR(GetPlayerStats(player_).displayedPts, c.picture, kFrame / 4);
    }
}

TEST_F(PlaybackTest, EachStepWhilePausedShowsExactlyOneMorePicture) {
    player_ = Open(ShortClip());
    ASSERT_NE(player_, nullptr);
    HoldPaused(player_);
    ASSERT_TRUE(SeekPausedTo(1.0));
    // A picture still arriving from the seek would otherwise be taken for the result of the first
    // step.
    ASSERT_TRUE(WaitUntilSteady([&] { return Screen().NewPictureCount(); }, 100ms, 30s));
    double pts = GetPlayerStats(player_).displayedPts;
    for (int step = 0; step < 5; ++step) {
        const std::size_t before = Screen().NewPictureCount();
        PauseOrStep(player_);
        ASSERT_TRUE(WaitUntil([&] { return Screen().NewPictureCount() > before; }, 10s));
        // The count must stay at one more for 150 ms, over four pictures' time at normal speed, so
        // a step that resumed playback is caught as well as one that showed two.
        EXPECT_TRUE(StaysTrueFor([&] { return Screen().NewPictureCount() == before + 1; }, 150ms))
            << Screen().NewPictureCount() - before << " pictures for one step";
        const double next = GetPlayerStats(player_).displayedPts;
        // Compared with the step before rather than with the start, so a skipped picture shows at
        // once as about 0.067 s instead of 0.033 s.
        EXPECT_NEAR(next - pts, 1.0 / 30.0, 0.005);
        pts = next;
    }
}

TEST_F(PlaybackTest, SecondSeekWhileOneIsPendingIsIgnored) {
    const auto file = ShortClip();
    player_ = Open(file);
    ASSERT_NE(player_, nullptr);
    HoldPaused(player_);
    const double duration = GetPlayerStats(player_).durationSeconds;
    const std::int64_t shownBefore = GetPlayerStats(player_).picturesShown;
    // A fraction is the target divided by the length. The two calls follow each other directly so
    // that the second meets the first still pending; the first one wins.
    SeekToFraction(player_, 1.0 / duration);
    SeekToFraction(player_, 2.5 / duration);
    ASSERT_TRUE(WaitUntil(
        [&] {
            const PlayerStats stats = GetPlayerStats(player_);
            // A settled seek may still be the state from before the calls, so a further picture is
            // required too. Both values come from one snapshot.
            return stats.seekSettled && stats.picturesShown > shownBefore;
        },
        30s));
    EXPECT_NEAR(GetPlayerStats(player_).displayedPts, 1.0, 0.02);
    // The ignored seek must not run later either.
    EXPECT_TRUE(StaysTrueFor([&] { return std::abs(GetPlayerStats(player_).displayedPts - 1.0) <= 0.02; }, 300ms))
        << GetPlayerStats(player_).displayedPts;
}

TEST_F(PlaybackTest, PositionQueriesFollowThePicture) {
    player_ = Open(ShortClip());
    ASSERT_NE(player_, nullptr);
    HoldPaused(player_);
    ASSERT_TRUE(SeekPausedTo(2.5));
    // The position is cut to whole seconds, not rounded: 2.5 s reads as 2.
    EXPECT_EQ(GetPositionSeconds(player_), 2);
    const double duration = GetPlayerStats(player_).durationSeconds;
    EXPECT_NEAR(GetPositionFraction(player_), 2.5 / duration, 0.01);
    EXPECT_EQ(GetPositionSeconds(nullptr), -1);
    EXPECT_EQ(GetPositionFraction(nullptr), -1);
}

TEST_F(PlaybackTest, DoubleSpeedShowsPicturesTwiceAsOftenWithoutSound) {
    player_ = Open(LongClip());
    ASSERT_NE(player_, nullptr);
    Resume(player_);
    // Rates are taken over a number of pictures rather than a fixed time; the
    // deadlines only bound a stalled engine.
    struct Span {
        double picturesPerSecond;
        std::int64_t samples;
    };
    // Waits until both the pictures and the minimum of sound have passed, then divides by the time
    // that really took. EXPECT_TRUE is used because ASSERT_TRUE cannot return from a lambda that
    // yields a value.
    auto measure = [&](std::int64_t pictures, std::int64_t minimumSamples) {
        const PlayerStats before = GetPlayerStats(player_);
        const auto start = std::chrono::steady_clock::now();
        PlayerStats after = before;
        EXPECT_TRUE(WaitUntil(
            [&] {
                // The snapshot that ends the wait is also the one the counts are taken from, so
                // nothing consumed later enters the result.
                after = GetPlayerStats(player_);
                return after.picturesShown >= before.picturesShown + pictures &&
                       after.samplesConsumed >= before.samplesConsumed + minimumSamples;
            },
            30s));
        const double seconds = std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
        return Span{double(after.picturesShown - before.picturesShown) / seconds,
                    after.samplesConsumed - before.samplesConsumed};
    };
    // Lets some pictures go by before a measurement, so that the start or a change of speed does
    // not distort the rate.
    auto picturesAfter = [&](std::int64_t more) {
        const std::int64_t from = GetPlayerStats(player_).picturesShown;
        return WaitUntil([&] { return GetPlayerStats(player_).picturesShown >= from + more; }, 30s);
    };
    ASSERT_TRUE(WaitUntil([&] { return GetPlayerStats(player_).samplesConsumed > 0; }, 30s));
    ASSERT_TRUE(picturesAfter(9));
    // 1.5 s of pictures and more than 1 s of sound.
    const Span normal = measure(45, 48001);
    EXPECT_NEAR(normal.picturesPerSecond, 30.0, 4.0);
    EXPECT_GT(normal.samples, 48000);

    SetSpeed(player_, 2.0);
    ASSERT_TRUE(picturesAfter(18));
    // 90 pictures at 60 a second take 1.5 s, as long as the 45 at normal speed. The 18 pictures
    // before it leave time for sound already under way to run out, so the span must contain none
    // at all.
    const Span fast = measure(90, 0);
    EXPECT_NEAR(fast.picturesPerSecond, 60.0, 8.0);
    EXPECT_EQ(fast.samples, 0);

    // Back at normal speed the sound resumes where the picture stands, and
    // after the resync settles the pictures keep their normal pace.
    SetSpeed(player_, 1.0);
    const std::int64_t silentAt = GetPlayerStats(player_).samplesConsumed;
    // 0.8 * 48000 = 38400 sample frames, counted from the return to normal speed.
    ASSERT_TRUE(WaitUntil([&] { return GetPlayerStats(player_).samplesConsumed >= silentAt + 38400; }, 30s))
        << "0.8 s of sound after the return to normal speed";
    const Span back = measure(30, 24001);
    EXPECT_GT(back.samples, 24000);
    EXPECT_NEAR(back.picturesPerSecond, 30.0, 4.0);
    const PlayerStats now = GetPlayerStats(player_);
    // At least 18 + 90 = 108 pictures, 3.6 s of the recording, went by without sound. Sound that
    // resumed where it had stopped would lag by about that much, far outside 0.25 s.
    EXPECT_NEAR(now.consumedPosition, now.displayedPts, 0.25);
}

TEST_F(PlaybackTest, PauseOrStepWhilePlayingFastGoesBackToNormalSpeedAndStops) {
    player_ = Open(LongClip());
    ASSERT_NE(player_, nullptr);
    Resume(player_);
    SetSpeed(player_, 2.0);
    const std::int64_t fastFrom = GetPlayerStats(player_).picturesShown;
    // Makes sure fast playback is really running before the call, which would otherwise be tested
    // on a player just starting.
    ASSERT_TRUE(WaitUntil([&] { return GetPlayerStats(player_).picturesShown >= fastFrom + 18; }, 30s));
    PauseOrStep(player_);
    // A picture already on its way may still land; then playback rests.
    ASSERT_TRUE(WaitUntilSteady([&] { return Screen().NewPictureCount(); }, 200ms, 10s));
    const std::size_t shown = Screen().NewPictureCount();
    const double pts = GetPlayerStats(player_).displayedPts;
    // Count and position are both watched: the first catches further pictures, the second a
    // position that moves without one.
    EXPECT_TRUE(StaysTrueFor(
        [&] { return Screen().NewPictureCount() == shown && GetPlayerStats(player_).displayedPts == pts; }, 300ms));
    EXPECT_EQ(GetPositionSeconds(player_), std::int64_t(pts));
}

TEST_F(PlaybackTest, BrightnessIsAddedAtUpload) {
    player_ = Open(ShortClip());
    ASSERT_NE(player_, nullptr);
    HoldPaused(player_);
    ASSERT_TRUE(SeekPausedTo(1.0));
    const std::vector<std::uint8_t> plain = Grab();
    EngineBrightnessOffset(0) = 40;
    // Seeking to the same target shows the same frame again, now with the offset, so the two grabs
    // can be compared byte by byte.
    ASSERT_TRUE(SeekPausedTo(1.0));
    const std::vector<std::uint8_t> bright = Grab();
    // The offset is set for slot 0 and not through the player, so it is put back before the
    // checks.
    EngineBrightnessOffset(0) = 0;
    ASSERT_EQ(plain.size(), bright.size());
    ASSERT_FALSE(plain.empty());
    // 997 leaves 1 when divided by 4, so successive samples move through blue, green, red and
    // alpha instead of staying on one channel. Alpha, the fourth byte, takes no brightness and is
    // skipped.
    for (std::size_t i = 0; i < plain.size(); i += 997) {
        if (i % 4 == 3) continue;
        // Exact equality holds only if the offset is added to the finished colour values, and with
        // a stop at the top: 230 becomes 255, where a byte that wrapped round would give 14.
        EXPECT_EQ(bright[i], std::min(255, plain[i] + 40)) << i;
    }
}

}  // namespace
}  // namespace lkv::test

namespace lkv::test {
namespace {

// Counts the presents that brought no new picture, which is how a repeat of the last one is
// recorded.
std::size_t RepeatCount(const HeadlessRenderer& screen) {
    std::size_t repeats = 0;
    for (const PresentRecord& r : screen.Records()) repeats += !r.newPicture;
    return repeats;
}

TEST_F(PlaybackTest, RedrawRepeatsTheLastPictureOnlyWhenItIsStale) {
    player_ = Open(LongClip());
    ASSERT_NE(player_, nullptr);
    Resume(player_);
    ASSERT_TRUE(WaitUntil([&] { return Screen().NewPictureCount() > 5; }, 30s));
    const std::size_t repeats = RepeatCount(Screen());
    RequestRedraw(player_);  // playing, shown moments ago
    // Checked without waiting, as is the repeat further down: the request itself presents the
    // picture or leaves it, before it returns.
    EXPECT_EQ(RepeatCount(Screen()), repeats);

    HoldPaused(player_);
    // With no new picture for 100 ms the last one is old enough to be repeated, and none can slip
    // in between the request and the count.
    ASSERT_TRUE(WaitUntilSteady([&] { return Screen().NewPictureCount(); }, 100ms, 10s));
    RequestRedraw(player_);
    EXPECT_EQ(RepeatCount(Screen()), repeats + 1);

    SetFullScreenMode(player_, 1);
    EXPECT_EQ(FullScreenState().load(), 0x00000001u);
    // Entering full screen repeats the picture by itself, without a separate redraw request, so a
    // paused player does not leave the changed screen without one.
    EXPECT_EQ(RepeatCount(Screen()), repeats + 2);
    SetFullScreenMode(nullptr, 0);
    EXPECT_EQ(FullScreenState().load(), 0xFFFF0000u);
}

TEST_F(PlaybackTest, ClosingRemovesThePlayersOverlays) {
    player_ = Open(ShortClip());
    ASSERT_NE(player_, nullptr);
    auto renderer = EngineRenderer(0);
    // Four lines under different ids. Closing the player takes away 1, 3 and 5 and must leave 2 in
    // place, so the store cannot simply be emptied.
    for (std::uint16_t id : {1, 2, 3, 5}) renderer->Overlays().AddLine(id, 0, 0, 10, 10, 1, 0xFFFFFF, 255);
    ClosePlayer(player_);
    player_ = nullptr;
    // The cast is to a reference, so a renderer of another kind throws and fails the test instead
    // of yielding a null pointer.
    const auto& store = dynamic_cast<RasterRenderer&>(*renderer).Store();
    EXPECT_EQ(store.Count(), 1u);
    EXPECT_NE(store.Find(2), nullptr);
    // Operations on no player do nothing.
    Resume(nullptr);
    HoldPaused(nullptr);
    PauseOrStep(nullptr);
    SetSpeed(nullptr, 2.0);
    SeekToFraction(nullptr, 0.5);
    RequestRedraw(nullptr);
    ClosePlayer(nullptr);
    GrabbedPicture none;
    EXPECT_NE(GrabCurrentFrame(nullptr, none), kRenderOk);
}

}  // namespace
}  // namespace lkv::test
