// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// A backend that records its calls and can hold any step until the test lets
// it go, for the format run and the dialog without touching a disk.

#include "tools/card/FormatBackend.h"

#include <condition_variable>
#include <functional>
#include <mutex>
#include <string>
#include <vector>

namespace lkv::test {

struct FakeScript {
    bool unmountFails = false, formatFails = false, verifyFails = false, mountFails = false;
    std::string holdAt = {};                              // "Unmount" or "Format": wait there until Release()
    std::function<void(const std::string&)> onCall = {};  // runs on the worker as a step starts
};

class FakeFormatBackend final : public FormatBackend {
  public:
    using Script = FakeScript;
    FakeFormatBackend() = default;
    explicit FakeFormatBackend(Script script) : script_(std::move(script)) {}

    std::string Name() const override { return "fake"; }
    bool Unmount(const CardVolume&) override { return Step("Unmount", !script_.unmountFails); }
    bool Format(const CardVolume&, CardFileSystem kind) override {
        return Step(std::string("Format ") + FileSystemTypeName(kind), !script_.formatFails, "Format");
    }
    bool Verify(const CardVolume&, CardFileSystem) override { return Step("Verify", !script_.verifyFails); }
    bool Mount(const CardVolume&) override { return Step("Mount", !script_.mountFails); }

    std::vector<std::string> Calls() const {
        std::lock_guard lock(mutex_);
        return calls_;
    }
    bool Holding() const {
        std::lock_guard lock(mutex_);
        return holding_;
    }
    void Release() {
        std::lock_guard lock(mutex_);
        released_ = true;
        wake_.notify_all();
    }

  private:
    bool Step(const std::string& call, bool result, const std::string& kind = {}) {
        if (script_.onCall) script_.onCall(call);
        std::unique_lock lock(mutex_);
        calls_.push_back(call);
        if (script_.holdAt == (kind.empty() ? call : kind)) {
            holding_ = true;
            wake_.wait(lock, [&] { return released_; });
            holding_ = false;
        }
        return result;
    }

    Script script_;
    mutable std::mutex mutex_;
    std::condition_variable wake_;
    std::vector<std::string> calls_;
    bool holding_ = false;
    bool released_ = false;
};

}  // namespace lkv::test
