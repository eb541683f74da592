// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// Starts the engine with headless renderers and a message sink that records
// what the engine posts.

#include <gtest/gtest.h>

#include <atomic>
#include <chrono>
#include <condition_variable>
#include <memory>
#include <mutex>
#include <vector>

#include "player/MessageSink.h"
#include "player/Player.h"
#include "render/HeadlessRenderer.h"
#include "tests/support/Wait.h"

namespace lkv::test {

struct PostedMessage {
    msg::MessageId message;
    std::uintptr_t wParam;
    std::intptr_t lParam;
};

class RecordingSink : public IMessageSink {
  public:
    void PostMessage(msg::MessageId message, std::uintptr_t wParam, std::intptr_t lParam) override;
    bool WaitFor(msg::MessageId message, std::chrono::milliseconds timeout);
    std::vector<PostedMessage> Messages() const;

  private:
    mutable std::mutex lock_;
    std::condition_variable changed_;
    std::vector<PostedMessage> messages_;
};

class EngineTest : public ::testing::Test {
  protected:
    void SetUp() override;
    void TearDown() override;

    // Opens, makes visible; null on failure.
    VideoState* Open(const std::filesystem::path& file);
    HeadlessRenderer& Screen() const;
    // Seeks while paused to seconds and waits until the picture there is shown.
    bool SeekPausedTo(double seconds, std::chrono::milliseconds timeout = std::chrono::seconds(30));
    std::vector<std::uint8_t> Grab();

    std::shared_ptr<RecordingSink> sink_;
    VideoState* player_ = nullptr;
    std::atomic<int> renderersMade_{0};
};

}  // namespace lkv::test
