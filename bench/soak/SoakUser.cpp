// SPDX-License-Identifier: GPL-3.0-or-later
#include "bench/soak/SoakUser.h"

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <map>
#include <string>

#include "tests/program/ScreenChecks.h"
#include "tests/support/Wait.h"

namespace lkv::bench {
namespace {

using namespace std::chrono_literals;

using test::kFrameSize;
using test::kPlaylistRowHeight;
using test::kPlaylistRows;
using test::RowBackground;

// The play button in the main window at its first size (the areas: ScreenChecks.h).
const QPoint kPlayButton(328, 664);
constexpr int kShownRows = 5;

}  // namespace

std::optional<int> HighlightedRow(const QImage& rows) {
    if (rows.height() < kShownRows * kPlaylistRowHeight) return std::nullopt;
    std::map<QRgb, std::vector<int>> byColour;
    for (int r = 0; r < kShownRows; ++r) byColour[RowBackground(rows, r)].push_back(r);
    if (byColour.size() != 2) return std::nullopt;
    for (const auto& [colour, which] : byColour)
        if (which.size() == 1) return which.front();
    return std::nullopt;
}

bool SoakUser::WaitForTheDesktop() {
    return test::WaitUntil(
        [&] {
            const std::optional<test::FrameAndPanels> placed = run_.FramePlaced();
            if (!placed) return false;
            frame_ = placed->frame;
            panels_ = placed->panels;
            for (const test::TopLevel& t : run_.Windows()) known_.insert(t.window);
            return true;
        },
        test::kWindowWait, 100ms);
}

bool SoakUser::ConfirmBoxes(const std::function<void(const test::TopLevel&)>& shown) {
    const std::vector<test::TopLevel> windows = run_.Windows();
    if (box_ && std::none_of(windows.begin(), windows.end(),
                             [&](const test::TopLevel& t) { return t.window == box_->window; })) {
        const bool answered = answeredAt_.has_value();
        box_.reset();
        if (!answered) std::fprintf(stderr, "a box went away unanswered\n");
        return answered;
    }
    if (!box_) {
        for (const test::TopLevel& t : windows) {
            if (known_.count(t.window)) continue;
            known_.insert(t.window);
            if (t.geometry.width() >= kFrameSize.width()) continue;  // the frame in full screen
            box_ = t;
            boxSince_ = Clock::now();
            answeredAt_.reset();
            shown(t);
            break;
        }
    }
    if (!box_) return false;
    if (answeredAt_) {
        // Return went elsewhere: the box is still up after a while.
        if (Clock::now() - *answeredAt_ < 5s) return false;
        answeredAt_.reset();
    }
    // The box takes the focus as it shows; ask for it when it has not.
    if (!desktop_.x().HoldsFocus(box_->window)) {
        if (Clock::now() - boxSince_ > 20s) {
            std::fprintf(stderr, "a box never got the keyboard\n");
            box_.reset();
            return false;
        }
        desktop_.Xdotool({"windowfocus", std::to_string(box_->window)});
        return false;
    }
    // Typed, as on a keyboard, into the window that has the focus. Sent to
    // the box by handle, the key's release finds the box already gone and
    // xdotool fails.
    if (desktop_.Xdotool({"key", "Return"})) answeredAt_ = Clock::now();
    return false;
}

bool SoakUser::StartRow(int row, int selected) {
    const QRect rows = kPlaylistRows.translated(panels_[1].geometry.topLeft());
    const std::optional<int> shownAt = HighlightedRow(desktop_.x().Grab(rows));
    if (!shownAt) {
        std::fprintf(stderr, "the playlist shows no selected row to start from\n");
        return false;
    }
    if (!desktop_.Click(rows.x() + rows.width() / 2, rows.y() + *shownAt * kPlaylistRowHeight + kPlaylistRowHeight / 2))
        return false;
    if (!test::WaitUntil([&] { return desktop_.x().HoldsFocus(panels_[1].window); }, 10s, 50ms)) {
        std::fprintf(stderr, "the playlist did not take the keyboard\n");
        return false;
    }
    for (int r = selected; r < row; ++r) desktop_.Xdotool({"key", "Down"});
    const bool pressed = desktop_.Click(frame_->geometry.x() + kPlayButton.x(), frame_->geometry.y() + kPlayButton.y());
    // The hand leaves the button before a tip can show.
    desktop_.Xdotool({"mousemove", "0", "0"});
    return pressed;
}

}  // namespace lkv::bench
