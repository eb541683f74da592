// SPDX-License-Identifier: GPL-3.0-or-later
#include "platform/resmodule/ModuleHandle.h"

#include <atomic>

namespace lkv {

namespace {
// Shares a borrowed module pointer between threads: the release store pairs with the acquire load,
// so readers see a complete module.
std::atomic<const ResourceModule*> g_module{nullptr};
}

void SetProcessResourceModule(const ResourceModule* module) { g_module.store(module, std::memory_order_release); }

const ResourceModule* ProcessResourceModule() { return g_module.load(std::memory_order_acquire); }

}  // namespace lkv
