/*
 * Runs one Xvfb child process on a display number that looks free. Start first ends any server the
 * object still holds, then tries numbers one after another until a socket shows up for the child's
 * number; only then does it set pid_ and display_. Stop, which the destructor also runs, ends and
 * reaps the child and resets both fields.
 */
#include "tests/player/XvfbServer.h"

#include <signal.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <filesystem>
#include <thread>
#include <vector>

extern char** environ;

namespace lkv::test {

XvfbServer::~XvfbServer() {
    Stop();
}

bool XvfbServer::Start(int width, int height) {
    Stop();
    // The pid spreads test processes that run side by side over different first numbers: pid 1234
    // gives 90 + 34, so the search begins at :124.
    for (int number = 90 + int(getpid() % 50); number < 400; ++number) {
        const std::string socket = "/tmp/.X11-unix/X" + std::to_string(number);
        const std::string lock = "/tmp/.X" + std::to_string(number) + "-lock";
        if (std::filesystem::exists(socket) || std::filesystem::exists(lock)) continue;
        const std::string display = ":" + std::to_string(number);
        const std::string screen = std::to_string(width) + "x" + std::to_string(height) + "x24";
        std::vector<std::string> argv = {"Xvfb", display, "-screen", "0", screen, "-nolisten", "tcp", "-noreset"};
        std::vector<char*> args;
        for (std::string& a : argv) args.push_back(a.data());
        args.push_back(nullptr);
        posix_spawn_file_actions_t actions;
        posix_spawn_file_actions_init(&actions);
        posix_spawn_file_actions_addopen(&actions, 2, "/dev/null", 0x1 /*O_WRONLY*/, 0);
        pid_t pid = -1;
        const int rc = posix_spawnp(&pid, "Xvfb", &actions, nullptr, args.data(), environ);
        posix_spawn_file_actions_destroy(&actions);
        if (rc != 0) return false;
        bool reaped = false;
        // 200 polls 25 ms apart give the server about 5 seconds to create its socket before the
        // next number is tried.
        for (int i = 0; i < 200 && !reaped; ++i) {
            if (std::filesystem::exists(socket)) {
                pid_ = pid;
                display_ = display;
                return true;
            }
            int status = 0;
            reaped = waitpid(pid, &status, WNOHANG) == pid;  // lost the race for this number
            if (!reaped) std::this_thread::sleep_for(std::chrono::milliseconds(25));
        }
        // A reaped id may already belong to another process.
        if (!reaped) {
            kill(pid, SIGTERM);
            waitpid(pid, nullptr, 0);
        }
    }
    return false;
}

void XvfbServer::Stop() {
    // A pid_ of -1 means no server is held, so a repeated Stop does nothing.
    if (pid_ <= 0) return;
    kill(pid_, SIGTERM);
    waitpid(pid_, nullptr, 0);
    pid_ = -1;
    display_.clear();
}

}  // namespace lkv::test
