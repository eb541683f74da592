// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// A session bus of the test's own (dbus-daemon), so fake services never meet
// the machine's real ones.

#include <chrono>
#include <string>

#include "tests/support/Process.h"

namespace lkv::test {

class PrivateBus {
  public:
    PrivateBus() {
        if (!daemon_.Start({"dbus-daemon", "--session", "--nofork", "--nopidfile", "--print-address=1"},
                           {.output = Stream::Capture}))
            return;
        address_ = daemon_.ReadLine(std::chrono::seconds(10)).value_or("");
    }
    // Empty when the daemon did not start.
    const std::string& address() const { return address_; }

  private:
    ChildProcess daemon_;
    std::string address_;
};

}  // namespace lkv::test
