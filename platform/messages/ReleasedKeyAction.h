// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// Space acts when it is let go, once however long it was held. X repeats a
// held key as release and press pairs that carry one server time; Qt marks a
// pair as a repeat only when the press is already in its queue as it reads
// the release, which a loaded machine or a focus change between our windows
// can defeat. So a release acts a moment later, unless a press with its time
// follows first.

#include <QTimer>

#include <functional>
#include <optional>

namespace lkv {

class ReleasedKeyAction {
  public:
    explicit ReleasedKeyAction(std::function<void()> act);

    // Offer every press and release of the key, with the event's timestamp
    // and Qt's repeat flag.
    void Press(unsigned long timestamp, bool autoRepeat);
    void Release(unsigned long timestamp, bool autoRepeat);
    // A release waiting to act.
    bool Pending() const { return pendingRelease_.has_value(); }

    // Far shorter than a person notices; far longer than the press of a
    // repeat pair takes to follow its release.
    static constexpr int kSettleMs = 40;

  private:
    void ActNow();

    std::function<void()> act_;
    QTimer settle_;
    std::optional<unsigned long> pendingRelease_;
};

// Space in any of the program's windows: play or pause, through the main view.
class SpaceToggleKey {
  public:
    SpaceToggleKey();
    // True when the event was Space (the window then takes it as handled).
    bool Offer(bool press, int key, unsigned long timestamp, bool autoRepeat);

  private:
    ReleasedKeyAction action_;
};

}  // namespace lkv
