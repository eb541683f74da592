// SPDX-License-Identifier: GPL-3.0-or-later
#include "PasswordFlow.h"

namespace lkv {
namespace {

// Turns a button command and the typed texts into a FlowOutcome that tells the dialog what to do
// next. Command picks the handler, the handler reads mode_ and asks the vault to match or save,
// and each change of mode goes through Enter, so Mode() already gives the new mode when the
// outcome comes back.
FlowOutcome Error(ids::StringId text, bool clearFirstField = false) {
    return {FlowAction::ShowError, text, clearFirstField, false};
}

// AcceptedNotUpgraded passes too: the typed text was right and only its rewriting as a hash
// failed.
bool Matched(PasswordMatch match) { return match != PasswordMatch::Rejected; }

}  // namespace

PasswordFlow::PasswordFlow(PasswordVault& vault)
    : vault_(vault), mode_(vault.HasPassword() ? PasswordMode::Enter : PasswordMode::SetFirst) {}

FlowOutcome PasswordFlow::Command(cmd::CommandId id, const PasswordFields& fields) {
    switch (id) {
        case kPasswordConfirm: return Confirm(fields);
        case kPasswordCancelOrBack: return CancelOrBack();
        case kPasswordChange: return ChangePassword();
        default: return {};
    }
}

FlowOutcome PasswordFlow::Confirm(const PasswordFields& fields) {
    if (fields.first.empty()) return Error(ids::kStrPasswordIncomplete);
    switch (mode_) {
        case PasswordMode::SetFirst: {
            if (fields.first != fields.second) return Error(ids::kStrPasswordMismatch);
            FlowOutcome accepted{FlowAction::Accept};
            // A failed save still accepts; saveFailed makes the failure box come before the dialog
            // closes.
            accepted.saveFailed = !vault_.Save(fields.first);
            return accepted;
        }
        case PasswordMode::Enter:
            if (!Matched(vault_.Match(fields.first))) return Error(ids::kStrPasswordMismatch, true);
            return {FlowAction::Accept};
        case PasswordMode::Change: {
            // Match runs first, so on an earlier-form record a right current password is already
            // rewritten as a hash even when the new fields then fail. Every failure here gives the
            // same text and leaves the mode at Change.
            if (!Matched(vault_.Match(fields.first)) || fields.second.empty() || fields.third.empty() ||
                fields.second != fields.third) {
                return Error(ids::kStrPasswordIncomplete);
            }
            // Kept apart because Enter returns a fresh outcome whose saveFailed is false.
            const bool saved = vault_.Save(fields.second);
            FlowOutcome entered = Enter(PasswordMode::Enter);
            entered.saveFailed = !saved;
            return entered;
        }
    }
    return {FlowAction::Accept};
}

FlowOutcome PasswordFlow::CancelOrBack() {
    if (mode_ == PasswordMode::Change) return Enter(PasswordMode::Enter);
    return {FlowAction::Cancel};
}

FlowOutcome PasswordFlow::ChangePassword() {
    // With nothing stored there is nothing to change, and the check of the
    // current password could never pass.
    if (!vault_.HasPassword()) return {};
    return Enter(PasswordMode::Change);
}

FlowOutcome PasswordFlow::Enter(PasswordMode mode) {
    mode_ = mode;
    return {FlowAction::EnterMode};
}

}  // namespace lkv
