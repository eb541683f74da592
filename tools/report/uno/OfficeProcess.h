// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// The office as a child process: its own process group, a private profile
// folder, a watchdog that ends the whole group when a call overruns, and a
// guard process that ends the group when this process ends, however it ends.

#include <sys/types.h>

#include <atomic>
#include <chrono>
#include <condition_variable>
#include <filesystem>
#include <mutex>
#include <optional>
#include <stop_token>
#include <string>
#include <thread>

namespace lkv {

class OfficeProcess {
  public:
    using Clock = std::chrono::steady_clock;

    OfficeProcess() = default;
    OfficeProcess(const OfficeProcess&) = delete;
    OfficeProcess& operator=(const OfficeProcess&) = delete;
    ~OfficeProcess() { Finish(std::chrono::milliseconds(0)); }

    // Starts launcher headless, accepting UNO connections on the named pipe.
    // A stop request, before or after, ends the office's group at once.
    bool Launch(const std::filesystem::path& launcher, const std::filesystem::path& profileParent,
                const std::string& pipeName, std::string& error, std::stop_token stop = {});

    // True once the group leader has ended (it is not reaped before Finish).
    bool Exited() const;
    // Waits up to limit for the leader to end.
    bool WaitExit(std::chrono::milliseconds limit) const;

    // While armed, the watchdog kills the process group when deadline passes.
    void Arm(Clock::time_point deadline);
    void Disarm();
    bool WatchdogFired() const { return fired_; }
    // True when a stop request ended the office.
    bool Stopped() const { return stopped_; }

    // Waits up to grace for the leader to end by itself, then kills whatever is
    // left of the group, reaps the leader, stops the watchdog and the guard and
    // removes the profile. Nothing of the office outlives this call.
    void Finish(std::chrono::milliseconds grace);

    int Group() const { return pid_; }
    bool Started() const { return pid_ > 0; }
    const std::filesystem::path& Profile() const { return profile_; }

  private:
    struct EndOnStop {
        OfficeProcess* office;
        void operator()() const noexcept;
    };

    bool StartGuard(std::string& error);
    void StandDownGuard();
    void KillGroup();
    void WatchdogLoop();

    pid_t pid_ = -1;
    pid_t guard_ = -1;
    int guardPipe_ = -1;  // write end; its closing without a word tells the guard to end the group
    std::filesystem::path profile_;
    std::thread watchdog_;
    mutable std::mutex mutex_;
    std::condition_variable wake_;
    std::optional<Clock::time_point> deadline_;
    bool stopping_ = false;
    std::atomic<bool> fired_{false};
    std::atomic<bool> stopped_{false};
    std::optional<std::stop_callback<EndOnStop>> onStop_;
};

// Profile folders are named "lkv-office-<pid of the owner>-XXXXXX". Removes
// those under parent that belong to this user and whose owner has ended.
void RemoveStaleProfiles(const std::filesystem::path& parent);

// "file:///..." for an absolute path, every byte outside the unreserved set escaped.
std::string FileUrl(const std::filesystem::path& path);

}  // namespace lkv
