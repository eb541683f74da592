// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// The stored password: checks typed text against it and replaces it.
//
// An earlier-form record is accepted once: its first match rewrites it as a
// hash. Every write goes to the password value in one step, so a failed write
// leaves the previous record working, in the settings and here.

#include "PasswordRecord.h"
#include "SettingsValues.h"

#include <string_view>

namespace lkv {

enum class PasswordMatch {
    Rejected,
    Accepted,
    AcceptedNotUpgraded,  // the earlier form matched but its hash could not be written
};

class PasswordVault {
  public:
    // Reads the record now; settings must outlive the vault.
    explicit PasswordVault(SettingsValues& settings);

    bool HasPassword() const { return record_.form != PasswordRecord::Form::None; }
    const PasswordRecord& Record() const { return record_; }

    PasswordMatch Match(std::string_view text);

    // Stores text as a new hash and drops the earlier form's length value.
    // False when nothing was stored: the previous record stays in force.
    bool Save(std::string_view text);

  private:
    SettingsValues& settings_;
    PasswordRecord record_;
};

}  // namespace lkv
