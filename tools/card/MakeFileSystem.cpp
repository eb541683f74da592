// SPDX-License-Identifier: GPL-3.0-or-later
#include "tools/card/MakeFileSystem.h"

#include "platform/messages/DebugChannel.h"

#include <fcntl.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>

// Builds the command line for a FAT32 or exFAT formatter, runs it as a child process and reports
// whether it succeeded. MakeFileSystem prepares arguments and environment, spawns the child with
// its output on a pipe, forwards that output line by line and then collects the exit status. The
// calling thread blocks until the child has ended.
extern char** environ;

namespace lkv {
namespace {

constexpr const char* kMkfsVfat = "/usr/sbin/mkfs.vfat";
constexpr const char* kMkfsExfat = "/usr/sbin/mkfs.exfat";

// Dropping every LC_ entry also drops an inherited LC_ALL, so the one added at the end is the only
// one. LANGUAGE= needs its own test because "LANG=" does not match it.
std::vector<std::string> CLocaleEnvironment() {
    std::vector<std::string> env;
    for (char** e = environ; e && *e; ++e) {
        const std::string_view entry(*e);
        if (entry.starts_with("LC_") || entry.starts_with("LANG=") || entry.starts_with("LANGUAGE=")) continue;
        env.emplace_back(entry);
    }
    env.emplace_back("LC_ALL=C");
    return env;
}

// The pointers lead into the strings themselves, so the vector passed in must outlive the result
// and stay unchanged. The closing null ends the list for posix_spawn.
std::vector<char*> Pointers(std::vector<std::string>& strings) {
    std::vector<char*> out;
    for (std::string& s : strings) out.push_back(s.data());
    out.push_back(nullptr);
    return out;
}

void ForwardLines(int fd, const std::string& tool) {
    std::string pending;
    char buffer[512];
    for (;;) {
        const ssize_t got = ::read(fd, buffer, sizeof buffer);
        if (got < 0 && errno == EINTR) continue;
        if (got <= 0) break;
        pending.append(buffer, std::size_t(got));
        // A read can end in the middle of a line. With "ab\ncd" pending, "ab" is forwarded and
        // "cd" waits for the next read.
        for (std::size_t nl; (nl = pending.find('\n')) != std::string::npos; pending.erase(0, nl + 1))
            DebugLine(tool + ": " + pending.substr(0, nl));
    }
    if (!pending.empty()) DebugLine(tool + ": " + pending);
}

}  // namespace

std::vector<std::string> MkfsArguments(const std::filesystem::path& target, CardFileSystem kind, bool wholeDisk) {
    // The first element is both the program's path and its argv[0]. wholeDisk changes nothing for
    // exFAT.
    if (kind == CardFileSystem::ExFat) return {kMkfsExfat, target.string()};
    std::vector<std::string> args = {kMkfsVfat, "-F", "32"};
    if (wholeDisk) args.emplace_back("-I");
    args.push_back(target.string());
    return args;
}

bool MakeFileSystem(const std::filesystem::path& target, CardFileSystem kind, bool wholeDisk) {
    std::vector<std::string> args = MkfsArguments(target, kind, wholeDisk);
    std::vector<std::string> env = CLocaleEnvironment();
    std::vector<char*> argv = Pointers(args);
    std::vector<char*> envp = Pointers(env);

    int pipeFds[2];
    // Close-on-exec shuts the child's original pipe ends, while the copies made by dup2 on 1 and 2
    // stay open across the exec.
    if (::pipe2(pipeFds, O_CLOEXEC) != 0) return false;
    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    posix_spawn_file_actions_addopen(&actions, 0, "/dev/null", O_RDONLY, 0);
    posix_spawn_file_actions_adddup2(&actions, pipeFds[1], 1);
    posix_spawn_file_actions_adddup2(&actions, pipeFds[1], 2);
    pid_t pid = -1;
    const int spawned = ::posix_spawn(&pid, argv[0], &actions, nullptr, argv.data(), envp.data());
    posix_spawn_file_actions_destroy(&actions);
    ::close(pipeFds[1]);
    // Our write end is closed by now; if it stayed open, ForwardLines would never see the end of
    // the output. posix_spawn returns its error number, hence strerror(spawned) and not errno.
    if (spawned != 0) {
        ::close(pipeFds[0]);
        DebugLine(std::string("cannot start ") + argv[0] + ": " + std::strerror(spawned));
        return false;
    }
    const std::string tool = std::filesystem::path(args[0]).filename().string();
    // Drain the pipe before waiting: a child blocked on a full pipe would never exit, and waitpid
    // would never return.
    ForwardLines(pipeFds[0], tool);
    ::close(pipeFds[0]);
    int status = 0;
    while (::waitpid(pid, &status, 0) < 0) {
        if (errno != EINTR) return false;
    }
    const bool ok = WIFEXITED(status) && WEXITSTATUS(status) == 0;
    // This is the raw wait status, not the exit code: exit code 1 shows as 256.
    if (!ok) DebugLine(tool + " failed on " + target.string() + " (status " + std::to_string(status) + ")");
    return ok;
}

}  // namespace lkv
