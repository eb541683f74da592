// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// Loading the module a suite checks.

#include "platform/resmodule/ResourceModule.h"

#include <gtest/gtest.h>

#include <memory>

namespace lkv::testing {

inline std::unique_ptr<ResourceModule> LoadModule(const char* path) {
    std::string error;
    auto module = ResourceModule::Open(path, &error);
    if (!module) {
        ADD_FAILURE() << error;
        return nullptr;
    }
    return std::make_unique<ResourceModule>(std::move(*module));
}

}  // namespace lkv::testing
