// SPDX-License-Identifier: GPL-3.0-or-later
#include "EngineLoader.h"

#include "platform/install/ShippedFiles.h"

#include <dlfcn.h>

#include <map>
#include <mutex>
#include <system_error>

namespace lkv {

// Keeps one dlopen handle per plugin path and asks that plugin's entry point for a new engine on
// each call. The handles sit in a static map under a mutex, so two threads cannot load the same
// path twice, while each engine belongs to its caller.
std::filesystem::path DefaultEnginePlugin() { return ShippedFile("liblkv_report_uno.so"); }

std::unique_ptr<SpreadsheetEngine> LoadSpreadsheetEngine(const std::filesystem::path& plugin, std::string& why) {
    // The office runtime keeps threads and process-wide state once started, so
    // a loaded plugin stays loaded; each path is opened once.
    static std::mutex mutex;
    static std::map<std::filesystem::path, void*> loaded;
    std::lock_guard lock(mutex);
    // A new path gets a null entry here, and the reference lets dlopen's result land in the map
    // directly.
    void*& handle = loaded[plugin];
    if (!handle) {
        handle = dlopen(plugin.c_str(), RTLD_NOW | RTLD_LOCAL);
        if (!handle) {
            const char* error = dlerror();
            why = error ? error : "cannot load " + plugin.string();
            // handle refers into the map and dangles after this, so nothing may touch it before
            // the return.
            loaded.erase(plugin);
            return nullptr;
        }
    }
    const auto create = reinterpret_cast<LkvCreateSpreadsheetEngineFn>(dlsym(handle, "lkv_CreateSpreadsheetEngine"));
    if (!create) {
        why = plugin.string() + " is not a spreadsheet plugin";
        return nullptr;
    }
    std::unique_ptr<SpreadsheetEngine> engine(create(kSpreadsheetEngineAbi));
    if (!engine) why = plugin.string() + " was built for another version";
    return engine;
}

}  // namespace lkv
