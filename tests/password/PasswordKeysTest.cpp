// SPDX-License-Identifier: GPL-3.0-or-later
#include "tools/password/PasswordKeys.h"

#include <gtest/gtest.h>

namespace lkv {
namespace {

constexpr bool kFirst = false;  // not auto-repeated
constexpr bool kRepeat = true;

// Returns the release's verdict unless that is PassOn, in which case the press's verdict counts.
// For Enter the press gives Swallow and the release Confirm, so the result is Confirm.
KeyVerdict Tap(PasswordKeys& keys, DialogKey key) {
    const KeyVerdict pressed = keys.Press(key, kFirst);
    const KeyVerdict released = keys.Release(key, kFirst);
    return released == KeyVerdict::PassOn ? pressed : released;
}

TEST(PasswordKeys, FocusStartsInTheFirstFieldAndTabWalksTheFields) {
    PasswordKeys keys(3);
    EXPECT_EQ(keys.FocusedField(), 0);
    EXPECT_EQ(keys.Press(DialogKey::Tab, kFirst), KeyVerdict::Swallow);
    EXPECT_EQ(keys.FocusedField(), 1);
    keys.Press(DialogKey::Tab, kFirst);
    EXPECT_EQ(keys.FocusedField(), 2);
    keys.Press(DialogKey::Tab, kFirst);
    EXPECT_EQ(keys.FocusedField(), 0);
    keys.Press(DialogKey::Backtab, kFirst);
    EXPECT_EQ(keys.FocusedField(), 2);

    // Focus was on field 2, which mode 1 does not have, so entering the mode puts it back to 0.
    // With a single field Tab has nowhere else to go.
    keys.EnterMode(1);
    EXPECT_EQ(keys.FocusedField(), 0);
    keys.Press(DialogKey::Tab, kFirst);
    EXPECT_EQ(keys.FocusedField(), 0);

    keys.EnterMode(2);
    // Field 5 does not exist in mode 2; focus must end on field 1, the last one, and not out of
    // range.
    keys.FocusField(5);
    EXPECT_EQ(keys.FocusedField(), 1);
}

TEST(PasswordKeys, EnterConfirmsOnItsReleaseOnly) {
    PasswordKeys keys(1);
    EXPECT_EQ(keys.Press(DialogKey::Enter, kFirst), KeyVerdict::Swallow);
    EXPECT_EQ(keys.Release(DialogKey::Enter, kFirst), KeyVerdict::Confirm);
    // A second release without a press is not a second confirm.
    EXPECT_EQ(keys.Release(DialogKey::Enter, kFirst), KeyVerdict::Swallow);
}

TEST(PasswordKeys, HeldEnterConfirmsOnce) {
    PasswordKeys keys(1);
    keys.Press(DialogKey::Enter, kFirst);
    // A held key arrives as repeated release and press pairs. These must neither confirm nor
    // disarm, so that the real release at the end still confirms.
    EXPECT_EQ(keys.Release(DialogKey::Enter, kRepeat), KeyVerdict::Swallow);
    EXPECT_EQ(keys.Press(DialogKey::Enter, kRepeat), KeyVerdict::Swallow);
    EXPECT_EQ(keys.Release(DialogKey::Enter, kRepeat), KeyVerdict::Swallow);
    EXPECT_EQ(keys.Release(DialogKey::Enter, kFirst), KeyVerdict::Confirm);
}

TEST(PasswordKeys, EnterThatClosesAnErrorBoxDoesNotConfirm) {
    PasswordKeys keys(1);
    keys.Press(DialogKey::Enter, kFirst);
    ASSERT_EQ(keys.Release(DialogKey::Enter, kFirst), KeyVerdict::Confirm);
    keys.BoxShown();
    // The box takes the press; only the release reaches the dialog.
    EXPECT_EQ(keys.Release(DialogKey::Enter, kFirst), KeyVerdict::Swallow);
    EXPECT_EQ(Tap(keys, DialogKey::Enter), KeyVerdict::Confirm);
}

TEST(PasswordKeys, EnterHeldFromTheBoxDoesNotConfirm) {
    PasswordKeys keys(1);
    keys.Press(DialogKey::Enter, kFirst);
    keys.BoxShown();
    // A repeat must not arm Enter again after BoxShown, or letting go of the key would confirm.
    EXPECT_EQ(keys.Press(DialogKey::Enter, kRepeat), KeyVerdict::Swallow);
    EXPECT_EQ(keys.Release(DialogKey::Enter, kFirst), KeyVerdict::Swallow);
}

// With the box closed by the mouse, the next Enter must still work.
TEST(PasswordKeys, EnterAfterABoxClosedByTheMouseConfirms) {
    PasswordKeys keys(2);
    keys.Press(DialogKey::Enter, kFirst);
    keys.Release(DialogKey::Enter, kFirst);
    keys.BoxShown();
    // No stray release comes from the box here, so BoxShown must not simply discard the next
    // release: a fresh press before it has to count.
    EXPECT_EQ(Tap(keys, DialogKey::Enter), KeyVerdict::Confirm);
}

TEST(PasswordKeys, EscapeSpaceAndCancelAreSwallowedOthersReachTheField) {
    PasswordKeys keys(1);
    for (const DialogKey key : {DialogKey::Escape, DialogKey::Space, DialogKey::Cancel}) {
        EXPECT_EQ(keys.Press(key, kFirst), KeyVerdict::Swallow);
        EXPECT_EQ(keys.Press(key, kRepeat), KeyVerdict::Swallow);
        // The release verdict is left open except that it may not be Confirm.
        EXPECT_NE(keys.Release(key, kFirst), KeyVerdict::Confirm);
    }
    EXPECT_EQ(keys.Press(DialogKey::Other, kFirst), KeyVerdict::PassOn);
    EXPECT_EQ(keys.Release(DialogKey::Other, kFirst), KeyVerdict::PassOn);
}

TEST(PasswordKeys, EnteringAModeForgetsAPendingPress) {
    PasswordKeys keys(3);
    keys.Press(DialogKey::Enter, kFirst);
    keys.EnterMode(1);
    // The press belonged to mode 3; if it survived, its release would confirm a mode in which
    // Enter was not pressed.
    EXPECT_EQ(keys.Release(DialogKey::Enter, kFirst), KeyVerdict::Swallow);
}

}  // namespace
}  // namespace lkv
