#pragma once
// The office as a child process: its own process group, a private profile
// folder, and a watchdog that ends the whole group when a call overruns.

#include <sys/types.h>

#include <atomic>
#include <chrono>
#include <condition_variable>
#include <filesystem>
#include <mutex>
#include <optional>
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
    bool Launch(const std::filesystem::path& launcher, const std::filesystem::path& profileParent,
                const std::string& pipeName, std::string& error);

    // True once the group leader has ended (it is not reaped before Finish).
    bool Exited() const;
    // Waits up to limit for the leader to end.
    bool WaitExit(std::chrono::milliseconds limit) const;

    // While armed, the watchdog kills the process group when deadline passes.
    void Arm(Clock::time_point deadline);
    void Disarm();
    bool WatchdogFired() const { return fired_; }

    // Waits up to grace for the leader to end by itself, then kills whatever is
    // left of the group, reaps the leader, stops the watchdog and removes the
    // profile. Nothing of the office outlives this call.
    void Finish(std::chrono::milliseconds grace);

    int Group() const { return pid_; }
    bool Started() const { return pid_ > 0; }

private:
    void KillGroup();
    void WatchdogLoop();

    pid_t pid_ = -1;
    std::filesystem::path profile_;
    std::thread watchdog_;
    mutable std::mutex mutex_;
    std::condition_variable wake_;
    std::optional<Clock::time_point> deadline_;
    bool stopping_ = false;
    std::atomic<bool> fired_{false};
};

// "file:///..." for an absolute path, every byte outside the unreserved set escaped.
std::string FileUrl(const std::filesystem::path& path);

}  // namespace lkv
