// SPDX-License-Identifier: GPL-3.0-or-later
#include "tools/password/PasswordVault.h"

#include "FakeSettings.h"
#include "platform/settings/SettingsNames.h"

#include <gtest/gtest.h>

#include <string>

namespace lkv {
namespace {

using Form = PasswordRecord::Form;
using test::EarlierForm;
using test::FakeSettings;

// Writes both values of an earlier-form record. The length counts the closing zero, so "old-pw"
// with its 6 bytes is stored with "7".
void StoreEarlierForm(FakeSettings& settings, const std::string& password) {
    settings.WriteString(settings::kPasswordValue, EarlierForm(password));
    settings.WriteString(settings::kPasswordLengthValue, std::to_string(password.size() + 1));
}

TEST(PasswordVault, EarlierFormIsAcceptedOnceThenReplacedByItsHash) {
    FakeSettings settings;
    StoreEarlierForm(settings, "old-pw");
    PasswordVault vault(settings);
    ASSERT_EQ(vault.Record().form, Form::Earlier);

    EXPECT_EQ(vault.Match("old-pw"), PasswordMatch::Accepted);

    const std::optional<std::string> stored = settings.ReadString(settings::kPasswordValue);
    ASSERT_TRUE(stored);
    EXPECT_TRUE(stored->starts_with("$y$"));
    EXPECT_FALSE(settings.Has(settings::kPasswordLengthValue));
    EXPECT_EQ(vault.Record().form, Form::Hash);
    // This match runs against the hash, so the same vault must have switched its own record along
    // with the stored one.
    EXPECT_EQ(vault.Match("old-pw"), PasswordMatch::Accepted);

    // The next start reads the hash and the same password still opens.
    PasswordVault reread(settings);
    EXPECT_EQ(reread.Record().form, Form::Hash);
    EXPECT_EQ(reread.Match("old-pw"), PasswordMatch::Accepted);
    EXPECT_EQ(reread.Match("old-pwx"), PasswordMatch::Rejected);
}

TEST(PasswordVault, WrongPasswordLeavesTheEarlierFormAlone) {
    FakeSettings settings;
    StoreEarlierForm(settings, "old-pw");
    PasswordVault vault(settings);
    // A rejected text must not start the upgrade, since hashing it would replace the user's real
    // password.
    for (const char* wrong : {"old-p", "old-pw ", "OLD-PW", ""}) {
        EXPECT_EQ(vault.Match(wrong), PasswordMatch::Rejected) << wrong;
    }
    EXPECT_EQ(settings.ReadString(settings::kPasswordValue), EarlierForm("old-pw"));
    EXPECT_TRUE(settings.Has(settings::kPasswordLengthValue));
    EXPECT_EQ(vault.Record().form, Form::Earlier);
}

TEST(PasswordVault, FailedUpgradeKeepsTheEarlierFormWorking) {
    FakeSettings settings;
    StoreEarlierForm(settings, "old-pw");
    settings.FailWritesOf(settings::kPasswordValue);
    PasswordVault vault(settings);

    // The password is right, so it is accepted; the separate result tells the caller that the
    // earlier form is still stored.
    EXPECT_EQ(vault.Match("old-pw"), PasswordMatch::AcceptedNotUpgraded);
    EXPECT_EQ(settings.ReadString(settings::kPasswordValue), EarlierForm("old-pw"));
    // The length has to survive as well: without it the earlier form reads as Form::None and the
    // password would be lost.
    EXPECT_TRUE(settings.Has(settings::kPasswordLengthValue));
    EXPECT_EQ(vault.Record().form, Form::Earlier);
    EXPECT_EQ(vault.Match("old-pw"), PasswordMatch::AcceptedNotUpgraded);
    EXPECT_EQ(PasswordVault(settings).Match("old-pw"), PasswordMatch::AcceptedNotUpgraded);
}

// The hash is written but the length stays: the hash must still open.
TEST(PasswordVault, LengthThatCannotBeRemovedDoesNotLockOut) {
    FakeSettings settings;
    StoreEarlierForm(settings, "old-pw");
    // The failure covers removal too, which is why the length is still there after the match.
    settings.FailWritesOf(settings::kPasswordLengthValue);
    PasswordVault vault(settings);

    // Counts as a full upgrade because the hash was stored, and a hash is read without regard to
    // the length.
    EXPECT_EQ(vault.Match("old-pw"), PasswordMatch::Accepted);
    EXPECT_TRUE(settings.Has(settings::kPasswordLengthValue));
    PasswordVault reread(settings);
    EXPECT_EQ(reread.Record().form, Form::Hash);
    EXPECT_EQ(reread.Match("old-pw"), PasswordMatch::Accepted);
}

TEST(PasswordVault, FailedSaveKeepsThePreviousHash) {
    FakeSettings settings;
    PasswordVault vault(settings);
    ASSERT_FALSE(vault.HasPassword());
    ASSERT_TRUE(vault.Save("first"));
    const std::optional<std::string> before = settings.ReadString(settings::kPasswordValue);

    settings.FailWritesOf(settings::kPasswordValue);
    EXPECT_FALSE(vault.Save("second"));
    EXPECT_EQ(settings.ReadString(settings::kPasswordValue), before);
    // The vault must not take over the new hash before the write succeeds, or the running program
    // and the next start would accept different passwords.
    EXPECT_EQ(vault.Match("first"), PasswordMatch::Accepted);
    EXPECT_EQ(vault.Match("second"), PasswordMatch::Rejected);
    EXPECT_EQ(PasswordVault(settings).Match("first"), PasswordMatch::Accepted);
}

TEST(PasswordVault, UnreadableRecordCountsAsNoPasswordAndMatchesNothing) {
    FakeSettings settings;
    // Seven bytes with a length of 99 are neither a hash nor a complete earlier form. Having no
    // password does not mean that any text matches: even the stored text and the empty one are
    // rejected.
    settings.WriteString(settings::kPasswordValue, "garbage");
    settings.WriteString(settings::kPasswordLengthValue, "99");
    PasswordVault vault(settings);
    EXPECT_FALSE(vault.HasPassword());
    EXPECT_EQ(vault.Match("garbage"), PasswordMatch::Rejected);
    EXPECT_EQ(vault.Match(""), PasswordMatch::Rejected);
}

}  // namespace
}  // namespace lkv
