// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <functional>

namespace lkv {

// Runs a task on a later turn of the user-interface event loop.
using PostTask = std::function<void(std::function<void()>)>;

}  // namespace lkv
