// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// A private X server for tests and benchmarks that need real windows: on a
// display number the server picks itself, optionally with a window manager,
// and stopped with everything it started when the object goes.

#include <chrono>
#include <string>

#include "tests/support/Process.h"

namespace lkv::test {

struct XvfbOptions {
    int width = 1280, height = 1024, depth = 24;
    // Runs openbox on the display; Start returns once it manages the screen.
    bool windowManager = false;
    std::chrono::milliseconds startTimeout = std::chrono::seconds(20);
};

class XvfbServer {
  public:
    XvfbServer() = default;
    ~XvfbServer();
    XvfbServer(const XvfbServer&) = delete;
    XvfbServer& operator=(const XvfbServer&) = delete;

    // False when it cannot; Error() then says why.
    bool Start(const XvfbOptions& options = {});
    void Stop();
    // ":N" while running, else empty.
    std::string Display() const { return display_; }
    const std::string& Error() const { return error_; }

  private:
    bool Fail(const std::string& why);
    bool WindowManagerHoldsTheScreen();

    ChildProcess server_;
    ChildProcess windowManager_;
    std::string display_;
    std::string error_;
};

}  // namespace lkv::test
