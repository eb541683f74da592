// SPDX-License-Identifier: GPL-3.0-or-later
#include "tests/support/XvfbServer.h"

#include <algorithm>
#include <cctype>

#include "tests/support/Wait.h"

namespace lkv::test {

// Runs Xvfb and, if asked, openbox as child processes, and holds the display name between Start
// and Stop. Start first stops an earlier run, then reads the display number from the server's
// output, and only then launches the window manager, which needs that name in its environment.
// Every failing step goes through Fail, so a false result leaves an empty display name and the
// reason in Error().
XvfbServer::~XvfbServer() { Stop(); }

bool XvfbServer::Fail(const std::string& why) {
    Stop();
    error_ = why;
    return false;
}

bool XvfbServer::Start(const XvfbOptions& options) {
    Stop();
    error_.clear();
    const std::string screen =
        std::to_string(options.width) + "x" + std::to_string(options.height) + "x" + std::to_string(options.depth);
    // -displayfd: the server takes the first free number itself (no race with
    // other servers starting at the same time) and writes it once it accepts
    // clients.
    if (!server_.Start({"Xvfb", "-displayfd", "1", "-screen", "0", screen, "-nolisten", "tcp", "-noreset"},
                       {.output = Stream::Capture, .errors = Stream::Discard, .ownGroup = true}))
        return Fail("cannot start Xvfb");
    const std::optional<std::string> number = server_.ReadLine(options.startTimeout);
    // The empty line needs its own test, because all_of is true for an empty range.
    if (!number || number->empty() || !std::all_of(number->begin(), number->end(), ::isdigit))
        return Fail("Xvfb reported no display");
    display_ = ":" + *number;

    if (options.windowManager) {
        if (!windowManager_.Start({"openbox", "--sm-disable"}, {.output = Stream::Discard,
                                                                .errors = Stream::Discard,
                                                                .environment = {"DISPLAY=" + display_},
                                                                .ownGroup = true}))
            return Fail("cannot start openbox");
        // The wait also ends when openbox exits, so an early death does not use up the timeout;
        // that is why Running() is asked again below.
        const bool ready = WaitUntil([this] { return !windowManager_.Running() || WindowManagerHoldsTheScreen(); },
                                     options.startTimeout, std::chrono::milliseconds(50));
        if (!ready || !windowManager_.Running()) return Fail("openbox did not take the screen");
    }
    return true;
}

// A window manager that has taken the root announces itself there.
bool XvfbServer::WindowManagerHoldsTheScreen() {
    const ProcessResult answer = RunProcess({"xprop", "-display", display_, "-root", "_NET_SUPPORTING_WM_CHECK"},
                                            {.output = Stream::Capture, .errors = Stream::Discard});
    // xprop can succeed even when the property is not set, so its text must name a window too.
    return answer.Succeeded() && answer.output.find("window id #") != std::string::npos;
}

void XvfbServer::Stop() {
    // The window manager is a client of the server, so it goes before its display does.
    windowManager_.Stop();
    server_.Stop();
    display_.clear();
}

}  // namespace lkv::test
