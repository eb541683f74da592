// SPDX-License-Identifier: GPL-3.0-or-later
// Built without the Placefind library: the report goes without an address.

#include "AddressLookup.h"

namespace lkv {

std::unique_ptr<AddressLookup> MakePlacefindLookup() { return nullptr; }

}  // namespace lkv
