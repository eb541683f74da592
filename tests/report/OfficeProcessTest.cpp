// The office's process handling with stand-in launchers: its group, the
// watchdog and the clean-up, without an office installed.

#include "tools/report/uno/OfficeProcess.h"

#include <gtest/gtest.h>

#include <signal.h>
#include <sys/stat.h>
#include <unistd.h>

#include <fstream>
#include <sstream>

#include "tests/support/TempDir.h"
#include "tests/support/Wait.h"

namespace lkv {
namespace {

using namespace std::chrono_literals;

int LiveMembers(int group) {
    int live = 0;
    for (const auto& entry : std::filesystem::directory_iterator("/proc")) {
        if (entry.path().filename().string().find_first_not_of("0123456789") != std::string::npos) continue;
        std::ifstream in(entry.path() / "stat");
        const std::string stat((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
        const std::size_t end = stat.rfind(')');
        if (end == std::string::npos) continue;
        std::istringstream fields(stat.substr(end + 2));
        char state = 0;
        int parent = 0, pgrp = 0;
        fields >> state >> parent >> pgrp;
        if (pgrp == group && state != 'Z' && state != 'X') ++live;
    }
    return live;
}

bool GoneWithin(int group, std::chrono::milliseconds limit) {
    return lkv::test::WaitUntil([group] { return LiveMembers(group) == 0; }, limit, 20ms);
}

class OfficeProcessTest : public ::testing::Test {
protected:
    // A launcher script; the office's arguments are ignored.
    std::filesystem::path Launcher(const std::string& body) {
        const std::filesystem::path script = folder_ / "launcher";
        std::ofstream(script) << "#!/bin/sh\n" << body << "\n";
        chmod(script.c_str(), 0755);
        return script;
    }
    std::filesystem::path Profiles() {
        std::filesystem::create_directories(folder_ / "profiles");
        return folder_ / "profiles";
    }

    lkv::test::TempDir dir_;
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
    EXPECT_FALSE(office.Launch(Launcher("exit 0"), folder_ / "no-such-folder", "pipe", error));
}

TEST(FileUrl, EscapesEverythingButUnreservedCharacters) {
    EXPECT_EQ(FileUrl("/tmp/a b/レ%.db"), "file:///tmp/a%20b/%E3%83%AC%25.db");
}

}  // namespace
}  // namespace lkv
