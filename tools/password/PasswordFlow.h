// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// What the password dialog does with its buttons, free of any window: the
// three modes, the checks on the typed texts and the storing of a new password.

#include "PasswordVault.h"
#include "platform/MessageIds.h"
#include "platform/StringIds.h"

#include <string_view>

namespace lkv {

enum class PasswordMode {
    SetFirst = 0,  // no password stored: choose one, typed twice
    Enter = 1,     // type the password
    Change = 2,    // current, new, new again
};

// The dialog's buttons.
inline constexpr cmd::CommandId kPasswordCommandFirst = 20090;
inline constexpr cmd::CommandId kPasswordConfirm = 20091;
inline constexpr cmd::CommandId kPasswordCancelOrBack = 20092;
inline constexpr cmd::CommandId kPasswordChange = 20093;
inline constexpr cmd::CommandId kPasswordCommandLast = 20094;

// The box shown when a new password could not be stored.
inline constexpr char kPasswordSaveFailedText[] = "Err OnRegWriteString";

enum class FlowAction {
    None,       // nothing changes
    ShowError,  // an error box with `error`; the dialog stays open
    EnterMode,  // the dialog shows Mode() with every field empty
    Accept,     // close as confirmed: the program goes on
    Cancel,     // close as not confirmed: the program ends
};

struct FlowOutcome {
    FlowAction action = FlowAction::None;
    ids::StringId error = 0;       // ShowError only
    bool clearFirstField = false;  // with ShowError after a wrong password
    // A new password was not stored (the old one stays in force): the box
    // kPasswordSaveFailedText comes first, then `action`.
    bool saveFailed = false;
};

// The texts of the edits 1000, 1001 and 1002, UTF-8; hidden edits are empty.
struct PasswordFields {
    std::string_view first, second, third;
};

class PasswordFlow {
  public:
    // Starts in Enter when a password is stored, else in SetFirst; the vault
    // must outlive the flow.
    explicit PasswordFlow(PasswordVault& vault);

    PasswordMode Mode() const { return mode_; }

    FlowOutcome Command(cmd::CommandId id, const PasswordFields& fields);
    FlowOutcome Confirm(const PasswordFields& fields);
    FlowOutcome CancelOrBack();
    FlowOutcome ChangePassword();

  private:
    FlowOutcome Enter(PasswordMode mode);

    PasswordVault& vault_;
    PasswordMode mode_;
};

}  // namespace lkv
