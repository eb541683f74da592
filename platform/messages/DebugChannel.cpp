// SPDX-License-Identifier: GPL-3.0-or-later
#include "platform/messages/DebugChannel.h"

#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <mutex>

namespace lkv {
namespace {

struct Channel {
    std::mutex mutex;
    DebugCapture::Sink capture;
};

Channel& TheChannel() {
    static Channel channel;
    return channel;
}

}  // namespace

bool DebugChannelEnabled() {
    const char* value = std::getenv("LKV_DEBUG");
    return value && std::strcmp(value, "1") == 0;
}

void DebugLine(std::string_view line) {
    Channel& c = TheChannel();
    std::string text(line);
    std::lock_guard lock(c.mutex);
    // Runs with the mutex held, so a sink must not call DebugLine itself.
    if (c.capture) c.capture(text);
    if (DebugChannelEnabled()) {
        if (text.empty() || text.back() != '\n') text.push_back('\n');
        std::fwrite(text.data(), 1, text.size(), stderr);
    }
}

DebugCapture::DebugCapture(Sink sink) {
    Channel& c = TheChannel();
    std::lock_guard lock(c.mutex);
    // Captures nest, and must end in reverse order for the right sink to return.
    previous_ = std::move(c.capture);
    c.capture = std::move(sink);
}

DebugCapture::~DebugCapture() {
    Channel& c = TheChannel();
    std::lock_guard lock(c.mutex);
    c.capture = std::move(previous_);
}

}  // namespace lkv
