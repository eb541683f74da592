// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// The program's one diagnostic channel: lines on standard error when the
// environment has LKV_DEBUG=1, silent otherwise. A capture (tests) receives
// every line whether or not the channel is switched on.

#include <functional>
#include <string>
#include <string_view>

namespace lkv {

void DebugLine(std::string_view line);
bool DebugChannelEnabled();

class DebugCapture {
  public:
    using Sink = std::function<void(const std::string&)>;
    explicit DebugCapture(Sink sink);
    ~DebugCapture();
    DebugCapture(const DebugCapture&) = delete;
    DebugCapture& operator=(const DebugCapture&) = delete;

  private:
    Sink previous_;
};

}  // namespace lkv
