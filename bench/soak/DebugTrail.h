// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// What the program's debug channel says about a run through a card: how many
// rows the folder listed, which rows started, which could not be played and
// which box told the user so. A box's line comes as it shows; the failure's
// line once the box has been answered.

#include <optional>
#include <string>
#include <vector>

namespace lkv::bench {

struct RowFailure {
    int row = -1;
    std::string name;
    std::optional<int> box;  // the message box shown for it
};

class DebugTrail {
  public:
    // Reads the complete lines that errors (all the program wrote so far)
    // holds beyond those already read; how many of them were events.
    int Update(const std::string& errors);

    std::optional<int> ListedRows() const { return listed_; }
    const std::vector<int>& Started() const { return started_; }
    const std::vector<RowFailure>& Failures() const { return failures_; }
    // Every box line so far, and whether the latest awaits its failure line.
    int BoxLines() const { return boxLines_; }
    bool BoxPending() const { return pendingBox_.has_value(); }
    // The row the latest start or failure named; -1 before the first.
    int LastAttempt() const { return lastAttempt_; }
    bool LastAttemptFailed() const { return lastFailed_; }

  private:
    // Whether line was one of the events above.
    bool Read(const std::string& line);

    std::size_t parsed_ = 0;
    std::optional<int> listed_;
    std::vector<int> started_;
    std::vector<RowFailure> failures_;
    int boxLines_ = 0;
    std::optional<int> pendingBox_;
    int lastAttempt_ = -1;
    bool lastFailed_ = false;
};

}  // namespace lkv::bench
