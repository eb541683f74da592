// SPDX-License-Identifier: GPL-3.0-or-later
#include "tests/support/EngineFixture.h"

#include <SDL2/SDL.h>

#include <cstdlib>

namespace lkv::test {

// Runs the engine with headless renderers and keeps a list of the messages it posts. SetUp
// installs the sink before starting the engine, and TearDown closes the player and stops the
// engine before removing the sink. A mutex guards the list, and each new message wakes WaitFor.
// Open only returns the player: a test must store it in player_ for SeekPausedTo, Grab and
// TearDown to use it.
void RecordingSink::PostMessage(msg::MessageId message, std::uintptr_t wParam, std::intptr_t lParam) {
    std::lock_guard guard(lock_);
    messages_.push_back({message, wParam, lParam});
    changed_.notify_all();
}

bool RecordingSink::WaitFor(msg::MessageId message, std::chrono::milliseconds timeout) {
    std::unique_lock guard(lock_);
    // The whole list is searched, so a message posted before the call also counts and returns at
    // once.
    return changed_.wait_for(guard, timeout, [&] {
        for (const PostedMessage& m : messages_)
            if (m.message == message) return true;
        return false;
    });
}

std::vector<PostedMessage> RecordingSink::Messages() const {
    std::lock_guard guard(lock_);
    return messages_;
}

void EngineTest::SetUp() {
    // The last argument 0 keeps a driver that the environment already names.
    setenv("SDL_AUDIODRIVER", "dummy", 0);
    sink_ = std::make_shared<RecordingSink>();
    SetMessageSink(sink_);
    EngineVolume() = 50;
    renderersMade_ = 0;
    ASSERT_TRUE(InitEngine(nullptr, nullptr, [this](int) {
        ++renderersMade_;
        return std::make_unique<HeadlessRenderer>();
    }));
}

void EngineTest::TearDown() {
    if (player_) ClosePlayer(player_);
    player_ = nullptr;
    ShutdownEngine();
    SetMessageSink(nullptr);
    // The next test may pick another audio driver.
    SDL_QuitSubSystem(SDL_INIT_AUDIO);
}

VideoState* EngineTest::Open(const std::filesystem::path& file) {
    if (file.empty()) return nullptr;
    VideoState* player = OpenPlayer(file.parent_path(), file.filename().string());
    if (player) {
        if (auto renderer = EngineRenderer(0)) renderer->ResetPictureIndexes();
        SetVisible(player, true);
    }
    return player;
}

HeadlessRenderer& EngineTest::Screen() const {
    auto* renderer = dynamic_cast<HeadlessRenderer*>(EngineRenderer(0).get());
    if (!renderer) std::abort();
    return *renderer;
}

bool EngineTest::SeekPausedTo(double seconds, std::chrono::milliseconds timeout) {
    // Read before the seek, so that a picture shown quickly afterwards still counts as new.
    const std::int64_t shownBefore = GetPlayerStats(player_).picturesShown;
    const double duration = GetPlayerStats(player_).durationSeconds;
    // The seek takes a fraction, 3 seconds of 12 being 0.25, so it needs a known length to divide
    // by.
    if (duration <= 0) return false;
    SeekToFraction(player_, seconds / duration);
    return WaitUntil(
        [&] {
            const PlayerStats stats = GetPlayerStats(player_);
            return stats.seekSettled && stats.picturesShown > shownBefore;
        },
        timeout);
}

std::vector<std::uint8_t> EngineTest::Grab() {
    GrabbedPicture picture;
    if (GrabCurrentFrame(player_, picture) != kRenderOk) return {};
    return picture.pixels;
}

}  // namespace lkv::test
