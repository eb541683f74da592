// SPDX-License-Identifier: GPL-3.0-or-later
// The drive list and every refusal over a fake block device tree: a USB
// reader, an SD card in a built-in reader, the system disk, a loop device,
// partitioned and whole disks, and disks that changed after they were listed.

#include "tests/card/FakeSystem.h"
#include "tools/card/CardCommand.h"
#include "tools/card/FormatSafety.h"
#include "tools/card/MountTable.h"

#include <gtest/gtest.h>

#include <algorithm>

namespace lkv {
namespace {

using test::FakeDisk;
using test::FakeSystem;

// Linux major device numbers. Together with a minor they form the number a device is recognised
// by: sdb1 below is makedev(8, 17), and a mount entry for 8:17 therefore belongs to it.
constexpr unsigned kScsi = 8, kMmc = 179, kVirtio = 253, kLoop = 7;

// The machine most tests look at.
class DriveTree : public ::testing::Test {
  protected:
    void SetUp() override {
        if (!FakeSystem::CanMakeNodes()) GTEST_SKIP() << "device nodes need root";
        // A USB reader: two partitions and the 2-sector stub of an extended one.
        sys.AddDisk({"sdb",
                     kScsi,
                     16,
                     31'116'288,
                     true,
                     7,
                     {{"sdb1", 17, 20'000'000}, {"sdb5", 21, 2}, {"sdb2", 18, 11'000'000}}});
        sys.Mount(kScsi, 17, "/media/u/CARD\\040ONE");
        // The same file system bound elsewhere is not its mount point.
        sys.Mount(kScsi, 18, "/srv/bound", "/DCIM");
        // The SD card of a built-in reader: not "removable", whole disk, unmounted.
        sys.AddDisk({"mmcblk0", kMmc, 0, 62'333'952, false, 9, {}, "SD"});
        // The system disk.
        sys.AddDisk({"vda", kVirtio, 0, 41'943'040, false, 1, {{"vda1", 1, 41'940'000}}});
        // Mounting / from vda1 is what marks vda as the disk the system runs from.
        sys.Mount(kVirtio, 1, "/");
        // An empty reader, a loop device and a CD drive.
        sys.AddDisk({"sdc", kScsi, 32, 0, true, 3});
        sys.AddDisk({"loop0", kLoop, 0, 131'072, false, 11});
        sys.AddDisk({"sr0", 11, 0, 2'097'152, true, 4});
    }

    // Looks the volume up in the same list a user would be offered. On a miss it records a failure
    // and returns an empty volume, because a fatal ASSERT can't be used in a function that returns
    // a value.
    CardVolume Volume(const std::string& name) const {
        for (const CardVolume& v : ListRemovableVolumes(sys.roots()))
            if (v.name == name) return v;
        ADD_FAILURE() << name << " is not listed";
        return {};
    }
    // A volume the list does not offer, built straight from the tree.
    CardVolume Unlisted(const std::string& disk, const std::string& name) const {
        // Reads the disk directly and takes its volumes without the filter of the removable list,
        // so the refusal can be tested on disks that a user would never be shown.
        const std::optional<BlockDisk> d = ReadBlockDisk(sys.roots(), disk);
        EXPECT_TRUE(d) << disk;
        for (const CardVolume& v : VolumesOf(sys.roots(), *d))
            if (v.name == name) return v;
        ADD_FAILURE() << name << " is not on " << disk;
        return {};
    }
    // No value means the format may go ahead; a string means it is refused. The tree is read again
    // on each call, so a volume listed earlier is judged against the present state.
    std::optional<std::string> Refusal(const CardVolume& v, FormatPolicy policy = {}) const {
        return FormatRefusal(v, sys.roots(), policy);
    }

    FakeSystem sys;
};

TEST_F(DriveTree, ListsTheVolumesOfRemovableDisksByDiskThenPartition) {
    const std::vector<CardVolume> list = ListRemovableVolumes(sys.roots());
    std::vector<std::string> shown, names;
    for (const CardVolume& v : list) {
        shown.push_back(v.DisplayName());
        names.push_back(v.name);
    }
    // sdb2 follows sdb1 although it was added after sdb5, which is left out along with the empty
    // reader, the system disk, the loop device and the CD drive.
    EXPECT_EQ(names, (std::vector<std::string>{"mmcblk0", "sdb1", "sdb2"}));
    // A mounted volume is shown by its mount point and any other by its device. sdb2 has only the
    // bind mount of /DCIM, so it counts as not mounted.
    EXPECT_EQ(shown, (std::vector<std::string>{"/dev/mmcblk0", "/media/u/CARD ONE", "/dev/sdb2"}));

    const CardVolume& card = list[0];
    EXPECT_TRUE(card.wholeDisk);
    EXPECT_EQ(card.disk, makedev(kMmc, 0));
    // For a whole disk the volume and the disk are the same device; for a partition, as checked
    // below, they differ: 8:17 on 8:16.
    EXPECT_EQ(card.device, card.disk);
    // The sequence is kept with the volume so that a card swapped under the same name can be told
    // from the one that was listed.
    EXPECT_EQ(card.diskSequence, 9u);
    const CardVolume& first = list[1];
    EXPECT_FALSE(first.wholeDisk);
    EXPECT_EQ(first.diskName, "sdb");
    EXPECT_EQ(first.disk, makedev(kScsi, 16));
    EXPECT_EQ(first.device, makedev(kScsi, 17));
    EXPECT_EQ(first.diskSectors, 31'116'288u);
    EXPECT_EQ(first.sectors, 20'000'000u);
}

TEST_F(DriveTree, EachVolumeCarriesItsLabelModelAndSize) {
    // The run of spaces in the model must shrink to a single one in the result.
    sys.SetModel("sdb", "Generic", "STORAGE   DEVICE");
    sys.SetCardName("mmcblk0", "SD32G");
    sys.Label("sdb1", "CARD\\x20ONE");
    // A label on the system disk, which must not turn up in the list.
    sys.Label("vda1", "root");
    // The escapes are decoded byte by byte: c3 and a9 together are the UTF-8 form of é.
    sys.Label("sdb2", "caf\\xc3\\xa9");
    std::vector<std::string> labels, models;
    std::vector<std::uint64_t> bytes;
    for (const CardVolume& v : ListRemovableVolumes(sys.roots())) {
        labels.push_back(v.label);
        models.push_back(v.model);
        bytes.push_back(v.Bytes());
    }
    EXPECT_EQ(labels, (std::vector<std::string>{"", "CARD ONE", "caf\xc3\xa9"}));
    EXPECT_EQ(models, (std::vector<std::string>{"SD32G", "Generic STORAGE DEVICE", "Generic STORAGE DEVICE"}));
    // Sectors times 512: 62'333'952 give 31'914'983'424 bytes, 20'000'000 give 10'240'000'000 and
    // 11'000'000 give 5'632'000'000.
    EXPECT_EQ(bytes, (std::vector<std::uint64_t>{31'914'983'424, 10'240'000'000, 5'632'000'000}));
}

TEST_F(DriveTree, AModelThatRepeatsItsVendorNamesItOnce) {
    sys.SetModel("sdb", "SanDisk", "SanDisk Ultra");
    EXPECT_EQ(Volume("sdb1").model, "SanDisk Ultra");
    // With an empty vendor the model must stand alone, without a leading space.
    sys.SetModel("sdb", "", "Ultra");
    EXPECT_EQ(Volume("sdb1").model, "Ultra");
}

// Without a removable drive the card command only says so; with one it gets
// the view ready and then runs the dialog.
TEST(CardCommand, TellsThatNoCardWasFoundOrRunsTheDialog) {
    if (!FakeSystem::CanMakeNodes()) GTEST_SKIP() << "device nodes need root";
    struct Case {
        const char* what;
        bool withCard;
        std::vector<std::string> expected;
    };
    // Without a card the one step is the message with string id 340, and nothing is prepared. With
    // a card, the preparation must come before the dialog.
    const Case cases[] = {
        {"no card", false, {"tell 340"}},
        {"a card", true, {"prepare", "dialog"}},
    };
    for (const Case& c : cases) {
        FakeSystem machine;
        // The system disk is there in both cases, so the command can't simply check whether any
        // disk exists.
        machine.AddDisk({"vda", kVirtio, 0, 41'943'040, false, 1, {{"vda1", 1, 41'940'000}}});
        machine.AddDisk({"sdc", kScsi, 32, 0, true, 3});  // an empty reader is no card
        if (c.withCard) machine.AddDisk({"sdb", kScsi, 16, 31'116'288, true, 7, {{"sdb1", 17, 20'000'000}}});
        std::vector<std::string> steps;
        // The three callbacks only note that they were called, so the test sees both which steps
        // ran and in what order.
        RunCardCommand({[&](ids::StringId text) { steps.push_back("tell " + std::to_string(text)); },
                        [&] { steps.push_back("prepare"); }, [&] { steps.push_back("dialog"); }},
                       machine.roots());
        EXPECT_EQ(steps, c.expected) << c.what;
    }
}

// The baseline for the refusal tests: the cards in the untouched tree pass, so a refusal after a
// change comes from that change.
TEST_F(DriveTree, AcceptsTheListedCardsAsTheyAre) {
    for (const char* name : {"sdb1", "sdb2", "mmcblk0"}) EXPECT_EQ(Refusal(Volume(name)), std::nullopt) << name;
}

TEST_F(DriveTree, RefusesDisksThatAreNotCards) {
    EXPECT_NE(Refusal(Unlisted("vda", "vda1")), std::nullopt);
    // A loop device is refused unless the policy lets it through, and then it
    // counts as removable.
    const CardVolume loop = Unlisted("loop0", "loop0");
    EXPECT_NE(Refusal(loop), std::nullopt);
    EXPECT_EQ(Refusal(loop, {.allowLoopDevices = true}), std::nullopt);
    // sr0 is flagged removable in the tree and is refused all the same; the exception for loop
    // devices doesn't open the way for other kinds.
    EXPECT_NE(Refusal(Unlisted("sr0", "sr0"), {.allowLoopDevices = true}), std::nullopt);
}

// One way in which the system can come to depend on the card's disk. A plain function pointer is
// enough because the lambdas capture nothing.
struct SystemUse {
    const char* what;
    void (*apply)(FakeSystem&);
};

class SystemDiskRefusal : public DriveTree, public ::testing::WithParamInterface<SystemUse> {};

TEST_P(SystemDiskRefusal, RefusesTheWholeDiskWhenOnePartitionServesTheSystem) {
    const CardVolume chosen = Volume("sdb2");  // the other partition is the one in use
    // The volume is taken and accepted before the change, so the refusal afterwards can only come
    // from the new use.
    ASSERT_EQ(Refusal(chosen), std::nullopt);
    GetParam().apply(sys);
    EXPECT_NE(Refusal(chosen), std::nullopt) << GetParam().what;
}

// Each use falls on sdb1 or on sdb itself, never on the chosen sdb2, so a check of the chosen
// partition alone would miss them all. The /home case mounts minor 16, the whole disk. /boot/efi
// must count although it lies below /boot.
INSTANTIATE_TEST_SUITE_P(Uses, SystemDiskRefusal,
                         ::testing::Values(SystemUse{"root", [](FakeSystem& s) { s.Mount(kScsi, 17, "/"); }},
                                           SystemUse{"boot", [](FakeSystem& s) { s.Mount(kScsi, 17, "/boot/efi"); }},
                                           SystemUse{"usr", [](FakeSystem& s) { s.Mount(kScsi, 17, "/usr"); }},
                                           SystemUse{"var", [](FakeSystem& s) { s.Mount(kScsi, 17, "/var"); }},
                                           SystemUse{"home", [](FakeSystem& s) { s.Mount(kScsi, 16, "/home"); }},
                                           SystemUse{"swap", [](FakeSystem& s) { s.Swap("/dev/sdb1"); }},
                                           SystemUse{"disk holder", [](FakeSystem& s) { s.Hold("sdb", "dm-0"); }},
                                           SystemUse{"partition holder",
                                                     [](FakeSystem& s) { s.Hold("sdb/sdb1", "md0"); }}),
                         [](const auto& info) {
                             std::string name = info.param.what;
                             // Test names may not contain spaces, so "disk holder" becomes
                             // "disk_holder".
                             std::replace(name.begin(), name.end(), ' ', '_');
                             return name;
                         });

TEST_F(DriveTree, AMountBelowASystemFolderIsNoSystemUse) {
    // /homework and /bootleg merely begin with the letters of /home and /boot, so paths can't be
    // compared as plain string prefixes. A mount deep below /var is allowed as well, unlike /var
    // itself.
    sys.Mount(kScsi, 17, "/homework");
    sys.Mount(kScsi, 18, "/var/lib/cards/x", "/");
    sys.Mount(kScsi, 17, "/bootleg");
    EXPECT_EQ(Refusal(Volume("sdb2")), std::nullopt);
}

TEST_F(DriveTree, RefusesTheDiskThatHoldsTheRunningProgram) {
    const dev_t program = sys.ProgramDevice();
    // The fake disk takes the real device number of the file system that holds the fake program,
    // which makes the program appear to live on this card.
    sys.AddDisk({"sdd", major(program), minor(program), 1'000'000, true, 5});
    const CardVolume chosen = Volume("sdd");
    ASSERT_EQ(chosen.device, program);
    EXPECT_NE(Refusal(chosen), std::nullopt);
}

// A card whose first partition holds the file system of a file the system
// uses (the running program, a swap file): that partition and its sister are
// refused. The file's own device number becomes the first partition's.
TEST_F(DriveTree, RefusesACardWhosePartitionHoldsTheProgramOrASwapFile) {
    struct Use {
        const char* what;
        bool swapFile;  // else the running program
        const char* chosen;
    };
    const Use uses[] = {
        {"program on the chosen partition", false, "sdd1"},
        {"program on the other partition", false, "sdd2"},
        {"swap file on the chosen partition", true, "sdd1"},
        {"swap file on the other partition", true, "sdd2"},
    };
    // A regular file on a file system other than the fake program's.
    const std::filesystem::path swapFile = "/proc/version";
    // A new tree for each case, so a swap entry from one can't cause the refusal in the next.
    for (const Use& use : uses) {
        FakeSystem fresh;
        struct stat info {};
        ASSERT_EQ(::stat(use.swapFile ? swapFile.c_str() : fresh.roots().executable.c_str(), &info), 0);
        const dev_t held = info.st_dev;
        if (use.swapFile) {
            // If both files shared a device, the card would be refused because of the program
            // already, and the swap cases would prove nothing.
            ASSERT_NE(held, fresh.ProgramDevice()) << "the swap file must not share the program's";
        }
        // The three minors must differ. If the file's device has minor 5, sdd1 gets 5, the disk 6
        // and sdd2 7.
        fresh.AddDisk({"sdd",
                       major(held),
                       minor(held) + 1,
                       4'000'000,
                       true,
                       5,
                       {{"sdd1", minor(held), 2'000'000}, {"sdd2", minor(held) + 2, 1'000'000}}});
        const std::vector<CardVolume> list = ListRemovableVolumes(fresh.roots());
        const auto chosen =
            std::find_if(list.begin(), list.end(), [&](const CardVolume& v) { return v.name == use.chosen; });
        ASSERT_NE(chosen, list.end()) << use.what;
        // Comparing with a std::string compares the text; two const char pointers would compare
        // addresses.
        ASSERT_EQ(chosen->device, use.chosen == std::string("sdd1") ? held : makedev(major(held), minor(held) + 2));
        if (use.swapFile) {
            // Only the swap cases can be checked before and after, because the program is on the
            // card from the start.
            ASSERT_EQ(FormatRefusal(*chosen, fresh.roots(), {}), std::nullopt) << use.what << " before the swap";
            // This entry names a file and not a device, so the refusal has to be worked out from
            // the file system the file lies on.
            fresh.Swap(swapFile.string(), "file");
        }
        EXPECT_NE(FormatRefusal(*chosen, fresh.roots(), {}), std::nullopt) << use.what;
    }
}

TEST_F(DriveTree, RefusesACardThatChangedAfterItWasListed) {
    struct Change {
        const char* what;
        std::function<void(FakeSystem&)> apply;
    };
    // Each entry breaks one thing the listed volume relied on: the sequence goes from 7 to 8, the
    // disk's number from 8:16 to 8:48, the node's minor from 17 to 33, or a folder, node or flag
    // is lost.
    const std::vector<Change> changes = {
        {"another card under the same name", [](FakeSystem& s) { s.SetSequence("sdb", 8); }},
        {"the card taken out", [](FakeSystem& s) { std::filesystem::remove_all(s.roots().sysBlock / "sdb"); }},
        {"renumbered", [](FakeSystem& s) { FakeSystem::Write(s.roots().sysBlock / "sdb/dev", "8:48\n"); }},
        {"partition gone", [](FakeSystem& s) { std::filesystem::remove_all(s.roots().sysBlock / "sdb/sdb1"); }},
        {"node of another device", [](FakeSystem& s) { s.Renode("sdb1", kScsi, 33); }},
        {"node missing", [](FakeSystem& s) { std::filesystem::remove(s.roots().devDir / "sdb1"); }},
        {"no longer removable", [](FakeSystem& s) { FakeSystem::Write(s.roots().sysBlock / "sdb/removable", "0\n"); }},
    };
    for (const Change& change : changes) {
        FakeSystem fresh;
        fresh.AddDisk({"sdb", kScsi, 16, 31'116'288, true, 7, {{"sdb1", 17, 20'000'000}}});
        // The list is taken before the change and not refreshed, like a dialog left open while the
        // card is swapped.
        const std::vector<CardVolume> list = ListRemovableVolumes(fresh.roots());
        ASSERT_EQ(list.size(), 1u);
        ASSERT_EQ(FormatRefusal(list[0], fresh.roots(), {}), std::nullopt);
        change.apply(fresh);
        EXPECT_NE(FormatRefusal(list[0], fresh.roots(), {}), std::nullopt) << change.what;
    }
}

TEST(MountTable, DecodesEscapesAndTheFieldsAroundTheSeparator) {
    MountEntry e;
    // The fields shared:5 and master:1 are optional and vary in number, so the parser has to find
    // the lone "-" before it can read the type, the source and the last options.
    ASSERT_TRUE(ParseMountLine(
        "36 35 8:17 / /media/u/MY\\040CARD\\011x rw,nosuid shared:5 master:1 - vfat /dev/sdb1 rw,uid=1000", e));
    EXPECT_EQ(e.device, makedev(8, 17));
    // Octal 040 is a space and 011 a tab.
    EXPECT_EQ(e.mountPoint, "/media/u/MY CARD\tx");
    EXPECT_EQ(e.options, "rw,nosuid");
    EXPECT_EQ(e.fsType, "vfat");
    EXPECT_EQ(e.source, "/dev/sdb1");
    EXPECT_EQ(e.superOptions, "rw,uid=1000");
    // Octal 134 is the backslash itself. \04 has only two digits, so it isn't a full escape and is
    // kept as written.
    EXPECT_EQ(DecodeMountField("a\\134b\\04"), "a\\b\\04");  // a backslash; a cut escape stays
    // Two lines that must be rejected: one without the separator, one whose device number has no
    // colon.
    EXPECT_FALSE(ParseMountLine("36 35 8:17 / /x rw shared:5", e));
    EXPECT_FALSE(ParseMountLine("36 35 8x17 / /x rw - vfat /dev/sdb1 rw", e));
}

}  // namespace
}  // namespace lkv
