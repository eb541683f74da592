// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// Equality of secrets without an early exit, so that the time taken does not
// tell how many leading bytes matched.

#include <string_view>

namespace lkv {

// The lengths are not secret: unequal lengths return at once.
bool ConstantTimeEqual(std::string_view a, std::string_view b);

}  // namespace lkv
