// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// Whether the system reports an internet connection. Anything but a reported
// disconnection counts as connected, also when no backend can tell.
// LKV_MAP_ONLINE=0 or 1 forces the answer (tests; a machine whose network
// backend answers wrongly).

namespace lkv {

bool InternetConnected();

}  // namespace lkv
