// SPDX-License-Identifier: GPL-3.0-or-later
// Finding the card's top folder from a folder the user chose, over a mount
// table and a /sys/dev/block tree of the test's own.

#include "tools/settings/CardFolder.h"

#include "tests/support/TempDir.h"

#include <gtest/gtest.h>

#include <sys/stat.h>
#include <sys/sysmacros.h>

#include <fstream>
#include <string>
#include <vector>

namespace lkv::camera {
namespace {

namespace fs = std::filesystem;

// Runs the card folder lookup and the settings file lookup against real folders in a temporary
// directory. The fixture makes the folders and notes their device number; the same number then
// goes into the mount lines and into the name of the fake sysfs link, which ties a chosen folder
// to a mount point and to a disk. A folder lookup is expected to give either a card's mount point
// or the chosen folder. The settings file test needs neither table, only a folder with files in
// it.
void WriteText(const fs::path& path, const std::string& text) {
    fs::create_directories(path.parent_path());
    std::ofstream(path) << text;
}

// A block device tree: disks with their partitions, each reachable as
// dev/block/MAJOR:MINOR, as the kernel lays it out.
class FakeSysfs {
  public:
    // Made up front because Add creates a symlink in this folder, and create_symlink does not
    // create missing parents.
    explicit FakeSysfs(const fs::path& root) : root_(root) { fs::create_directories(root_ / "dev" / "block"); }

    // A disk (partition empty) or one of its partitions.
    void Add(const std::string& numbers, const std::string& disk, const std::string& partition, bool removable,
             const std::string& cardType = "") {
        const fs::path diskDir = root_ / "devices" / "platform" / disk;
        // The flag lies in the disk's folder even when the numbers name a partition, so a reader
        // coming through the link has to go up one level for it.
        WriteText(diskDir / "removable", removable ? "1\n" : "0\n");
        if (!cardType.empty()) WriteText(diskDir / "device" / "type", cardType + "\n");
        fs::path target = diskDir;
        if (!partition.empty()) {
            target = diskDir / partition;
            WriteText(target / "partition", "1\n");
        }
        // With numbers 8:17, disk sdb and partition sdb1, dev/block/8:17 leads to
        // devices/platform/sdb/sdb1.
        fs::create_symlink(target, root_ / "dev" / "block" / numbers);
    }
    fs::path DevBlock() const { return root_ / "dev" / "block"; }

  private:
    fs::path root_;
};

class CardFolderTest : public ::testing::Test {
  protected:
    void SetUp() override {
        struct stat info {};
        ASSERT_EQ(::stat(space_.path().c_str(), &info), 0);
        // Every folder below lies on the test folder's device.
        numbers_ = std::to_string(::major(info.st_dev)) + ":" + std::to_string(::minor(info.st_dev));
        // Resolved first, so that symlinks in the temporary path cannot make the expected folders
        // differ from the mount points written into the table.
        base_ = fs::canonical(space_.path());
        for (const char* folder : {"media/CARD/DCIM/100", "media/CARD2/DCIM", "media/MY CARD/sub", "home/user"})
            fs::create_directories(base_ / folder);
    }

    // One mountinfo line of the test folder's device.
    std::string Line(int id, const std::string& root, const std::string& point) const {
        // The fourth field is the folder of the filesystem that is mounted: "/" for the whole of
        // it, "/DCIM" for a bind mount of one folder. Nothing is really mounted; the line only
        // claims it.
        return std::to_string(id) + " 1 " + numbers_ + " " + root + " " + point + " rw,nosuid - vfat /dev/x rw\n";
    }
    // Each call builds its own tables, so no case sees the mounts or disk of another.
    fs::path Resolve(const std::vector<std::string>& lines, bool removable, const fs::path& chosen,
                     const std::string& cardType = "", const std::string& disk = "sdb") {
        test::TempDir tree;
        FakeSysfs sysfs(tree.path() / "sys");
        sysfs.Add(numbers_, disk, disk + "1", removable, cardType);
        std::string table;
        for (const auto& line : lines) table += line;
        WriteText(tree / "mountinfo", table);
        return CardRootFinder(tree / "mountinfo", sysfs.DevBlock()).SettingsFolderFor(chosen);
    }

    test::TempDir space_;
    fs::path base_;
    std::string numbers_;
};

TEST_F(CardFolderTest, AFolderOnARemovableCardMeansTheCardsTop) {
    const fs::path card = base_ / "media/CARD";
    const std::string cardLine = Line(40, "/", card.string());
    // Contains every path and has the card's device number too, so in the cases listing both lines
    // the deeper mount has to win.
    const std::string rootLine = Line(1, "/", "/");
    struct Case {
        const char* name;
        std::vector<std::string> lines;
        bool removable;
        fs::path chosen;
        fs::path expected;
        std::string cardType = "";
        std::string disk = "sdb";
    };
    // The fixed disk and the built-in reader both have removable false; only the card type "SD"
    // makes the latter resolve to the card. In the escaped case the table holds a backslash and
    // 040, octal for 32, the space.
    const Case cases[] = {
        {"deep inside the card", {rootLine, cardLine}, true, card / "DCIM/100", card},
        {"the card's top itself", {cardLine}, true, card, card},
        {"a fixed disk keeps the folder", {rootLine, cardLine}, false, card / "DCIM", card / "DCIM"},
        {"CARD2 is not inside CARD", {cardLine}, true, base_ / "media/CARD2/DCIM", base_ / "media/CARD2/DCIM"},
        {"a bind mount of a card folder is not the card's top",
         {Line(41, "/DCIM", card.string())},
         true,
         card / "DCIM/100",
         card / "DCIM/100"},
        {"an escaped space in the mount point",
         {Line(42, "/", (base_ / "media/MY\\040CARD").string())},
         true,
         base_ / "media/MY CARD/sub",
         base_ / "media/MY CARD"},
        {"an SD card in a built-in reader", {cardLine}, false, card / "DCIM", card, "SD", "mmcblk0"},
        {"not in the table", {Line(43, "/", (base_ / "home").string())}, true, card / "DCIM", card / "DCIM"},
        {"a chosen path with a dot-dot", {cardLine}, true, card / "DCIM/100/..", card},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(Resolve(c.lines, c.removable, c.chosen, c.cardType, c.disk), c.expected);
    }
}

// Neither table exists here: first with a chosen folder that is missing as well, then with one
// that exists.
TEST_F(CardFolderTest, MissingFolderOrTablesKeepTheChoice) {
    const fs::path gone = base_ / "media/GONE";
    EXPECT_EQ(CardRootFinder(base_ / "no-mountinfo", base_ / "no-sys").SettingsFolderFor(gone), gone);
    const fs::path card = base_ / "media/CARD";
    EXPECT_EQ(CardRootFinder(base_ / "no-mountinfo", base_ / "no-sys").SettingsFolderFor(card), card);
}

TEST(SettingsPathsTest, ExistingNamesAreFoundWithoutRegardToCase) {
    test::TempDir card;
    std::ofstream(card / "CONFIG.CFG") << "x";
    const SettingsPaths paths = SettingsPathsIn(card.path());
    EXPECT_EQ(paths.config, card / "CONFIG.CFG");
    // No clock file exists yet, so the lower-case default name is given; once Data_Time.Cfg is
    // there, a new call returns that spelling.
    EXPECT_EQ(paths.clock, card / "data_time.cfg");
    std::ofstream(card / "Data_Time.Cfg") << "x";
    EXPECT_EQ(SettingsPathsIn(card.path()).clock, card / "Data_Time.Cfg");
}

}  // namespace
}  // namespace lkv::camera
