// SPDX-License-Identifier: GPL-3.0-or-later
// The spawn helper: exit status, captured output, what the program inherits,
// and a running child that is ended and reaped exactly once.

#include <gtest/gtest.h>

#include <fcntl.h>
#include <signal.h>
#include <unistd.h>

#include <fstream>
#include <iterator>

#include "tests/support/Process.h"
#include "tests/support/TempDir.h"
#include "tests/support/Wait.h"

namespace lkv::test {
namespace {

using namespace std::chrono_literals;

TEST(RunProcess, ReportsExitStatusSignalAndBothOutputs) {
    const ProcessResult ok = RunProcess({"sh", "-c", "echo out; echo err >&2; exit 3"},
                                        {.output = Stream::Capture, .errors = Stream::Capture});
    EXPECT_TRUE(ok.started);
    EXPECT_EQ(ok.exitCode, 3);
    EXPECT_FALSE(ok.Succeeded());
    EXPECT_EQ(ok.output, "out\n");
    EXPECT_EQ(ok.errors, "err\n");

    const ProcessResult killed = RunProcess({"sh", "-c", "kill -KILL $$"});
    EXPECT_EQ(killed.exitCode, -1);
    EXPECT_EQ(killed.signal, SIGKILL);

    const ProcessResult missing = RunProcess({"lkv-no-such-program"});
    EXPECT_FALSE(missing.Succeeded());
    EXPECT_FALSE(RunProcess({}).started);
}

TEST(RunProcess, CapturesLargeOutputOnBothStreamsWithoutStalling) {
    // More than a pipe holds on each stream, written alternately.
    const ProcessResult big =
        RunProcess({"sh", "-c",
                    "i=0; while [ $i -lt 3000 ]; do echo 0123456789012345678901234567890123456789; "
                    "echo abcdefghijabcdefghijabcdefghijabcdefghij >&2; i=$((i+1)); done"},
                   {.output = Stream::Capture, .errors = Stream::Capture});
    EXPECT_TRUE(big.Succeeded());
    EXPECT_EQ(big.output.size(), 3000u * 41);
    EXPECT_EQ(big.errors.size(), 3000u * 41);
}

TEST(RunProcess, ProgramGetsOnlyItsThreeStreamsAndTheGivenEnvironment) {
    TempDir dir;
    // Descriptors of ours, one without close-on-exec, must not reach the program.
    const int leaky = ::open("/dev/null", O_RDONLY);
    ASSERT_GE(leaky, 3);
    const ProcessResult fds =
        RunProcess({"sh", "-c", "ls /proc/$$/fd; read line; echo \"read=$?\""}, {.output = Stream::Capture});
    ::close(leaky);
    EXPECT_EQ(fds.output, "0\n1\n2\nread=1\n") << "descriptors beyond 2, or a standard input that is not empty";

    const ProcessResult env =
        RunProcess({"sh", "-c", "echo \"$LKV_PROCESS_TEST:$HOME\""},
                   {.output = Stream::Capture, .environment = {"LKV_PROCESS_TEST=set", "HOME=/x"}});
    EXPECT_EQ(env.output, "set:/x\n");

    const std::filesystem::path file = dir / "out.txt";
    ProcessOptions toFile{.output = Stream::Capture};
    toFile.outputFile = file;
    const ProcessResult written = RunProcess({"sh", "-c", "echo into-file"}, toFile);
    EXPECT_TRUE(written.Succeeded());
    EXPECT_EQ(written.output, "");
    std::ifstream in(file);
    EXPECT_EQ(std::string(std::istreambuf_iterator<char>(in), {}), "into-file\n");
}

// Whether pid runs (a zombie no longer does).
bool Alive(pid_t pid) {
    std::ifstream in("/proc/" + std::to_string(pid) + "/stat");
    const std::string stat((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    const std::size_t end = stat.rfind(')');
    return end != std::string::npos && end + 2 < stat.size() && stat[end + 2] != 'Z' && stat[end + 2] != 'X';
}

TEST(ChildProcess, StopEndsTheProgramAndWhatItStartedInItsGroup) {
    ChildProcess child;
    // The trap is set before the line is written, so the signal cannot come first.
    ASSERT_TRUE(child.Start({"sh", "-c", "trap '' TERM; sleep 300 & echo $!; while :; do sleep 1; done"},
                            {.output = Stream::Capture, .ownGroup = true}));
    const std::optional<std::string> helper = child.ReadLine(20s);
    ASSERT_TRUE(helper.has_value());
    const pid_t helperPid = std::stoi(*helper);
    const pid_t pid = child.Pid();
    EXPECT_TRUE(child.Running());
    // The program ignores SIGTERM: Stop must go on to SIGKILL.
    const ProcessResult result = child.Stop(200ms);
    EXPECT_EQ(result.signal, SIGKILL);
    EXPECT_FALSE(child.Running());
    EXPECT_EQ(child.Pid(), -1);
    EXPECT_FALSE(std::filesystem::exists("/proc/" + std::to_string(pid))) << "not reaped";
    // SIGKILL is delivered to the whole group at once, but lands a moment later.
    EXPECT_TRUE(WaitUntil([&] { return !Alive(helperPid); }, 10s)) << "the program's own child outlived it";
    child.Signal(SIGKILL);  // reaped: nothing is signalled
    EXPECT_EQ(child.Wait().signal, SIGKILL);
}

TEST(ChildProcess, ReadLineWaitsForLinesAndEndsWithTheOutput) {
    ChildProcess child;
    ASSERT_TRUE(child.Start({"sh", "-c", "echo one; printf 'two\\nthree'"}, {.output = Stream::Capture}));
    EXPECT_EQ(child.ReadLine(20s), "one");
    EXPECT_EQ(child.ReadLine(20s), "two");
    EXPECT_EQ(child.ReadLine(20s), std::nullopt) << "an unfinished line at the end is not a line";
    EXPECT_EQ(child.Wait().exitCode, 0);
    EXPECT_FALSE(child.Start({"true"}, {.errors = Stream::Capture}));
}

}  // namespace
}  // namespace lkv::test
