// SPDX-License-Identifier: GPL-3.0-or-later
// What reaches the sound output, through SDL's disk driver.

#include <gtest/gtest.h>

#include <cstdlib>
#include <cstring>

#include "tests/support/EngineFixture.h"
#include "tests/support/TestMedia.h"

namespace lkv::test {
namespace {

using namespace std::chrono_literals;

class AudioOutputTest : public EngineTest {
  protected:
    void SetUp() override {
        output_ = MediaDir() / ("sound-" + std::to_string(getpid()) + ".raw");
        setenv("SDL_AUDIODRIVER", "disk", 1);
        setenv("SDL_DISKAUDIOFILE", output_.c_str(), 1);
        EngineTest::SetUp();
    }
    void TearDown() override {
        EngineTest::TearDown();
        std::filesystem::remove(output_);
    }
    // The output so far as 16-bit samples (the device is closed first).
    std::vector<std::int16_t> Output() {
        ClosePlayer(player_);
        player_ = nullptr;
        const std::vector<std::uint8_t> bytes = ReadFile(output_);
        std::vector<std::int16_t> samples(bytes.size() / 2);
        std::memcpy(samples.data(), bytes.data(), samples.size() * 2);
        return samples;
    }
    // Sample frames the output device has taken so far, sound or silence.
    std::int64_t WrittenFrames() const {
        std::error_code ec;
        const auto bytes = std::filesystem::file_size(output_, ec);
        return ec ? 0 : std::int64_t(bytes / 4);
    }
    std::int64_t Consumed() const { return GetPlayerStats(player_).samplesConsumed; }
    static int Peak(const std::vector<std::int16_t>& samples, std::size_t from, std::size_t to) {
        int peak = 0;
        for (std::size_t i = from; i < to && i < samples.size(); ++i) peak = std::max(peak, std::abs(int(samples[i])));
        return peak;
    }

    std::filesystem::path output_;
};

constexpr std::size_t kSamplesPerSecond = 48000 * 2;
constexpr std::int64_t kFramesPerSecond = 48000;

TEST_F(AudioOutputTest, VolumeZeroWritesSilenceAndSoundComesBackWithVolume) {
    EngineVolume() = 0;
    player_ = Open(LongClip());
    ASSERT_NE(player_, nullptr);
    Resume(player_);
    // A second of sound at volume 0, then a second at 64.
    ASSERT_TRUE(WaitUntil([&] { return Consumed() >= kFramesPerSecond; }, 30s));
    EngineVolume() = 64;
    const std::int64_t loudFrom = Consumed();
    ASSERT_TRUE(WaitUntil([&] { return Consumed() >= loudFrom + kFramesPerSecond; }, 30s));
    const std::vector<std::int16_t> samples = Output();
    ASSERT_GT(samples.size(), kSamplesPerSecond * 3 / 2);
    EXPECT_EQ(Peak(samples, 0, kSamplesPerSecond * 8 / 10), 0);
    // A 440 Hz sine at full scale / 8, mixed at half volume.
    EXPECT_GT(Peak(samples, samples.size() - kSamplesPerSecond / 2, samples.size()), 1000);
}

TEST_F(AudioOutputTest, OtherSpeedsAreSilentAndNormalSpeedSoundsAgain) {
    player_ = Open(LongClip());
    ASSERT_NE(player_, nullptr);
    Resume(player_);
    // The output device's own progress is the clock: half a second of sound,
    // then at half speed a second and a half of output without any.
    ASSERT_TRUE(WaitUntil([&] { return Consumed() >= kFramesPerSecond / 2; }, 30s));
    SetSpeed(player_, 0.5);
    const std::int64_t slowFrom = WrittenFrames();
    ASSERT_TRUE(WaitUntil([&] { return WrittenFrames() >= slowFrom + kFramesPerSecond; }, 30s));
    const std::int64_t consumedAtHalf = Consumed();
    ASSERT_TRUE(WaitUntil([&] { return WrittenFrames() >= slowFrom + kFramesPerSecond * 3 / 2; }, 30s));
    EXPECT_EQ(Consumed(), consumedAtHalf);
    SetSpeed(player_, 1.0);
    ASSERT_TRUE(WaitUntil([&] { return Consumed() >= consumedAtHalf + kFramesPerSecond * 7 / 10; }, 30s));
    const std::vector<std::int16_t> samples = Output();
    ASSERT_GT(samples.size(), kSamplesPerSecond * 2);
    // Positions in the output, measured from where the speed changed.
    const std::size_t slow = std::size_t(slowFrom) * 2;
    ASSERT_GE(slow, kSamplesPerSecond * 4 / 10);
    EXPECT_GT(Peak(samples, slow - kSamplesPerSecond * 4 / 10, slow), 1000);
    // Well inside the half-speed stretch: nothing.
    EXPECT_EQ(Peak(samples, slow + kSamplesPerSecond * 2 / 10, slow + kSamplesPerSecond * 9 / 10), 0);
    EXPECT_GT(Peak(samples, samples.size() - kSamplesPerSecond * 3 / 10, samples.size()), 1000);
}

}  // namespace
}  // namespace lkv::test
