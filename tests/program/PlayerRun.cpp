// SPDX-License-Identifier: GPL-3.0-or-later
#include "tests/program/PlayerRun.h"

#include <sys/stat.h>

#include <algorithm>
#include <cstdlib>
#include <fstream>
#include <iterator>

#include "tests/program/ScreenChecks.h"
#include "tests/support/Wait.h"

namespace lkv::test {

// Runs the player on a private X server and drives it from outside, as a user would. A started
// Desktop supplies the display, the folders and the environment; PlayerRun borrows it, launches
// the program into it and finds that program's windows by process id, telling them apart by
// geometry alone. Waiting is done by polling, so each check reads fresh state from the X server,
// the process or the log. Start the Desktop before the PlayerRun, because the environment carries
// the display name the server reports.
std::filesystem::path PlayerProgram() { return LKV_PLAYER_PROGRAM; }
std::filesystem::path ArtefactFolder() { return LKV_PROGRAM_ARTEFACTS; }

bool Desktop::Start(int width, int height, bool windowManager) {
    // PanelsBelow reads this later to decide how far a panel may sit from the frame's edge.
    managed_ = windowManager;
    if (!server_.Start({.width = width, .height = height, .windowManager = windowManager})) {
        error_ = server_.Error();
        return false;
    }
    display_ = server_.Display();
    x_ = XSession::Connect(display_);
    if (!x_) {
        error_ = "cannot connect to " + display_;
        return false;
    }
    // The runtime folder is the user's own, as the login service makes it.
    ::chmod(runtime_.path().c_str(), 0700);
    // Magenta where no window paints: the frame's cut corners show it.
    x_->PaintRoot(0xff00ff);
    return true;
}

std::vector<std::string> Desktop::Environment(const std::vector<std::string>& extra) const {
    std::vector<std::string> environment = {"DISPLAY=" + display_,
                                            "XDG_CONFIG_HOME=" + config_.path().string(),
                                            "XDG_RUNTIME_DIR=" + runtime_.path().string(),
                                            // The map's browser caches tiles and keeps its profile here.
                                            "XDG_CACHE_HOME=" + (config_.path() / "cache").string(),
                                            "XDG_DATA_HOME=" + (config_.path() / "data").string(),
                                            // No map tiles from the internet: a test that shows the map
                                            // sets it online and points it at a loopback server.
                                            "LKV_MAP_ONLINE=0",
                                            "SDL_AUDIODRIVER=dummy",
                                            "QT_QPA_PLATFORM=xcb",
                                            "LKV_DEBUG=1",
                                            "LANG=en_US.UTF-8",
                                            "LC_ALL=en_US.UTF-8"};
    // A name given in extra replaces the default: the program would read the first.
    for (const std::string& entry : extra) {
        // The '=' stays in the name so that only the same variable matches: "LKV_MAP_ONLINE=1"
        // gives "LKV_MAP_ONLINE=", which removes the default "LKV_MAP_ONLINE=0". Of two extra
        // entries with one name, the later wins. Each entry needs an '=', since without one npos +
        // 1 wraps to 0 and the empty name matches every entry.
        const std::string name = entry.substr(0, entry.find('=') + 1);
        std::erase_if(environment, [&name](const std::string& e) { return e.starts_with(name); });
        environment.push_back(entry);
    }
    return environment;
}

bool Desktop::Xdotool(const std::vector<std::string>& args) {
    std::vector<std::string> argv = {"xdotool"};
    argv.insert(argv.end(), args.begin(), args.end());
    return RunProcess(argv,
                      {.output = Stream::Discard, .errors = Stream::Discard, .environment = {"DISPLAY=" + display_}})
        .Succeeded();
}

bool Desktop::Focus(xcb_window_t window) {
    // A window manager may take a moment to hand the focus over; ask again
    // until the server reports it.
    return WaitUntil(
        [&] {
            // A window that already has the focus gets no request. xdotool's own result is
            // ignored, as the server's report decides.
            if (x_->HoldsFocus(window)) return true;
            Xdotool({"windowfocus", std::to_string(window)});
            return x_->HoldsFocus(window);
        },
        kWindowWait, std::chrono::milliseconds(50));
}

bool Desktop::Click(int x, int y, int count) {
    // Coordinates are those of the screen, not of a window. A failed move skips the click, which
    // would otherwise land wherever the pointer was.
    return Xdotool({"mousemove", std::to_string(x), std::to_string(y)}) &&
           Xdotool({"click", "--repeat", std::to_string(count), "--delay", "60", "1"});
}

bool Desktop::NoProcessLeft() {
    const std::string mark = "XDG_RUNTIME_DIR=" + runtime_.path().string();
    for (const auto& entry : std::filesystem::directory_iterator("/proc")) {
        // Only the all-digit names in /proc are processes.
        if (entry.path().filename().string().find_first_not_of("0123456789") != std::string::npos) continue;
        std::ifstream in(entry.path() / "environ", std::ios::binary);
        const std::string environ((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
        // Entries in environ end with a NUL; including it keeps a folder such as /tmp/a from
        // matching /tmp/ab. A file that cannot be read yields an empty string and counts as no
        // match.
        if (environ.find(mark + '\0') != std::string::npos) return false;
    }
    return true;
}

bool PlayerRun::Start(const std::vector<std::string>& args, const std::vector<std::string>& environment,
                      const std::filesystem::path& program) {
    std::vector<std::string> argv = {program.string()};
    argv.insert(argv.end(), args.begin(), args.end());
    // Standard error goes to a file rather than a pipe, so Errors() can read it again and again
    // while the program runs.
    return process_.Start(argv, {.output = Stream::Discard,
                                 .errorsFile = logs_ / "stderr.txt",
                                 .environment = desktop_.Environment(environment),
                                 .ownGroup = true});
}

std::optional<ProcessResult> PlayerRun::WaitForExit(std::chrono::milliseconds timeout) {
    // Polling keeps the timeout in force; Wait() is reached only once the process has ended. After
    // a timeout the program is left running.
    if (!WaitUntil([this] { return !process_.Running(); }, timeout, std::chrono::milliseconds(20))) return std::nullopt;
    return process_.Wait();
}

std::string PlayerRun::Errors() const {
    std::ifstream in(logs_ / "stderr.txt");
    return std::string((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
}

std::vector<TopLevel> PlayerRun::Windows() { return desktop_.x().TopLevelsOf(Pid()); }

std::optional<TopLevel> PlayerRun::WaitForWindow(QSize size, std::chrono::milliseconds timeout) {
    std::optional<TopLevel> found;
    WaitUntil(
        [&] {
            // Each round starts afresh, so a window that has closed since the last round is not
            // returned.
            found.reset();
            int matches = 0;
            for (const TopLevel& t : Windows())
                if (t.geometry.size() == size) {
                    found = t;
                    ++matches;
                }
            // Two windows of the same size are ambiguous, so the wait goes on until one remains.
            if (matches != 1) found.reset();
            // An exit of the program ends the wait early instead of using up the whole timeout.
            return found.has_value() || !process_.Running();
        },
        timeout, std::chrono::milliseconds(20));
    return found;
}

std::optional<TopLevel> PlayerRun::WaitForWindowBeside(const std::set<xcb_window_t>& known,
                                                       std::chrono::milliseconds timeout) {
    std::optional<TopLevel> found;
    WaitUntil(
        [&] {
            found.reset();
            for (const TopLevel& t : Windows())
                if (!known.contains(t.window)) found = t;
            // A window can be listed before its contents can be captured, hence the trial grab.
            return found.has_value() && !desktop_.x().Grab(found->geometry).isNull();
        },
        timeout, std::chrono::milliseconds(20));
    return found;
}

bool PlayerRun::NoWindowBeside(const std::set<xcb_window_t>& known, std::chrono::milliseconds timeout) {
    return WaitUntil(
        [&] {
            // An empty window list also satisfies this.
            for (const TopLevel& t : Windows())
                if (!known.contains(t.window)) return false;
            return true;
        },
        timeout, std::chrono::milliseconds(20));
}

std::optional<TopLevel> PlayerRun::Frame() {
    std::optional<TopLevel> widest;
    // The minimum width keeps out smaller windows, such as the 400 wide password dialog, while the
    // frame is not up yet.
    for (const TopLevel& t : Windows())
        if (t.geometry.width() >= 974 && (!widest || t.geometry.width() > widest->geometry.width())) widest = t;
    return widest;
}

std::vector<TopLevel> PlayerRun::PanelsBelow(const TopLevel& frame) {
    // QRect's bottom() is the last row inside, so a frame with top 100 and height 600 has bottom()
    // 699 and its panels belong at 700. On a bare server only 700 fits; under a window manager 696
    // to 704 do.
    const int slack = desktop_.Managed() ? 4 : 0;
    std::vector<TopLevel> panels;
    for (const TopLevel& t : Windows())
        if (t.window != frame.window && t.geometry.height() == 170 &&
            std::abs(t.geometry.top() - (frame.geometry.bottom() + 1)) <= slack)
            panels.push_back(t);
    // Callers pick panels by index, so the order must not depend on stacking.
    std::sort(panels.begin(), panels.end(),
              [](const TopLevel& a, const TopLevel& b) { return a.geometry.x() < b.geometry.x(); });
    return panels;
}

std::optional<FrameAndPanels> PlayerRun::FramePlaced() {
    const std::optional<TopLevel> frame = Frame();
    // A single look without waiting: a frame of another size counts as not placed.
    if (!frame || frame->geometry.size() != kFrameSize) return std::nullopt;
    FrameAndPanels placed{*frame, PanelsBelow(*frame)};
    if (placed.panels.size() != 3) return std::nullopt;
    return placed;
}

std::optional<FrameAndPanels> PlayerRun::WaitForFrameAndPanels(const std::string& password) {
    if (!SetPasswordAndWaitForFrame(password)) return std::nullopt;
    std::optional<FrameAndPanels> placed;
    // The frame is looked up again here, so that its position and the panels' come from the same
    // round even if it moved after first showing.
    WaitUntil([&] { return (placed = FramePlaced()).has_value(); }, kWindowWait);
    return placed;
}

std::optional<TopLevel> PlayerRun::SetPasswordAndWaitForFrame(const std::string& password) {
    const std::optional<TopLevel> dialog = WaitForWindow(QSize(400, 260));
    // Typed keys go to the window with the focus, so the dialog must hold it before the first one
    // is sent.
    if (!dialog || !desktop_.Focus(dialog->window)) return std::nullopt;
    desktop_.Xdotool({"type", "--delay", "15", password});
    desktop_.Xdotool({"key", "Tab"});
    desktop_.Xdotool({"type", "--delay", "15", password});
    desktop_.Xdotool({"key", "Return"});
    std::optional<TopLevel> frame;
    // Any window wide enough ends this wait; its size and panels may still be settling, which
    // FramePlaced checks. If the program exits first, the result is nullopt.
    WaitUntil([&] { return (frame = Frame()).has_value() || !process_.Running(); }, kWindowWait,
              std::chrono::milliseconds(20));
    return frame;
}

}  // namespace lkv::test
