// What reaches the sound output, through SDL's disk driver.

#include <gtest/gtest.h>

#include <cstdlib>
#include <cstring>
#include <thread>

#include "tests/player/EngineFixture.h"
#include "tests/player/TestMedia.h"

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
    static int Peak(const std::vector<std::int16_t>& samples, std::size_t from, std::size_t to) {
        int peak = 0;
        for (std::size_t i = from; i < to && i < samples.size(); ++i) peak = std::max(peak, std::abs(int(samples[i])));
        return peak;
    }

    std::filesystem::path output_;
};

constexpr std::size_t kSamplesPerSecond = 48000 * 2;

TEST_F(AudioOutputTest, VolumeZeroWritesSilenceAndSoundComesBackWithVolume) {
    EngineVolume() = 0;
    player_ = Open(LongClip());
    ASSERT_NE(player_, nullptr);
    Resume(player_);
    std::this_thread::sleep_for(1000ms);
    EngineVolume() = 64;
    std::this_thread::sleep_for(1000ms);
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
    std::this_thread::sleep_for(500ms);
    SetSpeed(player_, 0.5);
    std::this_thread::sleep_for(1000ms);
    const std::int64_t consumedAtHalf = GetPlayerStats(player_).samplesConsumed;
    std::this_thread::sleep_for(500ms);
    EXPECT_EQ(GetPlayerStats(player_).samplesConsumed, consumedAtHalf);
    SetSpeed(player_, 1.0);
    std::this_thread::sleep_for(700ms);
    const std::vector<std::int16_t> samples = Output();
    ASSERT_GT(samples.size(), kSamplesPerSecond * 2);
    EXPECT_GT(Peak(samples, kSamplesPerSecond / 10, kSamplesPerSecond / 2), 1000);
    // Well inside the half-speed stretch: nothing.
    EXPECT_EQ(Peak(samples, kSamplesPerSecond * 7 / 10, kSamplesPerSecond * 14 / 10), 0);
    EXPECT_GT(Peak(samples, samples.size() - kSamplesPerSecond * 3 / 10, samples.size()), 1000);
}

}  // namespace
}  // namespace lkv::test
