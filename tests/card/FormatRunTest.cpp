// SPDX-License-Identifier: GPL-3.0-or-later
// The format run's stages over a fake backend: the honest progress, the
// file system chosen by the disk's size, the checks before unmounting and
// before formatting, and cancel up to the formatter's start.

#include "tests/card/FakeFormatBackend.h"
#include "tests/card/FakeSystem.h"
#include "tools/card/FormatRun.h"

#include <gtest/gtest.h>

namespace lkv {
namespace {

using test::FakeFormatBackend;
using test::FakeSystem;
using Calls = std::vector<std::string>;
using Positions = std::vector<int>;

// Runs RunFormat against a scripted backend and a fake device tree, and judges a run by three
// records: the return value, the backend's calls and the positions reported. AddCard builds the
// tree and lists its one volume; Run passes it on with the fixture's positions and cancel flag.
// Tests that need a change in mid-run make it from the backend's onCall hook, which runs before
// the step returns, so the run's next check already sees it. gtest builds a new fixture for each
// test, so cancel starts false.
class FormatRunTest : public ::testing::Test {
  protected:
    void SetUp() override {
        if (!FakeSystem::CanMakeNodes()) GTEST_SKIP() << "device nodes need root";
    }
    CardVolume AddCard(std::uint64_t sectors) {
        // The partition is 2048 sectors smaller than the disk; a count below that would wrap
        // around in the unsigned subtraction.
        sys.AddDisk({"sdb", 8, 16, sectors, true, 7, {{"sdb1", 17, sectors - 2048}}});
        const std::vector<CardVolume> list = ListRemovableVolumes(sys.roots());
        EXPECT_EQ(list.size(), 1u);
        return list.at(0);
    }
    bool Run(const CardVolume& volume, FormatBackend* backend) {
        return RunFormat(
            {volume, sys.roots(), {}}, backend, [&](int p) { positions.push_back(p); }, cancel);
    }

    FakeSystem sys;
    Positions positions;
    std::atomic<bool> cancel{false};
};

TEST_F(FormatRunTest, ChoosesTheFileSystemBySizeAndReportsEveryStage) {
    struct Case {
        std::uint64_t sectors;
        const char* format;
    };
    // 117,187,500 sectors are exactly 60,000,000,000 bytes.
    for (const Case c : {Case{117'187'500, "Format vfat"}, Case{117'187'501, "Format exfat"},
                         Case{15'523'840, "Format vfat"}, Case{249'737'216, "Format exfat"}}) {
        FakeSystem fresh;
        // The partition has 2,000,000 sectors in each case, about 1 GB, so the exfat results can
        // come from the disk's size alone.
        fresh.AddDisk({"sdb", 8, 16, c.sectors, true, 7, {{"sdb1", 17, 2'000'000}}});
        FakeFormatBackend backend;
        Positions seen;
        const bool ok = RunFormat(
            {ListRemovableVolumes(fresh.roots()).at(0), fresh.roots(), {}}, &backend, [&](int p) { seen.push_back(p); },
            cancel);
        EXPECT_TRUE(ok) << c.sectors;
        EXPECT_EQ(backend.Calls(), (Calls{"Unmount", c.format, "Verify", "Mount"})) << c.sectors;
        EXPECT_EQ(seen, (Positions{1, 2, 3, 4, 5, 6, 7, 200})) << c.sectors;
    }
}

TEST_F(FormatRunTest, AFailedStepEndsTheRunWithoutTheFinalPosition) {
    struct Case {
        const char* what;
        FakeFormatBackend::Script script;
        Calls calls;
        Positions positions;
        bool ok;
    };
    // Where the positions stop shows the step that failed: 2 is out before Unmount answers, 4
    // before the formatter does, 5 before Verify does. Once Unmount has succeeded, Mount is called
    // after a failure too, so the card is not left unmounted.
    const std::vector<Case> cases = {
        {"unmount refused", {.unmountFails = true}, {"Unmount"}, {1, 2}, false},
        {"formatter failed", {.formatFails = true}, {"Unmount", "Format vfat", "Mount"}, {1, 2, 3, 4}, false},
        {"no file system afterwards",
         {.verifyFails = true},
         {"Unmount", "Format vfat", "Verify", "Mount"},
         {1, 2, 3, 4, 5},
         false},
        // The card is formatted; only the mount is missing: still a success.
        {"not mounted again",
         {.mountFails = true},
         {"Unmount", "Format vfat", "Verify", "Mount"},
         {1, 2, 3, 4, 5, 6, 7, 200},
         true},
    };
    const CardVolume volume = AddCard(15'523'840);
    for (const Case& c : cases) {
        FakeFormatBackend backend(c.script);
        positions.clear();
        EXPECT_EQ(Run(volume, &backend), c.ok) << c.what;
        EXPECT_EQ(backend.Calls(), c.calls) << c.what;
        EXPECT_EQ(positions, c.positions) << c.what;
    }
}

TEST_F(FormatRunTest, WithoutABackendNothingHappens) {
    EXPECT_FALSE(Run(AddCard(15'523'840), nullptr));
    EXPECT_TRUE(positions.empty());
}

TEST_F(FormatRunTest, ACardSwappedBeforeTheStartIsNotTouched) {
    const CardVolume volume = AddCard(15'523'840);
    // Name, device numbers and size stay the same; the sequence going from 7 to 8 is the one sign
    // of another card.
    sys.SetSequence("sdb", 8);
    FakeFormatBackend backend;
    EXPECT_FALSE(Run(volume, &backend));
    EXPECT_TRUE(backend.Calls().empty());
    EXPECT_TRUE(positions.empty());
}

TEST_F(FormatRunTest, ACardSwappedWhileUnmountingIsNotFormatted) {
    const CardVolume volume = AddCard(15'523'840);
    FakeFormatBackend backend({.onCall = [&](const std::string& call) {
        if (call == "Unmount") sys.SetSequence("sdb", 8);
    }});
    EXPECT_FALSE(Run(volume, &backend));
    EXPECT_EQ(backend.Calls(), (Calls{"Unmount", "Mount"}));
    // Position 3 follows the unmount; a 4 would mean that the run got past the check to the
    // formatter.
    EXPECT_EQ(positions, (Positions{1, 2, 3}));
}

TEST_F(FormatRunTest, CancelBeforeTheFormatterStartsIt) {
    const CardVolume volume = AddCard(15'523'840);
    FakeFormatBackend backend({.onCall = [&](const std::string& call) {
        if (call == "Unmount") cancel = true;
    }});
    EXPECT_FALSE(Run(volume, &backend));
    // The flag does not interrupt the unmount in progress; it is honoured afterwards, and the card
    // is mounted again.
    EXPECT_EQ(backend.Calls(), (Calls{"Unmount", "Mount"}));
    EXPECT_EQ(positions, (Positions{1, 2, 3}));
}

TEST_F(FormatRunTest, CancelDuringTheFormatterLetsItFinishAndFailsTheRun) {
    const CardVolume volume = AddCard(15'523'840);
    FakeFormatBackend backend({.onCall = [&](const std::string& call) {
        if (call.starts_with("Format")) cancel = true;
    }});
    EXPECT_FALSE(Run(volume, &backend));
    // The file system is written and the card mounted again; no success is claimed.
    EXPECT_EQ(backend.Calls(), (Calls{"Unmount", "Format vfat", "Verify", "Mount"}));
    // Stages 1 to 7 are reported as usual; 200 is kept back, because it stands for success.
    EXPECT_EQ(positions, (Positions{1, 2, 3, 4, 5, 6, 7}));
}

}  // namespace
}  // namespace lkv
