// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// The password dialog's keyboard, free of any window.
//
// Releasing Enter confirms, but only the release of a press this dialog saw:
// the Enter that closes an error box is pressed in the box, so its release
// here does nothing, while a box closed by the mouse leaves the next Enter
// working. Auto-repeated presses and releases are not presses of their own.
// Escape, Space and Cancel are swallowed: Escape does not close the dialog.

namespace lkv {

enum class DialogKey { Enter, Escape, Space, Cancel, Tab, Backtab, Other };

enum class KeyVerdict {
    PassOn,   // the focused field takes the key
    Swallow,  // nobody sees the key
    Confirm,  // as the confirm button; the key is swallowed
};

class PasswordKeys {
  public:
    // A mode shows fieldCount edits (at least one); focus goes to the first.
    explicit PasswordKeys(int fieldCount) { EnterMode(fieldCount); }
    void EnterMode(int fieldCount);

    int FocusedField() const { return focused_; }  // 0 is edit 1000
    void FocusField(int field);                    // a click moved the focus

    KeyVerdict Press(DialogKey key, bool autoRepeat);
    KeyVerdict Release(DialogKey key, bool autoRepeat);

    // A box takes the keyboard: a press before it no longer belongs to us.
    void BoxShown() { enterPressed_ = false; }

  private:
    int fieldCount_ = 1;
    int focused_ = 0;
    bool enterPressed_ = false;
};

}  // namespace lkv
