// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// What the browser engine needs before the application object exists: the res
// scheme, shared GL contexts, and (only when running as root, where its
// sandbox cannot start) the sandbox switched off.

namespace lkv {

void PrepareWebEngineProcess();

}  // namespace lkv
