#pragma once
// The fixture module, loaded once per test.

#include "platform/resmodule/ResourceModule.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <memory>

namespace lkv::testing {

inline std::unique_ptr<ResourceModule> LoadModuleFromEnv(const char* variable) {
    const char* path = std::getenv(variable);
    if (!path) return nullptr;
    std::string error;
    auto module = ResourceModule::Open(path, &error);
    if (!module) {
        ADD_FAILURE() << error;
        return nullptr;
    }
    return std::make_unique<ResourceModule>(std::move(*module));
}

}  // namespace lkv::testing
