#include "OfficeProcess.h"

#include <fcntl.h>
#include <signal.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>
#include <system_error>
#include <vector>

extern char** environ;

namespace lkv {

std::string FileUrl(const std::filesystem::path& path) {
    static constexpr char kHex[] = "0123456789ABCDEF";
    std::string url = "file://";
    for (unsigned char c : path.string()) {
        const bool keep = (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z') || (c >= '0' && c <= '9') ||
                          c == '-' || c == '_' || c == '.' || c == '~' || c == '/';
        if (keep) {
            url += static_cast<char>(c);
        } else {
            url += '%';
            url += kHex[c >> 4];
            url += kHex[c & 15];
        }
    }
    return url;
}

namespace {

class SpawnSetup {
public:
    SpawnSetup() {
        posix_spawnattr_init(&attr);
        posix_spawn_file_actions_init(&actions);
    }
    ~SpawnSetup() {
        posix_spawnattr_destroy(&attr);
        posix_spawn_file_actions_destroy(&actions);
    }
    SpawnSetup(const SpawnSetup&) = delete;
    SpawnSetup& operator=(const SpawnSetup&) = delete;
    posix_spawnattr_t attr;
    posix_spawn_file_actions_t actions;
};

}  // namespace

bool OfficeProcess::Launch(const std::filesystem::path& launcher, const std::filesystem::path& profileParent,
                           const std::string& pipeName, std::string& error) {
    std::error_code ec;
    const std::filesystem::path parent = profileParent.empty() ? std::filesystem::temp_directory_path(ec) : profileParent;
    std::string pattern = (parent / "lkv-office-XXXXXX").string();
    if (ec || !mkdtemp(pattern.data())) {
        error = "cannot make a profile folder under " + parent.string();
        return false;
    }
    profile_ = pattern;

    std::vector<std::string> words = {
        launcher.string(),
        "-env:UserInstallation=" + FileUrl(profile_),
        "--headless",
        "--invisible",
        "--nologo",
        "--nodefault",
        "--norestore",
        "--nolockcheck",
        "--accept=pipe,name=" + pipeName + ";urp;StarOffice.ComponentContext",
    };
    std::vector<char*> argv;
    for (std::string& w : words) argv.push_back(w.data());
    argv.push_back(nullptr);

    SpawnSetup setup;
    // A group of its own, so one signal reaches the launcher and everything it
    // starts; signals this program ignores (SIGPIPE) are reset for the office.
    sigset_t none, defaults;
    sigemptyset(&none);
    sigemptyset(&defaults);
    sigaddset(&defaults, SIGPIPE);
    posix_spawnattr_setflags(&setup.attr, POSIX_SPAWN_SETPGROUP | POSIX_SPAWN_SETSIGMASK | POSIX_SPAWN_SETSIGDEF);
    posix_spawnattr_setpgroup(&setup.attr, 0);
    posix_spawnattr_setsigmask(&setup.attr, &none);
    posix_spawnattr_setsigdefault(&setup.attr, &defaults);
    const bool verbose = [] {
        const char* v = std::getenv("LKV_DEBUG");
        return v && std::strcmp(v, "1") == 0;
    }();
    posix_spawn_file_actions_addopen(&setup.actions, 0, "/dev/null", O_RDONLY, 0);
    if (!verbose) {
        posix_spawn_file_actions_addopen(&setup.actions, 1, "/dev/null", O_WRONLY, 0);
        posix_spawn_file_actions_addopen(&setup.actions, 2, "/dev/null", O_WRONLY, 0);
    }

    pid_t pid = -1;
    const int rc = posix_spawn(&pid, argv[0], &setup.actions, &setup.attr, argv.data(), environ);
    if (rc != 0) {
        error = "cannot run " + launcher.string() + ": " + std::strerror(rc);
        std::filesystem::remove_all(profile_, ec);
        profile_.clear();
        return false;
    }
    pid_ = pid;
    fired_ = false;
    stopping_ = false;
    watchdog_ = std::thread([this] { WatchdogLoop(); });
    return true;
}

bool OfficeProcess::Exited() const {
    if (pid_ <= 0) return true;
    siginfo_t info{};
    // WNOWAIT keeps the leader a zombie, so its id stays reserved for the group kill.
    if (waitid(P_PID, static_cast<id_t>(pid_), &info, WEXITED | WNOHANG | WNOWAIT) != 0) return errno == ECHILD;
    return info.si_pid == pid_;
}

bool OfficeProcess::WaitExit(std::chrono::milliseconds limit) const {
    const auto until = Clock::now() + limit;
    while (!Exited()) {
        if (Clock::now() >= until) return false;
        std::this_thread::sleep_for(std::chrono::milliseconds(20));
    }
    return true;
}

void OfficeProcess::Arm(Clock::time_point deadline) {
    std::lock_guard lock(mutex_);
    deadline_ = deadline;
    wake_.notify_all();
}

void OfficeProcess::Disarm() {
    std::lock_guard lock(mutex_);
    deadline_.reset();
    wake_.notify_all();
}

void OfficeProcess::KillGroup() {
    if (pid_ > 0) kill(-pid_, SIGKILL);
}

void OfficeProcess::WatchdogLoop() {
    std::unique_lock lock(mutex_);
    while (!stopping_) {
        if (!deadline_) {
            wake_.wait(lock);
            continue;
        }
        if (wake_.wait_until(lock, *deadline_) == std::cv_status::timeout && deadline_ &&
            Clock::now() >= *deadline_) {
            deadline_.reset();
            fired_ = true;
            KillGroup();
        }
    }
}

void OfficeProcess::Finish(std::chrono::milliseconds grace) {
    if (watchdog_.joinable()) {
        {
            std::lock_guard lock(mutex_);
            stopping_ = true;
            wake_.notify_all();
        }
        watchdog_.join();
    }
    if (pid_ > 0) {
        WaitExit(grace);
        KillGroup();
        int status = 0;
        while (waitpid(pid_, &status, 0) < 0 && errno == EINTR) {
        }
        // Members that outlived the leader were killed with the group above;
        // give them a moment to go before their profile is removed.
        for (int i = 0; i < 50 && kill(-pid_, 0) == 0; ++i)
            std::this_thread::sleep_for(std::chrono::milliseconds(20));
        pid_ = -1;
    }
    if (!profile_.empty()) {
        std::error_code ec;
        std::filesystem::remove_all(profile_, ec);
        profile_.clear();
    }
}

}  // namespace lkv
