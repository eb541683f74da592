// SPDX-License-Identifier: GPL-3.0-or-later
#include "tools/password/PasswordFlow.h"

#include "FakeSettings.h"
#include "tools/password/PasswordHash.h"
#include "platform/settings/SettingsNames.h"

#include <gtest/gtest.h>

#include <memory>
#include <ostream>
#include <string>

namespace lkv {
namespace {

using test::EarlierForm;
using test::FakeSettings;

// Checks the decisions of PasswordFlow without a window: what a confirm, change or cancel returns,
// which mode follows, and what is left in the settings. Prepare writes one of these starting
// states into a FakeSettings, then a vault and a flow are built over it, as at a program start. A
// table covers the combinations of field texts, and the fixture's tests cover sequences of
// commands and failing writes. What was stored is judged by a new vault over the same settings, so
// state kept in the flow cannot hide a missing write.
enum class Start { Nothing, Hash, Earlier };

// Hashed once on the first call and then shared, which saves a costly hash for each case. Since
// the same record is written each time, a test can also compare the stored text with it directly.
const std::string& SecretHash() {
    static const std::string hash = HashPassword("secret").value();
    return hash;
}

// Start::Nothing writes nothing and does not clear either, so a record that a test wrote
// beforehand stays.
void Prepare(FakeSettings& settings, Start start) {
    if (start == Start::Hash) settings.WriteString(settings::kPasswordValue, SecretHash());
    if (start == Start::Earlier) {
        settings.WriteString(settings::kPasswordValue, EarlierForm("secret"));
        // Six letters of secret and the terminating zero make 7, the size of the string
        // EarlierForm returns.
        settings.WriteString(settings::kPasswordLengthValue, "7");
    }
}

// Whether text opens the program at the next start.
bool OpensNextStart(FakeSettings& settings, const std::string& text) {
    // Any result but Rejected counts, so a match that the vault reports as something other than
    // plain Accepted still opens.
    return PasswordVault(settings).Match(text) != PasswordMatch::Rejected;
}

struct ConfirmCase {
    const char* name;
    Start start;
    bool inChange;  // the change button was pressed first
    std::string first, second, third;
    FlowAction action;
    ids::StringId error;
    // True in the table just for a wrong password in Enter mode. Other errors leave the field
    // alone, including an empty one there and a wrong current password in Change mode.
    bool clearFirst;
    PasswordMode modeAfter;
    const char* opens;    // opens at the next start; null: nothing is stored
    const char* refused;  // no longer opens; may be null
};

void PrintTo(const ConfirmCase& c, std::ostream* os) { *os << c.name; }

class ConfirmCases : public ::testing::TestWithParam<ConfirmCase> {};

TEST_P(ConfirmCases, CheckTheFieldsAndStore) {
    const ConfirmCase& c = GetParam();
    FakeSettings settings;
    // The settings have to be filled before the flow exists, because the flow starts in SetFirst
    // or Enter mode according to what is stored.
    Prepare(settings, c.start);
    PasswordVault vault(settings);
    PasswordFlow flow(vault);
    if (c.inChange) {
        ASSERT_EQ(flow.ChangePassword().action, FlowAction::EnterMode);
    }

    // All three texts are passed in each mode. SetFirst compares the first two, Enter needs the
    // first, and Change takes current, new and repeated.
    const FlowOutcome outcome = flow.Confirm({c.first, c.second, c.third});
    EXPECT_EQ(outcome.action, c.action);
    EXPECT_EQ(outcome.error, c.error);
    EXPECT_EQ(outcome.clearFirstField, c.clearFirst);
    EXPECT_FALSE(outcome.saveFailed);
    EXPECT_EQ(flow.Mode(), c.modeAfter);

    if (c.opens) {
        EXPECT_TRUE(OpensNextStart(settings, c.opens));
    } else {
        // Has looks at the raw value, so it also notices a record that the vault would not take
        // for a password.
        EXPECT_FALSE(settings.Has(settings::kPasswordValue));
        EXPECT_FALSE(PasswordVault(settings).HasPassword());
    }
    if (c.refused) {
        EXPECT_FALSE(OpensNextStart(settings, c.refused));
    }
}

constexpr ids::StringId kNone = 0;
constexpr ids::StringId k222 = ids::kStrPasswordIncomplete;
constexpr ids::StringId k224 = ids::kStrPasswordMismatch;
using A = FlowAction;
using M = PasswordMode;

// The rows fix which error wins. On a first start two empty fields are equal, yet the empty first
// one gives k222 and not acceptance; pw with an empty second is a mismatch, k224. In Enter mode
// empty gives k222 and wrong k224. In Change mode each failed check gives k222, so the text does
// not tell which field was at fault. The near misses differ by case or by one letter.
INSTANTIATE_TEST_SUITE_P(
    Fields, ConfirmCases,
    ::testing::Values(ConfirmCase{"FirstStartStores", Start::Nothing, false, "pw", "pw", "", A::Accept, kNone, false,
                                  M::SetFirst, "pw", "pw2"},
                      ConfirmCase{"FirstStartMismatchStoresNothing", Start::Nothing, false, "pw", "pW", "",
                                  A::ShowError, k224, false, M::SetFirst, nullptr, nullptr},
                      ConfirmCase{"FirstStartSecondEmpty", Start::Nothing, false, "pw", "", "", A::ShowError, k224,
                                  false, M::SetFirst, nullptr, nullptr},
                      ConfirmCase{"FirstStartEmpty", Start::Nothing, false, "", "", "", A::ShowError, k222, false,
                                  M::SetFirst, nullptr, nullptr},
                      ConfirmCase{"EnterRight", Start::Hash, false, "secret", "", "", A::Accept, kNone, false, M::Enter,
                                  "secret", "Secret"},
                      ConfirmCase{"EnterWrongEmptiesTheField", Start::Hash, false, "Secret", "", "", A::ShowError, k224,
                                  true, M::Enter, "secret", nullptr},
                      ConfirmCase{"EnterEmpty", Start::Hash, false, "", "", "", A::ShowError, k222, false, M::Enter,
                                  "secret", nullptr},
                      ConfirmCase{"EnterRightEarlierForm", Start::Earlier, false, "secret", "", "", A::Accept, kNone,
                                  false, M::Enter, "secret", "secre"},
                      ConfirmCase{"EnterWrongEarlierForm", Start::Earlier, false, "secre", "", "", A::ShowError, k224,
                                  true, M::Enter, "secret", nullptr},
                      ConfirmCase{"ChangeStoresTheNewOne", Start::Hash, true, "secret", "new", "new", A::EnterMode,
                                  kNone, false, M::Enter, "new", "secret"},
                      ConfirmCase{"ChangeFromEarlierForm", Start::Earlier, true, "secret", "new", "new", A::EnterMode,
                                  kNone, false, M::Enter, "new", "secret"},
                      ConfirmCase{"ChangeWrongCurrentKeepsTheOld", Start::Hash, true, "secreT", "new", "new",
                                  A::ShowError, k222, false, M::Change, "secret", "new"},
                      ConfirmCase{"ChangeEmptyCurrent", Start::Hash, true, "", "new", "new", A::ShowError, k222, false,
                                  M::Change, "secret", "new"},
                      ConfirmCase{"ChangeSecondEmpty", Start::Hash, true, "secret", "", "new", A::ShowError, k222,
                                  false, M::Change, "secret", "new"},
                      ConfirmCase{"ChangeThirdEmpty", Start::Hash, true, "secret", "new", "", A::ShowError, k222, false,
                                  M::Change, "secret", "new"},
                      ConfirmCase{"ChangeNewOnesDiffer", Start::Hash, true, "secret", "new", "New", A::ShowError, k222,
                                  false, M::Change, "secret", "new"}),
    [](const auto& info) { return std::string(info.param.name); });

struct FlowFixture : ::testing::Test {
    // Separate from construction, so that a test can first write a record or make writes fail. The
    // flow refers to the vault and the vault to the settings; the members below are declared in
    // that order and destroyed in reverse.
    void Open(Start start) {
        Prepare(settings, start);
        vault = std::make_unique<PasswordVault>(settings);
        flow = std::make_unique<PasswordFlow>(*vault);
    }
    FakeSettings settings;
    std::unique_ptr<PasswordVault> vault;
    std::unique_ptr<PasswordFlow> flow;
};

TEST_F(FlowFixture, FirstStartOpensInModeZeroAndCancelEnds) {
    Open(Start::Nothing);
    EXPECT_EQ(flow->Mode(), M::SetFirst);
    // Nothing to change yet: the check of a current password could never pass.
    EXPECT_EQ(flow->ChangePassword().action, A::None);
    EXPECT_EQ(flow->Mode(), M::SetFirst);
    EXPECT_EQ(flow->CancelOrBack().action, A::Cancel);
    EXPECT_FALSE(settings.Has(settings::kPasswordValue));
}

TEST_F(FlowFixture, UnreadableRecordOpensInModeZero) {
    // Written before Open, which leaves it in place for Start::Nothing. The value exists but is no
    // usable record, so the program must ask for a first password and replace it instead of
    // locking the user out.
    settings.WriteString(settings::kPasswordValue, "not a password record");
    Open(Start::Nothing);
    EXPECT_EQ(flow->Mode(), M::SetFirst);
    EXPECT_EQ(flow->Confirm({"pw", "pw", ""}).action, A::Accept);
    EXPECT_TRUE(OpensNextStart(settings, "pw"));
}

TEST_F(FlowFixture, AfterAChangeModeOneTakesTheNewPassword) {
    Open(Start::Hash);
    ASSERT_EQ(flow->Command(kPasswordChange, {}).action, A::EnterMode);
    ASSERT_EQ(flow->Mode(), M::Change);
    ASSERT_EQ(flow->Command(kPasswordConfirm, {"secret", "fresh", "fresh"}).action, A::EnterMode);
    ASSERT_EQ(flow->Mode(), M::Enter);

    // The same flow and vault go on after the change, so this shows that the new password counts
    // at once and not just at the next start.
    const FlowOutcome old = flow->Command(kPasswordConfirm, {"secret", "", ""});
    EXPECT_EQ(old.action, A::ShowError);
    EXPECT_EQ(old.error, k224);
    EXPECT_EQ(flow->Command(kPasswordConfirm, {"fresh", "", ""}).action, A::Accept);
}

TEST_F(FlowFixture, BackLeavesTheChangeWithoutStoring) {
    Open(Start::Hash);
    ASSERT_EQ(flow->ChangePassword().action, A::EnterMode);
    // The right current password is in the fields, so a Back that looked at them could store x.
    // The same command ends the dialog once the flow is in Enter mode, as the check after next
    // shows.
    EXPECT_EQ(flow->Command(kPasswordCancelOrBack, {"secret", "x", "x"}).action, A::EnterMode);
    EXPECT_EQ(flow->Mode(), M::Enter);
    EXPECT_EQ(flow->Command(kPasswordCancelOrBack, {}).action, A::Cancel);
    EXPECT_EQ(settings.ReadString(settings::kPasswordValue), SecretHash());
}

TEST_F(FlowFixture, OtherCommandsDoNothing) {
    Open(Start::Hash);
    for (const cmd::CommandId id : {kPasswordCommandFirst, kPasswordCommandLast, cmd::CommandId{20095}}) {
        // The right password is passed along, so an id wrongly treated as confirm would show as
        // Accept.
        EXPECT_EQ(flow->Command(id, {"secret", "", ""}).action, A::None) << id;
        EXPECT_EQ(flow->Mode(), M::Enter);
    }
}

TEST_F(FlowFixture, FirstPasswordNotStoredStillLetsTheProgramGoOn) {
    // Can come before Open here, since Start::Nothing has nothing to write.
    settings.FailWritesOf(settings::kPasswordValue);
    Open(Start::Nothing);
    const FlowOutcome outcome = flow->Confirm({"pw", "pw", ""});
    EXPECT_EQ(outcome.action, A::Accept);
    // Accept and saveFailed come together: the caller has to report the failure and still let the
    // user in. With nothing stored, the next start is a first start again.
    EXPECT_TRUE(outcome.saveFailed);
    EXPECT_FALSE(PasswordVault(settings).HasPassword());
}

TEST_F(FlowFixture, ChangeNotStoredKeepsTheOldPassword) {
    Open(Start::Hash);
    // Must follow Open, otherwise the hash that Prepare writes would be refused too and there
    // would be no old password to keep.
    settings.FailWritesOf(settings::kPasswordValue);
    ASSERT_EQ(flow->ChangePassword().action, A::EnterMode);
    const FlowOutcome outcome = flow->Confirm({"secret", "fresh", "fresh"});
    EXPECT_EQ(outcome.action, A::EnterMode);
    EXPECT_TRUE(outcome.saveFailed);
    EXPECT_EQ(flow->Mode(), M::Enter);

    // After the failed write the running flow must agree with the settings: the new password is
    // refused and the old one accepted, now and at the next start.
    EXPECT_EQ(flow->Confirm({"fresh", "", ""}).action, A::ShowError);
    EXPECT_EQ(flow->Confirm({"secret", "", ""}).action, A::Accept);
    EXPECT_TRUE(OpensNextStart(settings, "secret"));
}

}  // namespace
}  // namespace lkv
