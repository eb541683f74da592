// SPDX-License-Identifier: GPL-3.0-or-later
// The office's process handling with stand-in launchers: its group, the
// watchdog and the clean-up, without an office installed.

#include "tools/report/uno/OfficeProcess.h"

#include <gtest/gtest.h>

#include <fcntl.h>
#include <poll.h>
#include <signal.h>
#include <spawn.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <fstream>
#include <sstream>
#include <stop_token>
#include <thread>

#include "ProcFile.h"
#include "tests/support/TempDir.h"
#include "tests/support/Wait.h"

// Starts small shell scripts in place of an office and checks that their whole process group ends
// and their profile folder goes. OfficeProcess is used either directly in the test or through
// Caller, which runs it in a separate program that can be killed. The usual course is to note the
// group while the office runs, end it, and then poll /proc until no live member is left. The
// scripts sleep for 300 seconds, far beyond the waiting limits, so an early end has to come from
// the code under test. The environment declared here is passed on to spawned programs.
extern char** environ;

namespace lkv {
namespace {

using namespace std::chrono_literals;

// Counts the running processes of a group by reading the stat file of each process in /proc.
int LiveMembers(int group) {
    int live = 0;
    for (const auto& entry : std::filesystem::directory_iterator("/proc")) {
        // Process folders have purely numeric names; other entries are passed over.
        if (entry.path().filename().string().find_first_not_of("0123456789") != std::string::npos) continue;
        const std::string stat = test::ReadProcFile(entry.path() / "stat");
        // The command name stands in parentheses and may itself contain spaces or a closing one,
        // so the last one is searched for. From "42 (a) b) S 1 40" this leaves "S 1 40": state S,
        // parent 1, group 40.
        const std::size_t end = stat.rfind(')');
        if (end == std::string::npos) continue;
        std::istringstream fields(stat.substr(end + 2));
        char state = 0;
        int parent = 0, pgrp = 0;
        fields >> state >> parent >> pgrp;
        // A zombie keeps its group number until it is reaped but no longer runs, so it must not
        // count as alive.
        if (pgrp == group && state != 'Z' && state != 'X') ++live;
    }
    return live;
}

// Signals take effect after kill() has returned, so the group is polled rather than checked once.
bool GoneWithin(int group, std::chrono::milliseconds limit) {
    return lkv::test::WaitUntil([group] { return LiveMembers(group) == 0; }, limit, 20ms);
}

bool LiveMembersReach(int group, int count, std::chrono::milliseconds limit) {
    return lkv::test::WaitUntil([group, count] { return LiveMembers(group) >= count; }, limit, 20ms);
}

// The test caller program in a process of its own, with pipes on its
// standard input and output.
class Caller {
  public:
    Caller(const std::filesystem::path& launcher, const std::filesystem::path& profiles, bool ownGroup) {
        int in[2], out[2];
        // Close-on-exec keeps the test's own pipe ends out of the child. If the child inherited
        // the write end of its standard input, closing it here would never bring end of file. The
        // copies made by dup2 as descriptors 0 and 1 do stay open.
        if (pipe2(in, O_CLOEXEC) != 0 || pipe2(out, O_CLOEXEC) != 0) return;
        posix_spawn_file_actions_t actions;
        posix_spawn_file_actions_init(&actions);
        posix_spawn_file_actions_adddup2(&actions, in[0], 0);
        posix_spawn_file_actions_adddup2(&actions, out[1], 1);
        posix_spawnattr_t attr;
        posix_spawnattr_init(&attr);
        // Group 0 makes the child the leader of a new group with its own pid as number. A signal
        // to that group then spares the test.
        if (ownGroup) {
            posix_spawnattr_setflags(&attr, POSIX_SPAWN_SETPGROUP);
            posix_spawnattr_setpgroup(&attr, 0);
        }
        std::string program = LKV_TEST_OFFICE_CALLER, first = launcher.string(), second = profiles.string();
        char* argv[] = {program.data(), first.data(), second.data(), nullptr};
        // posix_spawn returns an error number directly. A pid_ of -1 means that there is no child
        // to kill or reap.
        if (posix_spawn(&pid_, argv[0], &actions, &attr, argv, environ) != 0) pid_ = -1;
        posix_spawn_file_actions_destroy(&actions);
        posix_spawnattr_destroy(&attr);
        // The child has its own copies of these ends. If the test kept the write end of the
        // output, reading would never report end of file after the child's death.
        close(in[0]);
        close(out[1]);
        input_ = in[1];
        output_ = out[0];
        if (pid_ > 0) ReadAnnouncement();
    }
    // Ends a caller that was not waited for, for instance when an assertion left the test early.
    // After Wait() pid_ is -1, so a number that may since have been reused is not signalled.
    ~Caller() {
        if (pid_ > 0) {
            kill(pid_, SIGKILL);
            Wait();
        }
        if (input_ >= 0) close(input_);
        if (output_ >= 0) close(output_);
    }
    // A copy would kill the same process and close the same descriptors a second time.
    Caller(const Caller&) = delete;
    Caller& operator=(const Caller&) = delete;

    int Pid() const { return pid_; }
    int Group() const { return group_; }
    const std::filesystem::path& Profile() const { return profile_; }
    // The caller program reads its standard input to the end and then finishes its office, so this
    // is the orderly way to stop it.
    void CloseInput() {
        close(input_);
        input_ = -1;
    }
    int Wait() {
        int status = 0;
        // A signal can interrupt waitpid, which is then simply called again.
        while (waitpid(pid_, &status, 0) < 0 && errno == EINTR) {}
        pid_ = -1;
        return status;
    }

  private:
    // "GROUP PROFILE\n", once the office runs.
    void ReadAnnouncement() {
        std::string line;
        const auto until = std::chrono::steady_clock::now() + 60s;
        while (line.find('\n') == std::string::npos && std::chrono::steady_clock::now() < until) {
            pollfd wait{output_, POLLIN, 0};
            // Waiting at most a second at a time lets the loop check its 60 second limit even when
            // nothing arrives.
            if (poll(&wait, 1, 1000) <= 0) continue;
            char chunk[256];
            const ssize_t got = read(output_, chunk, sizeof chunk);
            // End of file without a full line means the caller has closed its output, as it does
            // on exit after a failed launch. group_ then stays 0, which the test takes as no
            // office started.
            if (got <= 0) break;
            line.append(chunk, static_cast<std::size_t>(got));
        }
        std::istringstream words(line);
        std::string profile;
        words >> group_ >> profile;
        profile_ = profile;
    }

    pid_t pid_ = -1;
    int input_ = -1, output_ = -1;
    int group_ = 0;
    std::filesystem::path profile_;
};

class OfficeProcessTest : public ::testing::Test {
  protected:
    // A launcher script; the office's arguments are ignored.
    std::filesystem::path Launcher(const std::string& body) {
        // The script has a fixed name, so a second call within a test overwrites the first script.
        const std::filesystem::path script = folder_ / "launcher";
        std::ofstream(script) << "#!/bin/sh\n" << body << "\n";
        // The file is started as a program, which needs the execute permission.
        chmod(script.c_str(), 0755);
        return script;
    }
    std::filesystem::path Profiles() {
        std::filesystem::create_directories(folder_ / "profiles");
        return folder_ / "profiles";
    }

    lkv::test::TempDir dir_;
    // Refers into dir_, which must therefore be declared before it.
    const std::filesystem::path& folder_ = dir_.path();
};

TEST_F(OfficeProcessTest, WatchdogEndsTheWholeGroupAtTheDeadline) {
    OfficeProcess office;
    std::string error;
    // The launcher starts a helper of its own, as the office does.
    ASSERT_TRUE(office.Launch(Launcher("sleep 300 &\nexec sleep 300"), Profiles(), "pipe", error)) << error;
    const int group = office.Group();
    ASSERT_GT(group, 0);
    EXPECT_NE(group, getpgrp()) << "the office runs in a group of its own";
    ASSERT_FALSE(std::filesystem::is_empty(Profiles())) << "a private profile folder exists";
    // exec turns the shell itself into the second sleep, so the group has exactly two members and
    // not three.
    EXPECT_TRUE(lkv::test::WaitUntil([group] { return LiveMembers(group) == 2; }, 20s)) << LiveMembers(group);

    office.Arm(OfficeProcess::Clock::now() + 300ms);
    EXPECT_TRUE(office.WaitExit(20s));
    EXPECT_TRUE(office.WatchdogFired());
    EXPECT_TRUE(GoneWithin(group, 20s));
    office.Finish(0ms);
    EXPECT_TRUE(std::filesystem::is_empty(Profiles())) << "the profile is removed";
}

TEST_F(OfficeProcessTest, DisarmedWatchdogLeavesTheOfficeRunning) {
    OfficeProcess office;
    std::string error;
    ASSERT_TRUE(office.Launch(Launcher("exec sleep 300"), Profiles(), "pipe", error)) << error;
    // This deadline falls well within the 500 ms watched below, so a watchdog still armed would
    // fire during them.
    office.Arm(OfficeProcess::Clock::now() + 200ms);
    office.Disarm();
    // Past the disarmed deadline, and then some.
    EXPECT_TRUE(lkv::test::StaysTrueFor([&] { return !office.WatchdogFired() && !office.Exited(); }, 500ms));
    const int group = office.Group();
    office.Finish(0ms);
    EXPECT_TRUE(GoneWithin(group, 20s));
}

TEST_F(OfficeProcessTest, FinishEndsWhatOutlivesTheLauncher) {
    OfficeProcess office;
    std::string error;
    // The launcher exits at once and leaves its helper running. WaitExit therefore succeeds while
    // the group still has a live member, which Finish has to end.
    ASSERT_TRUE(office.Launch(Launcher("sleep 300 &\nexit 0"), Profiles(), "pipe", error)) << error;
    const int group = office.Group();
    EXPECT_TRUE(office.WaitExit(20s));
    office.Finish(1s);
    EXPECT_TRUE(GoneWithin(group, 20s));
    EXPECT_FALSE(office.Started());
}

TEST_F(OfficeProcessTest, MissingLauncherFailsAndLeavesNoProfile) {
    OfficeProcess office;
    std::string error;
    EXPECT_FALSE(office.Launch(folder_ / "no-soffice", Profiles(), "pipe", error));
    EXPECT_FALSE(error.empty());
    EXPECT_TRUE(std::filesystem::is_empty(Profiles()));
    // The launcher is usable this time, but the folder meant to hold the profile does not exist.
    EXPECT_FALSE(office.Launch(Launcher("exit 0"), folder_ / "no-such-folder", "pipe", error));
}

// However the program that started the office ends, the office's whole group
// goes with it; a kill leaves only the profile, for the next launch to sweep.
TEST_F(OfficeProcessTest, OfficeEndsWithItsCallerHoweverTheCallerEnds) {
    const struct {
        const char* name;
        int signal;       // 0: the caller finishes the office itself
        bool wholeGroup;  // the signal goes to the caller's process group
    } cases[] = {
        {"killed", SIGKILL, false},
        {"terminated", SIGTERM, false},
        {"group killed", SIGKILL, true},
        {"finished", 0, false},
    };
    const std::filesystem::path launcher = Launcher("sleep 300 &\nexec sleep 300");
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        // A new group is asked for only where the signal goes to the whole group, since the test
        // itself would otherwise be hit.
        Caller caller(launcher, Profiles(), c.wholeGroup);
        ASSERT_GT(caller.Pid(), 0);
        const int group = caller.Group();
        ASSERT_GT(group, 0) << "the caller did not start its office";
        ASSERT_TRUE(std::filesystem::is_directory(caller.Profile()));
        // Both sleeps must be running before the caller is ended, or the helper's fate would not
        // be tested.
        ASSERT_TRUE(LiveMembersReach(group, 2, 20s));

        if (c.signal == 0)
            caller.CloseInput();
        else
            kill(c.wholeGroup ? -caller.Pid() : caller.Pid(), c.signal);
        const int status = caller.Wait();
        // A signalled caller must die of that very signal, so turning SIGTERM into an ordinary
        // exit would fail here.
        EXPECT_TRUE(c.signal == 0 ? WIFEXITED(status) : WIFSIGNALED(status) && WTERMSIG(status) == c.signal);
        if (!GoneWithin(group, 30s)) {
            ADD_FAILURE() << "the office outlived its caller";
            // Clears away the survivors after a failure, so they do not sleep on beyond the test.
            kill(-group, SIGKILL);
        }
        // Only the orderly finish removes the profile; after any of the signals it is still there.
        EXPECT_EQ(std::filesystem::exists(caller.Profile()), c.signal != 0);
        // Wait() has reaped the caller, so its pid no longer exists and the profile has no living
        // owner.
        RemoveStaleProfiles(Profiles());
        EXPECT_TRUE(std::filesystem::is_empty(Profiles())) << "the killed caller's profile is swept";
    }
}

TEST_F(OfficeProcessTest, StaleProfilesOfEndedOwnersGoAtTheNextLaunch) {
    // A pid that has certainly ended: a child that was started and reaped.
    pid_t ended = -1;
    char truePath[] = "/bin/true";
    char* argv[] = {truePath, nullptr};
    ASSERT_EQ(posix_spawn(&ended, truePath, nullptr, nullptr, argv, environ), 0);
    int status = 0;
    ASSERT_EQ(waitpid(ended, &status, 0), ended);

    const std::filesystem::path profiles = Profiles();
    // A profile folder is named by prefix, owner's pid and a suffix: for pid 4321 the name starts
    // with "lkv-office-4321-".
    const std::string dead = "lkv-office-" + std::to_string(ended) + "-";
    std::filesystem::create_directories(profiles / (dead + "aaaaaa") / "user" / "config");
    std::ofstream(profiles / (dead + "aaaaaa") / "user" / "registrymodifications.xcu") << "x";
    // The first two names belong to living processes. The others lack the prefix or have no number
    // where the pid belongs, so no owner can be found dead.
    const std::vector<std::string> kept = {
        "lkv-office-" + std::to_string(getpid()) + "-bbbbbb",  // this process: alive
        "lkv-office-1-cccccc",                                 // init: alive, whoever owns it
        "other-folder",
        "lkv-office-x-dddddd",
        "lkv-office--eeeeee",
    };
    for (const std::string& name : kept) std::filesystem::create_directory(profiles / name);
    // This file and the link after it carry the dead owner's prefix, yet only a real folder is
    // swept. Following the link would empty other-folder, which must be kept.
    std::ofstream(profiles / (dead + "file")) << "not a folder";
    std::filesystem::create_directory_symlink(profiles / "other-folder", profiles / (dead + "link"));

    OfficeProcess office;
    std::string error;
    ASSERT_TRUE(office.Launch(Launcher("exec sleep 300"), profiles, "pipe", error)) << error;
    EXPECT_FALSE(std::filesystem::exists(profiles / (dead + "aaaaaa")));
    for (const std::string& name : kept) EXPECT_TRUE(std::filesystem::is_directory(profiles / name)) << name;
    EXPECT_TRUE(std::filesystem::is_regular_file(profiles / (dead + "file")));
    EXPECT_TRUE(std::filesystem::is_symlink(profiles / (dead + "link")));
    EXPECT_TRUE(std::filesystem::is_directory(office.Profile()));
    // Searching backwards from position 0 can match only at the start, so the result is 0 exactly
    // when the name has this prefix.
    EXPECT_EQ(office.Profile().filename().string().rfind("lkv-office-" + std::to_string(getpid()) + "-", 0), 0u)
        << "the profile is named for its owner";
}

// A stop request ends the group at once, also one made before the launch.
TEST_F(OfficeProcessTest, StopRequestEndsTheGroup) {
    for (const bool early : {false, true}) {
        SCOPED_TRACE(early ? "stopped before" : "stopped after");
        std::stop_source stop;
        if (early) stop.request_stop();
        OfficeProcess office;
        std::string error;
        // The launch succeeds even when the stop was requested beforehand; the request then ends
        // the group that was just started.
        ASSERT_TRUE(office.Launch(Launcher("sleep 300 &\nexec sleep 300"), Profiles(), "pipe", error, stop.get_token()))
            << error;
        const int group = office.Group();
        if (!early) {
            // Stopping only after both members run shows that the helper is ended along with the
            // launcher.
            ASSERT_TRUE(LiveMembersReach(group, 2, 20s));
            EXPECT_FALSE(office.Stopped());
            stop.request_stop();
        }
        EXPECT_TRUE(office.WaitExit(20s));
        EXPECT_TRUE(office.Stopped());
        EXPECT_TRUE(GoneWithin(group, 20s));
        office.Finish(0ms);
        EXPECT_TRUE(std::filesystem::is_empty(Profiles()));
    }
}

TEST_F(OfficeProcessTest, TemporaryFilesOfTheOfficeStayInItsProfile) {
    OfficeProcess office;
    std::string error;
    // Lies outside the profile, so it can still be read after Finish has removed that folder.
    const std::filesystem::path seen = folder_ / "tmpdir";
    ASSERT_TRUE(office.Launch(Launcher("printf %s \"$TMPDIR\" > '" + seen.string() + "'\nexec sleep 300"), Profiles(),
                              "pipe", error))
        << error;
    // Noted while the office runs, for the comparison after Finish.
    const std::filesystem::path profile = office.Profile();
    const auto until = std::chrono::steady_clock::now() + 20s;
    std::error_code ec;
    // The shell creates the file before printf fills it, so size 0 means not yet written. While
    // the file is missing, file_size sets ec and returns a huge value instead of 0, hence the
    // second condition.
    while (std::filesystem::file_size(seen, ec) == 0 || ec) {
        ASSERT_LT(std::chrono::steady_clock::now(), until) << "the launcher never ran";
        std::this_thread::sleep_for(20ms);
    }
    office.Finish(0ms);
    std::ifstream in(seen);
    const std::string tmpdir((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    // The temporary folder is a direct child of the profile, so removing the profile takes it
    // along.
    EXPECT_EQ(std::filesystem::path(tmpdir).parent_path(), profile);
}

TEST(FileUrl, EscapesEverythingButUnreservedCharacters) {
    // Escaping works on UTF-8 bytes: the Japanese letter is E3 83 AC and becomes three escapes.
    // The percent sign turns into %25 so that it is not read as the start of an escape, while
    // slashes stay as separators.
    EXPECT_EQ(FileUrl("/tmp/a b/レ%.db"), "file:///tmp/a%20b/%E3%83%AC%25.db");
}

}  // namespace
}  // namespace lkv
