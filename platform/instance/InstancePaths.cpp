// SPDX-License-Identifier: GPL-3.0-or-later
#include "platform/instance/InstancePaths.h"

#include <unistd.h>
#include <cstdlib>
#include <string>

namespace lkv {

namespace {
// Named after the event by which the first copy marks itself.
constexpr char kEventName[] = "CDVRPlayer_Event";
}  // namespace

InstancePaths InstancePaths::InFolder(const std::filesystem::path& folder) {
    const std::string base = kEventName;
    return {folder, folder / (base + ".lock"), QString::fromStdString((folder / (base + ".socket")).string())};
}

std::filesystem::path DefaultRuntimeFolder() {
    if (const char* runtime = std::getenv("XDG_RUNTIME_DIR"); runtime && runtime[0] == '/') return runtime;
    return std::filesystem::path("/tmp") / ("lkv-" + std::to_string(::getuid()));
}

}  // namespace lkv
