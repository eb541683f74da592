// SPDX-License-Identifier: GPL-3.0-or-later
#include "tests/support/Process.h"

#include <fcntl.h>
#include <poll.h>
#include <signal.h>
#include <spawn.h>
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>
#include <thread>

extern char** environ;

namespace lkv::test {

namespace {

struct Spawned {
    pid_t pid = -1;
    int outputFd = -1;  // read ends of the capture pipes, or -1
    int errorsFd = -1;
};

void CloseFd(int& fd) {
    if (fd >= 0) ::close(fd);
    fd = -1;
}

std::vector<std::string> MergedEnvironment(const std::vector<std::string>& overrides) {
    std::vector<std::string> merged;
    auto nameOf = [](const std::string& entry) { return entry.substr(0, entry.find('=')); };
    for (char** e = environ; e && *e; ++e) {
        const std::string entry(*e);
        bool replaced = false;
        for (const std::string& o : overrides) replaced = replaced || nameOf(o) == nameOf(entry);
        if (!replaced) merged.push_back(entry);
    }
    merged.insert(merged.end(), overrides.begin(), overrides.end());
    return merged;
}

std::vector<char*> Pointers(std::vector<std::string>& strings) {
    std::vector<char*> pointers;
    for (std::string& s : strings) pointers.push_back(s.data());
    pointers.push_back(nullptr);
    return pointers;
}

// Points the child's descriptor target at /dev/null, a file or the write end
// of a new pipe whose read end is returned in readEnd.
bool Redirect(posix_spawn_file_actions_t& actions, int target, Stream stream, const std::filesystem::path& file,
              int& readEnd, int& writeEnd) {
    if (!file.empty())
        return posix_spawn_file_actions_addopen(&actions, target, file.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644) ==
               0;
    switch (stream) {
        case Stream::Inherit: return true;
        case Stream::Discard: return posix_spawn_file_actions_addopen(&actions, target, "/dev/null", O_WRONLY, 0) == 0;
        case Stream::Capture: {
            int ends[2];
            if (pipe2(ends, O_CLOEXEC) != 0) return false;
            readEnd = ends[0];
            writeEnd = ends[1];
            // dup2 clears close-on-exec on the copy; the originals close at exec.
            return posix_spawn_file_actions_adddup2(&actions, writeEnd, target) == 0;
        }
    }
    return false;
}

bool Spawn(const std::vector<std::string>& argv, const ProcessOptions& options, Spawned& spawned) {
    if (argv.empty()) return false;
    posix_spawn_file_actions_t actions;
    posix_spawnattr_t attributes;
    posix_spawn_file_actions_init(&actions);
    posix_spawnattr_init(&attributes);
    int outputWrite = -1, errorsWrite = -1;
    bool ready = posix_spawn_file_actions_addopen(&actions, 0, "/dev/null", O_RDONLY, 0) == 0 &&
                 Redirect(actions, 1, options.output, options.outputFile, spawned.outputFd, outputWrite) &&
                 Redirect(actions, 2, options.errors, options.errorsFile, spawned.errorsFd, errorsWrite) &&
                 posix_spawn_file_actions_addclosefrom_np(&actions, 3) == 0;

    // The program starts with no signal blocked and the common ones at their
    // defaults, whatever this process (a test runner, a sanitizer) set up.
    sigset_t none, defaults;
    sigemptyset(&none);
    sigemptyset(&defaults);
    for (int s : {SIGPIPE, SIGINT, SIGTERM, SIGCHLD, SIGHUP, SIGQUIT}) sigaddset(&defaults, s);
    short flags = POSIX_SPAWN_SETSIGMASK | POSIX_SPAWN_SETSIGDEF;
    if (options.ownGroup) {
        flags |= POSIX_SPAWN_SETPGROUP;
        posix_spawnattr_setpgroup(&attributes, 0);
    }
    posix_spawnattr_setsigmask(&attributes, &none);
    posix_spawnattr_setsigdefault(&attributes, &defaults);
    posix_spawnattr_setflags(&attributes, flags);

    std::vector<std::string> args(argv);
    std::vector<std::string> environment = MergedEnvironment(options.environment);
    std::vector<char*> argPointers = Pointers(args);
    std::vector<char*> envPointers = Pointers(environment);
    if (ready)
        ready = posix_spawnp(&spawned.pid, args[0].c_str(), &actions, &attributes, argPointers.data(),
                             envPointers.data()) == 0;
    posix_spawnattr_destroy(&attributes);
    posix_spawn_file_actions_destroy(&actions);
    CloseFd(outputWrite);
    CloseFd(errorsWrite);
    if (!ready) {
        spawned.pid = -1;
        CloseFd(spawned.outputFd);
        CloseFd(spawned.errorsFd);
    }
    return ready;
}

void Record(ProcessResult& result, int status, const rusage& usage) {
    result.exitCode = WIFEXITED(status) ? WEXITSTATUS(status) : -1;
    result.signal = WIFSIGNALED(status) ? WTERMSIG(status) : 0;
    result.cpuSeconds = double(usage.ru_utime.tv_sec) + double(usage.ru_utime.tv_usec) / 1e6 +
                        double(usage.ru_stime.tv_sec) + double(usage.ru_stime.tv_usec) / 1e6;
    result.peakRssMiB = double(usage.ru_maxrss) / 1024.0;
    result.voluntarySwitches = usage.ru_nvcsw;
    result.involuntarySwitches = usage.ru_nivcsw;
}

// Blocks until pid ends; false when it was not ours to wait for.
bool Reap(pid_t pid, int& status, rusage& usage, int flags = 0) {
    for (;;) {
        const pid_t got = wait4(pid, &status, flags, &usage);
        if (got == pid) return true;
        if (got == 0 || errno != EINTR) return false;
    }
}

// Appends what fd has to text; false at the end of the output.
bool Drain(int fd, std::string& text) {
    char buffer[65536];
    for (;;) {
        const ssize_t n = ::read(fd, buffer, sizeof buffer);
        if (n > 0) {
            text.append(buffer, std::size_t(n));
            return true;
        }
        if (n < 0 && errno == EINTR) continue;
        return false;
    }
}

}  // namespace

ProcessResult RunProcess(const std::vector<std::string>& argv, const ProcessOptions& options) {
    ProcessResult result;
    Spawned spawned;
    if (!Spawn(argv, options, spawned)) return result;
    result.started = true;
    // Both pipes are read together, so a program that fills one while we wait
    // on the other cannot stall.
    while (spawned.outputFd >= 0 || spawned.errorsFd >= 0) {
        pollfd fds[2] = {{spawned.outputFd, POLLIN, 0}, {spawned.errorsFd, POLLIN, 0}};
        if (::poll(fds, 2, -1) < 0) {
            if (errno == EINTR) continue;
            break;
        }
        if (fds[0].revents && !Drain(spawned.outputFd, result.output)) CloseFd(spawned.outputFd);
        if (fds[1].revents && !Drain(spawned.errorsFd, result.errors)) CloseFd(spawned.errorsFd);
    }
    CloseFd(spawned.outputFd);
    CloseFd(spawned.errorsFd);
    int status = 0;
    rusage usage{};
    if (Reap(spawned.pid, status, usage)) Record(result, status, usage);
    return result;
}

ChildProcess::~ChildProcess() { Stop(); }

bool ChildProcess::Start(const std::vector<std::string>& argv, const ProcessOptions& options) {
    Stop();
    if (options.errors == Stream::Capture) return false;
    result_ = {};
    pending_.clear();
    Spawned spawned;
    if (!Spawn(argv, options, spawned)) return false;
    pid_ = spawned.pid;
    outputFd_ = spawned.outputFd;
    ownGroup_ = options.ownGroup;
    result_.started = true;
    return true;
}

void ChildProcess::Reaped(int status, const rusage& usage) {
    Record(result_, status, usage);
    pid_ = -1;
}

bool ChildProcess::Running() {
    if (pid_ <= 0) return false;
    int status = 0;
    rusage usage{};
    if (Reap(pid_, status, usage, WNOHANG)) Reaped(status, usage);
    return pid_ > 0;
}

std::optional<std::string> ChildProcess::ReadLine(std::chrono::milliseconds timeout) {
    const auto deadline = std::chrono::steady_clock::now() + timeout;
    for (;;) {
        const std::size_t newline = pending_.find('\n');
        if (newline != std::string::npos) {
            std::string line = pending_.substr(0, newline);
            pending_.erase(0, newline + 1);
            return line;
        }
        if (outputFd_ < 0) return std::nullopt;
        const auto left =
            std::chrono::duration_cast<std::chrono::milliseconds>(deadline - std::chrono::steady_clock::now());
        if (left.count() <= 0) return std::nullopt;
        pollfd fd{outputFd_, POLLIN, 0};
        const int ready = ::poll(&fd, 1, int(left.count()));
        if (ready < 0 && errno != EINTR) return std::nullopt;
        if (ready > 0 && !Drain(outputFd_, pending_)) CloseFd(outputFd_);
    }
}

void ChildProcess::Signal(int signal) {
    // An unreaped child keeps its id (and its group's) even after it ended.
    if (pid_ > 0) ::kill(ownGroup_ ? -pid_ : pid_, signal);
}

ProcessResult ChildProcess::Wait() {
    if (pid_ > 0) {
        int status = 0;
        rusage usage{};
        if (Reap(pid_, status, usage))
            Reaped(status, usage);
        else
            pid_ = -1;  // someone else reaped it: never signal that id again
    }
    CloseFd(outputFd_);
    return result_;
}

ProcessResult ChildProcess::Stop(std::chrono::milliseconds grace) {
    if (pid_ > 0) {
        Signal(SIGTERM);
        const auto deadline = std::chrono::steady_clock::now() + grace;
        // Looks without reaping, so that the group can still be signalled.
        auto ended = [this] {
            siginfo_t info{};
            if (waitid(P_PID, id_t(pid_), &info, WEXITED | WNOHANG | WNOWAIT) == 0) return info.si_pid == pid_;
            if (errno == EINTR) return false;
            pid_ = -1;  // someone else reaped it: never signal that id again
            return true;
        };
        while (!ended() && std::chrono::steady_clock::now() < deadline)
            std::this_thread::sleep_for(std::chrono::milliseconds(10));
        // Whatever is left: the program if it ignored SIGTERM, or what it
        // started in its group.
        Signal(SIGKILL);
    }
    return Wait();
}

}  // namespace lkv::test
