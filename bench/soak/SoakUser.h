// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// The user's side of a long run: answering the program's boxes from the
// keyboard, and starting a playlist row by hand where playback stopped.

#include <QImage>
#include <QPoint>
#include <QRect>
#include <QSize>

#include <chrono>
#include <functional>
#include <optional>
#include <set>
#include <vector>

#include "tests/program/PlayerRun.h"

namespace lkv::bench {

// The docked panels' height: the main window's panels sit below it.
inline constexpr int kPanelHeight = 170;

// Which of the playlist's five shown rows is highlighted: the one whose
// background differs from all the others'; nullopt when not exactly one does.
std::optional<int> HighlightedRow(const QImage& rows);

class SoakUser {
  public:
    SoakUser(test::Desktop& desktop, test::PlayerRun& run) : desktop_(desktop), run_(run) {}

    // Waits for the main window at its first size and its three panels;
    // every window shown then is the program's own, not a box.
    bool WaitForTheDesktop();

    // One look for a box: gives a new one the keyboard, presses Return once
    // it has it (again when it stays), and counts it when it has gone. Calls
    // shown as a box first shows. True when one was confirmed.
    bool ConfirmBoxes(const std::function<void(const test::TopLevel&)>& shown);
    bool BoxShown() const { return box_.has_value(); }

    // Starts row by hand after playback stopped, selected being the
    // playlist's selected row: a click on that row, Down until the wanted
    // one, then the Play button.
    bool StartRow(int row, int selected);

    std::optional<test::TopLevel> Frame() const { return frame_; }

  private:
    using Clock = std::chrono::steady_clock;

    test::Desktop& desktop_;
    test::PlayerRun& run_;
    std::optional<test::TopLevel> frame_;
    std::vector<test::TopLevel> panels_;  // left to right: sensor, playlist, map
    std::set<xcb_window_t> known_;
    std::optional<test::TopLevel> box_;
    Clock::time_point boxSince_;
    std::optional<Clock::time_point> answeredAt_;
};

}  // namespace lkv::bench
