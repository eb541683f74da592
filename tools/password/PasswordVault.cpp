// SPDX-License-Identifier: GPL-3.0-or-later
#include "PasswordVault.h"

#include "ConstantTime.h"
#include "PasswordHash.h"
#include "platform/settings/SettingsNames.h"
#include "platform/messages/DebugChannel.h"

#include <optional>
#include <string>

namespace lkv {

// Holds the parsed record in memory beside the settings it came from. The constructor reads it
// once, Match compares against record_, and Save writes a new hash and then replaces record_. A
// right text on an earlier-form record makes Match call Save, so a mere check can write to the
// settings.
PasswordVault::PasswordVault(SettingsValues& settings) : settings_(settings), record_(ReadPasswordRecord(settings)) {}

PasswordMatch PasswordVault::Match(std::string_view text) {
    switch (record_.form) {
        case PasswordRecord::Form::None: return PasswordMatch::Rejected;
        case PasswordRecord::Form::Hash:
            return HashMatches(text, record_.value) ? PasswordMatch::Accepted : PasswordMatch::Rejected;
        case PasswordRecord::Form::Earlier:
            if (!ConstantTimeEqual(text, record_.value)) return PasswordMatch::Rejected;
            // Success turns record_ into the Hash form, so the next Match takes that branch; after
            // a failure the earlier form stays and the next match tries the rewrite again.
            if (Save(text)) return PasswordMatch::Accepted;
            DebugLine("password: the earlier stored form matched but could not be replaced by its hash");
            return PasswordMatch::AcceptedNotUpgraded;
    }
    return PasswordMatch::Rejected;
}

bool PasswordVault::Save(std::string_view text) {
    const std::optional<std::string> hash = HashPassword(text);
    if (!hash) {
        DebugLine("password: no hash could be made");
        return false;
    }
    if (!settings_.WriteString(settings::kPasswordValue, *hash)) {
        DebugLine("password: the new hash could not be written");
        return false;
    }
    // Changed only after the write succeeded, so a failed one leaves record_ as it was.
    record_ = {PasswordRecord::Form::Hash, *hash};
    // The hash is in force whatever happens here: the form is told by the
    // password value, and a length left behind is ignored.
    if (!settings_.Remove(settings::kPasswordLengthValue)) {
        DebugLine("password: the earlier length value could not be removed");
    }
    return true;
}

}  // namespace lkv
