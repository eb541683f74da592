// SPDX-License-Identifier: GPL-3.0-or-later
// The five exported functions. No error leaves them: each turns whatever is
// raised inside into its failure result. Calls from several threads take the
// one connection in turn; each thread keeps its own copy of its last answer.
#include "placefind/CPlacefindApp.h"
#include "placefind/Placefind.h"

#include <mutex>

#define PLACEFIND_EXPORT extern "C" __attribute__((visibility("default")))

namespace {

std::unique_lock<std::mutex> LockApp() {
    static std::mutex mutex;
    return std::unique_lock(mutex);
}

}  // namespace

PLACEFIND_EXPORT unsigned char SetDBConnect(const char16_t* path) {
    try {
        const auto lock = LockApp();
        return lkv::TheApp().Connect(path);
    } catch (...) {
        return 0;
    }
}

PLACEFIND_EXPORT unsigned char SetDBConnectA(void) {
    try {
        const auto lock = LockApp();
        return lkv::TheApp().ConnectBesideLibrary();
    } catch (...) {
        return 0;
    }
}

PLACEFIND_EXPORT void SetDBDisConnect(void) {
    try {
        const auto lock = LockApp();
        lkv::TheApp().Disconnect();
    } catch (...) {}
}

PLACEFIND_EXPORT unsigned char GetDBConnectStatus(void) {
    try {
        const auto lock = LockApp();
        return lkv::TheApp().ConnectStatus();
    } catch (...) {
        return 0;
    }
}

PLACEFIND_EXPORT const char16_t* GetAddrFromCoord(float latitude, float longitude, int shortForm) {
    // The shared answer buffer is overwritten by the next caller, so the text
    // is copied out while the lock is held.
    thread_local lkv::AddressBuffer answer{};
    try {
        const auto lock = LockApp();
        lkv::CopyAddressText(lkv::TheApp().AddressAt(latitude, longitude, shortForm), answer);
    } catch (...) {
        answer[0] = u'\0';
    }
    return answer.data();
}
