// SPDX-License-Identifier: GPL-3.0-or-later
// The inspector's report command: its arguments, its failures, one report
// written through the office as a batch user would, and the command ended by
// a signal while its office runs.

#include "app/cli/Commands.h"

#include <gtest/gtest.h>

#include <fcntl.h>
#include <signal.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <filesystem>
#include <fstream>
#include <optional>
#include <string>
#include <string_view>
#include <thread>
#include <vector>

#include "ProcFile.h"
#include "tests/support/TempDir.h"

// Exercises the report command in two ways. Argument and input failures, and one plain report,
// call InspectReport inside this process through Run, which captures what it prints. The signal
// test spawns the built inspector as a child instead, because a signal has to end a whole process;
// it is given its own TMPDIR, polled with WaitFor, and its office is found by scanning /proc for
// that directory's path. The order there matters: the office must be seen running before the
// signal goes out, and the profile left by the kill must still lie there when the next report
// starts.
extern char** environ;

namespace lkv::inspect {

namespace {

using namespace std::chrono_literals;

// A file that cannot be opened reads as empty text, so this can also be used inside failure
// messages.
std::string ReadAll(const std::filesystem::path& file) {
    std::ifstream in(file, std::ios::binary);
    return std::string((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
}

// Processes whose command line mentions needle; with a name, only those of that name.
std::vector<pid_t> ProcessesMentioning(const std::string& needle, const std::string& name = {}) {
    std::vector<pid_t> found;
    for (const auto& entry : std::filesystem::directory_iterator("/proc")) {
        const std::string pid = entry.path().filename().string();
        // Process directories have names made of digits alone. Entries such as "self" must be
        // skipped, or std::stoi below would throw on them.
        if (pid.find_first_not_of("0123456789") != std::string::npos) continue;
        // The arguments in cmdline are separated by NUL bytes, and std::string::find searches past
        // those, so needle may stand in any argument. A process that ended meanwhile reads as
        // empty and does not match.
        if (lkv::test::ReadProcFile(entry.path() / "cmdline").find(needle) == std::string::npos) continue;
        // The kernel ends comm with a newline, so the name is compared with one added.
        if (!name.empty() && lkv::test::ReadProcFile(entry.path() / "comm") != name + "\n") continue;
        found.push_back(std::stoi(pid));
    }
    return found;
}

// "lkv-inspect report ARGS" with TMPDIR set, its output in a file.
pid_t StartInspector(const std::vector<std::string>& args, const std::filesystem::path& tmpdir,
                     const std::filesystem::path& output) {
    std::vector<std::string> words = {LKV_TEST_INSPECT, "report"};
    words.insert(words.end(), args.begin(), args.end());
    std::vector<char*> argv;
    // The pointers lead into words, which must not grow or change after this until the spawn is
    // done.
    for (std::string& w : words) argv.push_back(w.data());
    argv.push_back(nullptr);
    std::vector<std::string> environment;
    // An inherited TMPDIR is dropped, not just followed by the new one: with two entries of the
    // same name the child could pick up the first.
    for (char** e = environ; *e; ++e)
        if (std::string_view(*e).substr(0, 7) != "TMPDIR=") environment.emplace_back(*e);
    environment.push_back("TMPDIR=" + tmpdir.string());
    std::vector<char*> envp;
    // Taken after the last push_back, since growing the vector moves the strings and would leave
    // these pointers dangling.
    for (std::string& e : environment) envp.push_back(e.data());
    envp.push_back(nullptr);
    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    // Opened in the child as descriptor 1, so the test's own standard output is untouched.
    posix_spawn_file_actions_addopen(&actions, 1, output.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
    pid_t pid = -1;
    // posix_spawn returns an error number and may leave pid unset on failure; -1 lets the callers'
    // ASSERT_GT(pid, 0) catch it.
    if (posix_spawn(&pid, argv[0], &actions, nullptr, argv.data(), envp.data()) != 0) pid = -1;
    posix_spawn_file_actions_destroy(&actions);
    return pid;
}

// The child's wait status once it ended within limit, else nothing (and it still runs).
std::optional<int> WaitFor(pid_t pid, std::chrono::seconds limit) {
    const auto until = std::chrono::steady_clock::now() + limit;
    for (;;) {
        int status = 0;
        // WNOHANG gives 0 while the child runs. A returned status also reaps the child, so a later
        // call for the same pid would get nothing more.
        if (waitpid(pid, &status, WNOHANG) == pid) return status;
        // Checked after the poll, so a limit of 0s still looks at the child once.
        if (std::chrono::steady_clock::now() > until) return std::nullopt;
        std::this_thread::sleep_for(50ms);
    }
}

// Polls condition every 50 ms. It is tested before the clock, so one that already holds succeeds
// whatever the limit, and a slow condition is not cut short.
template <typename Condition>
bool Within(std::chrono::seconds limit, Condition condition) {
    const auto until = std::chrono::steady_clock::now() + limit;
    while (!condition()) {
        if (std::chrono::steady_clock::now() > until) return false;
        std::this_thread::sleep_for(50ms);
    }
    return true;
}

// Gives every test a fresh folder with a minimal recording in it. The recording carries no
// position, which is why a report made from it has no fix.
class InspectReportTest : public ::testing::Test {
  protected:
    void SetUp() override {
        // The smallest file the side-data reader accepts: an "ftyp" box and nothing else.
        recording_ = folder_ / "N160525-133012fn.mp4";
        std::ofstream out(recording_, std::ios::binary);
        // The box size comes first, big-endian: 16 bytes, which is the four-byte size, the type,
        // the brand and a version of zero, and so the whole file.
        const unsigned char ftyp[] = {0, 0, 0, 16, 'f', 't', 'y', 'p', 'i', 's', 'o', 'm', 0, 0, 0, 0};
        out.write(reinterpret_cast<const char*>(ftyp), sizeof ftyp);
    }

    int Run(std::vector<std::string> args, std::string* output = nullptr) {
        ::testing::internal::CaptureStdout();
        // Runs between the start and the end of the capture; GoogleTest allows one stdout capture
        // at a time, so the text is fetched even if the caller wants none.
        const int code = InspectReport(Args(args));
        const std::string printed = ::testing::internal::GetCapturedStdout();
        if (output) *output = printed;
        return code;
    }

    lkv::test::TempDir dir_;
    // Refers to dir_, which must stay declared above it because members are initialised in order
    // of declaration.
    const std::filesystem::path& folder_ = dir_.path();
    std::filesystem::path recording_;
};

TEST_F(InspectReportTest, RejectsBadArguments) {
    const std::string rec = recording_.string(), out = (folder_ / "out.xls").string();
    // A correct call is recording, second, output. The cases leave arguments out, give a second
    // that is no plain number, end with --picture but no file, or add a surplus word.
    const std::vector<std::vector<std::string>> cases = {
        {},
        {rec},
        {rec, "1"},
        {rec, "x", out},
        {rec, "-1", out},
        {rec, "1s", out},
        {rec, "1", out, "--picture"},
        {rec, "1", out, "extra"},
    };
    for (const auto& args : cases) EXPECT_EQ(Run(args), kExitUsage) << ::testing::PrintToString(args);
    EXPECT_FALSE(std::filesystem::exists(out));
}

TEST_F(InspectReportTest, UnreadableInputsAreBadInput) {
    const std::filesystem::path text = folder_ / "notes.mp4";
    std::ofstream(text) << "not a recording";
    const std::string out = (folder_ / "out.xls").string();
    EXPECT_EQ(Run({text.string(), "0", out}), kExitBadInput);
    EXPECT_EQ(Run({(folder_ / "missing.mp4").string(), "0", out}), kExitBadInput);
    // Here the recording is good and the picture is the text file, so the refusal comes from the
    // picture.
    EXPECT_EQ(Run({recording_.string(), "0", out, "--picture", text.string()}), kExitBadInput);
    EXPECT_FALSE(std::filesystem::exists(out));
}

TEST_F(InspectReportTest, WrongExtensionWritesNothing) {
    std::string printed;
    EXPECT_EQ(Run({recording_.string(), "0", (folder_ / "out.ods").string()}, &printed), kExitBadInput);
    // The exit code is the same as for an unreadable input; the printed outcome tells the two
    // apart.
    EXPECT_NE(printed.find("\"outcome\": \"wrong-extension\""), std::string::npos) << printed;
    EXPECT_FALSE(std::filesystem::exists(folder_ / "out.ods"));
}

TEST_F(InspectReportTest, WritesTheReportOfASecond) {
    std::string printed;
    const std::filesystem::path out = folder_ / "report.xls";
    // Asserted, not expected, because file_size below throws if no report was written.
    ASSERT_EQ(Run({recording_.string(), "3", out.string()}, &printed), kExitOk) << printed;
    EXPECT_NE(printed.find("\"outcome\": \"saved\""), std::string::npos) << printed;
    EXPECT_NE(printed.find("\"fix\": null"), std::string::npos) << "no GPS in this file: " << printed;
    EXPECT_GT(std::filesystem::file_size(out), 1000u);
}

// The command ended by a signal while its office runs: the office goes with
// it, and what a kill leaves of the profile goes at the next report.
TEST_F(InspectReportTest, OfficeEndsWithTheCommandHoweverItEnds) {
    lkv::test::TempDir scratch;  // the command's TMPDIR, where its office's profile is made
    // The path reaches the command through its environment, not its arguments, so a command line
    // that mentions it belongs to something the command started.
    const std::string marker = scratch.path().string();
    const struct {
        const char* name;
        int signal;
    } cases[] = {{"terminated", SIGTERM}, {"killed", SIGKILL}};
    // The terminated case has to come first: it must find and leave scratch empty, while the
    // killed one leaves a profile there for the last report to sweep.
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        const std::filesystem::path json = folder_ / (std::string(c.name) + ".json");
        const pid_t pid =
            StartInspector({recording_.string(), "0", (folder_ / "out.xls").string()}, scratch.path(), json);
        ASSERT_GT(pid, 0);
        std::optional<int> early;
        // Ends at whichever comes first, the office or the command's own end, so a command that
        // fails early does not cost the full 300 seconds. The status is kept in early because a
        // reaped child cannot be waited for again.
        const bool running = Within(300s, [&] {
            if (!early) early = WaitFor(pid, 0s);
            return early || !ProcessesMentioning(marker, "soffice.bin").empty();
        });
        if (!running || early) kill(pid, SIGKILL);
        ASSERT_TRUE(running && !early) << "the office never ran: " << ReadAll(json);

        kill(pid, c.signal);
        const std::optional<int> status = WaitFor(pid, 120s);
        if (!status) {
            // The status is already known to be missing; this stops the child and reaps it before
            // the assertion leaves the test.
            kill(pid, SIGKILL);
            waitpid(pid, nullptr, 0);
        }
        ASSERT_TRUE(status) << "the command did not end";
        // Searched without a process name, so helpers of the office count as well. Strays are
        // killed to keep them out of the next case.
        if (!Within(60s, [&] { return ProcessesMentioning(marker).empty(); })) {
            ADD_FAILURE() << "the office outlived the command";
            for (pid_t stray : ProcessesMentioning(marker)) kill(stray, SIGKILL);
        }
        EXPECT_FALSE(std::filesystem::exists(folder_ / "out.xls"));
        std::vector<std::string> left;
        for (const auto& entry : std::filesystem::directory_iterator(scratch.path()))
            left.push_back(entry.path().filename().string());
        if (c.signal == SIGTERM) {
            // A handled SIGTERM is a normal exit with the shell's code for it, 128 + 15 = 143, not
            // a death by signal.
            EXPECT_TRUE(WIFEXITED(*status) && WEXITSTATUS(*status) == 128 + SIGTERM) << *status;
            EXPECT_NE(ReadAll(json).find("\"outcome\": \"interrupted\""), std::string::npos) << ReadAll(json);
            EXPECT_TRUE(left.empty()) << "the profile and the office's temporary files are removed: "
                                      << ::testing::PrintToString(left);
        } else {
            EXPECT_TRUE(WIFSIGNALED(*status) && WTERMSIG(*status) == SIGKILL) << *status;
            // Asserted because left[0] is read next.
            ASSERT_EQ(left.size(), 1u) << ::testing::PrintToString(left);
            // The profile's name carries the pid of the command that made it; the closing dash
            // keeps pid 12 from matching 123.
            EXPECT_EQ(left[0].rfind("lkv-office-" + std::to_string(pid) + "-", 0), 0u) << left[0];
        }
    }

    // The next report sweeps the killed command's profile and leaves nothing of its own.
    const std::filesystem::path json = folder_ / "next.json";
    // Uses the same TMPDIR as the killed command, so its leftover profile is what this run meets.
    const pid_t pid = StartInspector({recording_.string(), "0", (folder_ / "next.xls").string()}, scratch.path(), json);
    ASSERT_GT(pid, 0);
    const std::optional<int> status = WaitFor(pid, 600s);
    if (!status) {
        kill(pid, SIGKILL);
        waitpid(pid, nullptr, 0);
    }
    ASSERT_TRUE(status && WIFEXITED(*status) && WEXITSTATUS(*status) == kExitOk) << ReadAll(json);
    EXPECT_TRUE(std::filesystem::exists(folder_ / "next.xls"));
    EXPECT_TRUE(std::filesystem::is_empty(scratch.path()));
}

}  // namespace
}  // namespace lkv::inspect
