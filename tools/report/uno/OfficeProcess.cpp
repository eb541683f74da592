// SPDX-License-Identifier: GPL-3.0-or-later
#include "OfficeProcess.h"

#include <fcntl.h>
#include <signal.h>
#include <sys/prctl.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cerrno>
#include <cstdlib>
#include <cstring>
#include <system_error>
#include <vector>

extern char** environ;

namespace lkv {

std::string FileUrl(const std::filesystem::path& path) {
    static constexpr char kHex[] = "0123456789ABCDEF";
    std::string url = "file://";
    for (unsigned char c : path.string()) {
        const bool keep = (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z') || (c >= '0' && c <= '9') || c == '-' ||
                          c == '_' || c == '.' || c == '~' || c == '/';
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

constexpr char kProfilePrefix[] = "lkv-office-";

// The owner's pid from a profile folder's name, or 0 when it is not one of ours.
pid_t ProfileOwner(const std::string& name) {
    const std::string prefix = kProfilePrefix;
    if (name.compare(0, prefix.size(), prefix) != 0) return 0;
    const std::size_t digits = name.find_first_not_of("0123456789", prefix.size());
    if (digits == prefix.size() || digits == std::string::npos || name[digits] != '-' || digits - prefix.size() > 9)
        return 0;
    return static_cast<pid_t>(std::stol(name.substr(prefix.size(), digits - prefix.size())));
}

bool ProcessAlive(pid_t pid) { return pid == getpid() || kill(pid, 0) == 0 || errno == EPERM; }

void Reap(pid_t pid) {
    int status = 0;
    while (waitpid(pid, &status, 0) < 0 && errno == EINTR) {}
}

// The office's side of the fork: only async-signal-safe calls until exec.
[[noreturn]] void ExecOffice(char* const* argv, char* const* envp, bool verbose, int reportFd) {
    setpgid(0, 0);
    sigset_t none;
    sigemptyset(&none);
    sigprocmask(SIG_SETMASK, &none, nullptr);
    // Ignored dispositions survive exec: the office gets the defaults back.
    struct sigaction standard {};
    standard.sa_handler = SIG_DFL;
    for (int sig : {SIGPIPE, SIGINT, SIGTERM, SIGHUP, SIGQUIT}) sigaction(sig, &standard, nullptr);
    const int null = open("/dev/null", O_RDWR);
    if (null >= 0) {
        dup2(null, 0);
        if (!verbose) {
            dup2(null, 1);
            dup2(null, 2);
        }
        if (null > 2) close(null);
    }
    execve(argv[0], argv, envp);
    const int why = errno;
    [[maybe_unused]] const ssize_t written = write(reportFd, &why, sizeof why);
    _exit(127);
}

// The guard's side of the fork, never exec'd: waits on the pipe and ends the
// office's group when the pipe closes without the word to stand down.
[[noreturn]] void GuardOffice(int pipeFd, pid_t group) {
    setpgid(0, 0);  // out of reach of signals to this program's group
    prctl(PR_SET_NAME, "lkv-office-guard", 0, 0, 0);
    struct sigaction action {};
    action.sa_handler = SIG_DFL;
    for (int sig = 1; sig < NSIG; ++sig)
        if (sig != SIGKILL && sig != SIGSTOP) sigaction(sig, &action, nullptr);
    action.sa_handler = SIG_IGN;
    for (int sig : {SIGPIPE, SIGINT, SIGTERM, SIGHUP, SIGQUIT}) sigaction(sig, &action, nullptr);
    sigset_t none;
    sigemptyset(&none);
    sigprocmask(SIG_SETMASK, &none, nullptr);
    if (pipeFd > 0) close_range(0, static_cast<unsigned>(pipeFd) - 1, 0);
    close_range(static_cast<unsigned>(pipeFd) + 1, ~0U, 0);
    char word = 0;
    ssize_t got;
    while ((got = read(pipeFd, &word, 1)) < 0 && errno == EINTR) {}
    if (got != 1) kill(-group, SIGKILL);
    _exit(0);
}

}  // namespace

void RemoveStaleProfiles(const std::filesystem::path& parent) {
    std::error_code ec;
    for (std::filesystem::directory_iterator it(parent, ec), end; !ec && it != end; it.increment(ec)) {
        const pid_t owner = ProfileOwner(it->path().filename().string());
        if (owner <= 0 || ProcessAlive(owner)) continue;
        struct stat info {};
        if (lstat(it->path().c_str(), &info) != 0 || !S_ISDIR(info.st_mode) || info.st_uid != geteuid()) continue;
        std::error_code ignored;
        std::filesystem::remove_all(it->path(), ignored);
    }
}

bool OfficeProcess::Launch(const std::filesystem::path& launcher, const std::filesystem::path& profileParent,
                           const std::string& pipeName, std::string& error, std::stop_token stop) {
    std::error_code ec;
    const std::filesystem::path parent =
        profileParent.empty() ? std::filesystem::temp_directory_path(ec) : profileParent;
    if (!ec) RemoveStaleProfiles(parent);
    std::string pattern = (parent / (kProfilePrefix + std::to_string(getpid()) + "-XXXXXX")).string();
    if (ec || !mkdtemp(pattern.data())) {
        error = "cannot make a profile folder under " + parent.string();
        return false;
    }
    profile_ = pattern;
    auto fail = [&](std::string why) {
        error = std::move(why);
        std::filesystem::remove_all(profile_, ec);
        profile_.clear();
        return false;
    };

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
    // The office's temporary files go inside its profile, and with it.
    const std::filesystem::path scratch = profile_ / "tmp";
    std::filesystem::create_directory(scratch, ec);
    std::vector<std::string> environment;
    for (char** entry = environ; *entry; ++entry)
        if (std::strncmp(*entry, "TMPDIR=", 7) != 0) environment.emplace_back(*entry);
    environment.push_back("TMPDIR=" + scratch.string());
    std::vector<char*> envp;
    for (std::string& e : environment) envp.push_back(e.data());
    envp.push_back(nullptr);
    const bool verbose = [] {
        const char* v = std::getenv("LKV_DEBUG");
        return v && std::strcmp(v, "1") == 0;
    }();

    // The child reports a failed exec through this pipe; a successful exec closes it.
    int execReport[2];
    if (pipe2(execReport, O_CLOEXEC) != 0) return fail(std::string("cannot make a pipe: ") + std::strerror(errno));
    const pid_t pid = fork();
    if (pid < 0) {
        const int why = errno;
        close(execReport[0]);
        close(execReport[1]);
        return fail("cannot run " + launcher.string() + ": " + std::strerror(why));
    }
    if (pid == 0) ExecOffice(argv.data(), envp.data(), verbose, execReport[1]);
    close(execReport[1]);
    setpgid(pid, pid);  // also here, so the group exists whichever side runs first
    pid_ = pid;
    std::string guardError;
    const bool guarded = StartGuard(guardError);

    int execError = 0;
    ssize_t got;
    while ((got = read(execReport[0], &execError, sizeof execError)) < 0 && errno == EINTR) {}
    close(execReport[0]);
    if (got > 0 || !guarded) {
        KillGroup();
        StandDownGuard();
        Reap(pid_);
        pid_ = -1;
        return fail(guarded ? "cannot run " + launcher.string() + ": " + std::strerror(execError) : guardError);
    }
    fired_ = false;
    stopped_ = false;
    stopping_ = false;
    watchdog_ = std::thread([this] { WatchdogLoop(); });
    onStop_.emplace(std::move(stop), EndOnStop{this});
    return true;
}

bool OfficeProcess::StartGuard(std::string& error) {
    // Only this process holds the write end (close-on-exec keeps it out of the
    // office); when this process ends for any reason, the guard reads the end of file.
    int fds[2];
    if (pipe2(fds, O_CLOEXEC) != 0) {
        error = std::string("cannot make a pipe: ") + std::strerror(errno);
        return false;
    }
    const pid_t guard = fork();
    if (guard < 0) {
        error = std::string("cannot start the office's guard: ") + std::strerror(errno);
        close(fds[0]);
        close(fds[1]);
        return false;
    }
    if (guard == 0) GuardOffice(fds[0], pid_);
    close(fds[0]);
    guard_ = guard;
    guardPipe_ = fds[1];
    return true;
}

void OfficeProcess::StandDownGuard() {
    if (guardPipe_ >= 0) {
        const char word = 1;
        [[maybe_unused]] const ssize_t written = write(guardPipe_, &word, 1);
        close(guardPipe_);
        guardPipe_ = -1;
    }
    if (guard_ > 0) {
        Reap(guard_);
        guard_ = -1;
    }
}

void OfficeProcess::EndOnStop::operator()() const noexcept {
    office->stopped_ = true;
    office->KillGroup();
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
        if (wake_.wait_until(lock, *deadline_) == std::cv_status::timeout && deadline_ && Clock::now() >= *deadline_) {
            deadline_.reset();
            fired_ = true;
            KillGroup();
        }
    }
}

void OfficeProcess::Finish(std::chrono::milliseconds grace) {
    // Waits for a stop request being handled on another thread, and ignores later ones.
    onStop_.reset();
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
        // The group is killed: the guard has nothing left to do, even should
        // this process end before the leader is reaped.
        StandDownGuard();
        Reap(pid_);
        // Members that outlived the leader were killed with the group above;
        // give them a moment to go before their profile is removed.
        for (int i = 0; i < 50 && kill(-pid_, 0) == 0; ++i) std::this_thread::sleep_for(std::chrono::milliseconds(20));
        pid_ = -1;
    }
    StandDownGuard();
    if (!profile_.empty()) {
        std::error_code ec;
        std::filesystem::remove_all(profile_, ec);
        profile_.clear();
    }
}

}  // namespace lkv
