// SPDX-License-Identifier: GPL-3.0-or-later
#include "PasswordKeys.h"

#include <algorithm>

namespace lkv {

// Tracks the focused field and whether an Enter press is pending, and answers each key event with
// a verdict. Press arms Enter and moves the focus, Release turns an armed Enter into one Confirm,
// and EnterMode resets both.
void PasswordKeys::EnterMode(int fieldCount) {
    // At least 1, because the Tab steps divide by it.
    fieldCount_ = std::max(fieldCount, 1);
    focused_ = 0;
    enterPressed_ = false;
}

void PasswordKeys::FocusField(int field) { focused_ = std::clamp(field, 0, fieldCount_ - 1); }

KeyVerdict PasswordKeys::Press(DialogKey key, bool autoRepeat) {
    switch (key) {
        case DialogKey::Enter:
            if (!autoRepeat) enterPressed_ = true;
            return KeyVerdict::Swallow;
        case DialogKey::Escape:
        case DialogKey::Space:
        case DialogKey::Cancel: return KeyVerdict::Swallow;
        case DialogKey::Tab: focused_ = (focused_ + 1) % fieldCount_; return KeyVerdict::Swallow;
        // Adding fieldCount_ keeps the remainder from going negative: with 3 fields, 0 steps back
        // to (0 + 3 - 1) % 3 = 2.
        case DialogKey::Backtab: focused_ = (focused_ + fieldCount_ - 1) % fieldCount_; return KeyVerdict::Swallow;
        case DialogKey::Other: return KeyVerdict::PassOn;
    }
    return KeyVerdict::PassOn;
}

KeyVerdict PasswordKeys::Release(DialogKey key, bool autoRepeat) {
    if (key != DialogKey::Enter) return KeyVerdict::PassOn;
    if (autoRepeat || !enterPressed_) return KeyVerdict::Swallow;
    enterPressed_ = false;
    return KeyVerdict::Confirm;
}

}  // namespace lkv
