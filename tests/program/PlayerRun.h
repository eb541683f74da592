// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// The real program on a private X server, for the end-to-end suite: a user's
// fresh folders, the program started as a user would start it, and the
// keyboard and mouse driven through xdotool.

#include <chrono>
#include <filesystem>
#include <memory>
#include <optional>
#include <set>
#include <ostream>
#include <string>
#include <vector>

#include "tests/program/XSession.h"
#include "tests/support/Process.h"
#include "tests/support/TempDir.h"
#include "tests/support/XvfbServer.h"

namespace lkv::test {

inline constexpr std::chrono::seconds kWindowWait{30};

// A desktop a suite runs on: with a window manager or bare.
struct Lane {
    bool windowManager;
    const char* name;
};
inline void PrintTo(const Lane& lane, std::ostream* out) { *out << lane.name; }
inline constexpr Lane kBare{false, "Bare"};
inline constexpr Lane kOpenbox{true, "Openbox"};

// The main window and its docked panels (G-sensor, playlist, map: left to right).
struct FrameAndPanels {
    TopLevel frame;
    std::vector<TopLevel> panels;
};
inline constexpr std::chrono::seconds kExitWait{20};

// The program as built, its resource module beside it.
std::filesystem::path PlayerProgram();
// Where the suite leaves its screenshots.
std::filesystem::path ArtefactFolder();

// One user's desktop: a server (with or without a window manager) and the
// user's configuration and runtime folders.
class Desktop {
  public:
    // False, with Error(), when the server does not start.
    bool Start(int width, int height, bool windowManager);
    const std::string& Error() const { return error_; }

    const std::string& Display() const { return display_; }
    bool Managed() const { return managed_; }
    XSession& x() { return *x_; }
    const std::filesystem::path& ConfigHome() const { return config_.path(); }
    std::filesystem::path SettingsFile() const { return config_.path() / "lkv20-player" / "settings.ini"; }
    // The environment a start gets: these folders, this display, extra on top.
    std::vector<std::string> Environment(const std::vector<std::string>& extra = {}) const;
    // Runs xdotool with args on this display; whether it succeeded.
    bool Xdotool(const std::vector<std::string>& args);
    // Gives window the keyboard and waits until the server says it has it.
    bool Focus(xcb_window_t window);
    bool Click(int x, int y, int count = 1);
    // True when no process carrying this desktop's runtime folder in its
    // environment is left (the program and anything it started).
    bool NoProcessLeft();

  private:
    XvfbServer server_;
    std::unique_ptr<XSession> x_;
    TempDir config_;
    TempDir runtime_;
    std::string display_;
    std::string error_;
    bool managed_ = false;
};

class PlayerRun {
  public:
    explicit PlayerRun(Desktop& desktop) : desktop_(desktop) {}
    // Starts program (the built one by default) with args and extra environment.
    bool Start(const std::vector<std::string>& args = {}, const std::vector<std::string>& environment = {},
               const std::filesystem::path& program = PlayerProgram());
    std::uint32_t Pid() const { return std::uint32_t(process_.Pid()); }
    bool Running() { return process_.Running(); }
    // Waits for the end; nullopt when it does not come within timeout.
    std::optional<ProcessResult> WaitForExit(std::chrono::milliseconds timeout = kExitWait);
    ProcessResult Stop() { return process_.Stop(); }
    // What the program wrote to standard error so far.
    std::string Errors() const;

    // The program's shown top-level windows, bottom to top.
    std::vector<TopLevel> Windows();
    // Waits until exactly one window of size shows; nullopt when none does.
    std::optional<TopLevel> WaitForWindow(QSize size, std::chrono::milliseconds timeout = kWindowWait);
    // The first-start dialog: waits for it, types the password into both
    // fields and confirms. The main window's handle, once it shows.
    std::optional<TopLevel> SetPasswordAndWaitForFrame(const std::string& password = "road-42");
    // The main window: the widest of the program's windows.
    std::optional<TopLevel> Frame();
    // The one window beside those known (a dialog or menu), once it shows and paints.
    std::optional<TopLevel> WaitForWindowBeside(const std::set<xcb_window_t>& known,
                                                std::chrono::milliseconds timeout = kWindowWait);
    // Until no window beside those known shows.
    bool NoWindowBeside(const std::set<xcb_window_t>& known, std::chrono::milliseconds timeout = kWindowWait);
    // The docked panels: the program's windows 170 high along the frame's
    // bottom, left to right. A window manager may nudge them a few pixels.
    std::vector<TopLevel> PanelsBelow(const TopLevel& frame);
    // The main window at its first size with its three panels docked below;
    // nullopt while it is not so.
    std::optional<FrameAndPanels> FramePlaced();
    // The first start's steps after Start(): the password set in the dialog,
    // then the main window and its three panels placed. nullopt when they do
    // not show within the window wait.
    std::optional<FrameAndPanels> WaitForFrameAndPanels(const std::string& password = "road-42");

  private:
    Desktop& desktop_;
    ChildProcess process_;
    TempDir logs_;
};

}  // namespace lkv::test
