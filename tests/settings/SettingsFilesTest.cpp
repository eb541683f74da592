// SPDX-License-Identifier: GPL-3.0-or-later
// The camera's settings files at byte level: what the dialog shows for a
// file, what a save leaves on the card, and that a save which cannot be
// done changes nothing.

#include "tests/support/FileBytes.h"
#include "tools/settings/ClockText.h"
#include "tools/settings/SettingsFiles.h"

#include "tests/support/ScratchMedium.h"
#include "tests/support/TempDir.h"

#include <gtest/gtest.h>

#include <sys/stat.h>
#include <unistd.h>

#include <fstream>
#include <optional>
#include <vector>

namespace lkv::camera {
namespace {

namespace fs = std::filesystem;
using Bytes = std::vector<std::uint8_t>;

using test::ReadFile;
using test::WriteFile;

// Every byte different, so that a shifted or lost byte shows.
Bytes Pattern(std::size_t length) {
    Bytes bytes(length);
    // The step of 7 is odd, so values repeat only after 256 bytes, far beyond the 60 used here.
    // The cast wraps: byte 30 is 48 + 210 = 258, stored as 2.
    for (std::size_t i = 0; i < length; ++i) bytes[i] = std::uint8_t(0x30 + i * 7);
    return bytes;
}

// Works on its own copy, so the caller's bytes stay as they are and can serve as the state before.
// The input needs at least 26 bytes, since the settings fill 21 to 25.
Bytes WithSettings(Bytes bytes, std::array<std::uint8_t, 5> settings) {
    std::copy(settings.begin(), settings.end(), bytes.begin() + 21);
    return bytes;
}

struct timespec ModifiedAt(const fs::path& path) {
    // lstat gives the time of a link itself; stat would follow it, and would fail on a dangling
    // one. EXPECT is used because ASSERT cannot stand in a function that returns a value; on
    // failure the time stays zero.
    struct stat info {};
    EXPECT_EQ(::lstat(path.c_str(), &info), 0);
    return info.st_mtim;
}

// Every value differs from its default {2, 0, 0, 4, 1}, so a setting that a save leaves out shows
// up. In the file these are the bytes 0, 1, 2, 5, 0.
constexpr CameraSettings kEdited{.level = 0, .firstSwitch = 1, .threeWay = 2, .numeric = 5, .secondSwitch = 0};

TEST(SettingsFilesTest, ReadThenSaveRoundTrips) {
    // One row follows a file through the dialog: what is on the card, what is shown for it, what
    // the user saves, and the whole file afterwards.
    struct Case {
        const char* name;
        std::optional<Bytes> before;  // none: no file
        CameraSettings shown;         // what opening the dialog shows
        CameraSettings saved;
        Bytes after;
    };
    const Bytes full = WithSettings(Pattern(45), {3, 1, 1, 2, 0});
    Bytes padded30 = WithSettings(Pattern(30), {1, 0, 2, 3, 1});
    Bytes expected30 = padded30;
    expected30.resize(45, 0);
    Bytes short10 = Pattern(10);
    Bytes expected10(45, 0);
    std::copy(short10.begin(), short10.end(), expected10.begin());
    const Bytes long60 = WithSettings(Pattern(60), {4, 1, 0, 0, 1});
    // A file shorter than 45 bytes keeps its own bytes in front and gets zeros up to 45; the
    // settings are then laid over that.
    const auto padded = [](Bytes bytes) {
        bytes.resize(45, 0);
        return bytes;
    };

    // The highest accepted values are 4, 1, 2, 5 and 1, and {5, 2, 3, 6, 2} is one above each. A
    // bad byte is replaced alone, as the row with 9 shows, but a file that ends before byte 25
    // gives all five defaults.
    const Case cases[] = {
        {"45 bytes: the other 40 kept", full, {3, 1, 1, 2, 0}, kEdited, WithSettings(full, {0, 1, 2, 5, 0})},
        {"byte 24 = 9 shows 4 and saves 4",
         WithSettings(Pattern(45), {2, 0, 0, 9, 1}),
         {2, 0, 0, 4, 1},
         {2, 0, 0, 4, 1},
         WithSettings(Pattern(45), {2, 0, 0, 4, 1})},
        {"every byte beyond its range shows the default", WithSettings(Pattern(45), {5, 2, 3, 6, 2}), CameraSettings{},
         CameraSettings{}, WithSettings(Pattern(45), {2, 0, 0, 4, 1})},
        {"bytes 0x80-0xFF are unsigned, not negative", WithSettings(Pattern(45), {0x80, 0xFF, 0x90, 0xFE, 0xC1}),
         CameraSettings{}, kEdited, WithSettings(Pattern(45), {0, 1, 2, 5, 0})},
        {"30 bytes: read, padded to 45, not grown by 28",
         padded30,
         {1, 0, 2, 3, 1},
         kEdited,
         WithSettings(expected30, {0, 1, 2, 5, 0})},
        {"26 bytes: the shortest file whose settings are read", WithSettings(Pattern(26), {1, 0, 2, 3, 1}),
         {1, 0, 2, 3, 1}, kEdited, WithSettings(padded(Pattern(26)), {0, 1, 2, 5, 0})},
        {"25 bytes: one short of the settings, the defaults shown", Pattern(25), CameraSettings{}, kEdited,
         WithSettings(padded(Pattern(25)), {0, 1, 2, 5, 0})},
        {"10 bytes: defaults shown, its bytes kept in a 45-byte file", short10, CameraSettings{}, kEdited,
         WithSettings(expected10, {0, 1, 2, 5, 0})},
        {"60 bytes: its length kept", long60, {4, 1, 0, 0, 1}, kEdited, WithSettings(long60, {0, 1, 2, 5, 0})},
        {"no file: 45 zero bytes with the settings", std::nullopt, CameraSettings{}, kEdited,
         WithSettings(Bytes(45, 0), {0, 1, 2, 5, 0})},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        test::TempDir card;
        const fs::path file = card / "config.cfg";
        // A row without bytes leaves the name unused, which makes the save create the file.
        if (c.before) WriteFile(file, *c.before);
        EXPECT_EQ(ReadSettingsFile(file), c.shown);
        const auto failure = SaveSettingsFile(file, c.saved);
        // The text after << is evaluated only when the check fails, so failure is not dereferenced
        // while it is empty.
        EXPECT_FALSE(failure) << failure->Describe();
        EXPECT_EQ(ReadFile(file), c.after);
        // Reading back ties the two functions together: values within range must return exactly as
        // they were saved.
        EXPECT_EQ(ReadSettingsFile(file), c.saved);
    }
}

TEST(SettingsFilesTest, ExistingFileIsChangedInPlaceNotReplaced) {
    test::TempDir card;
    const fs::path file = card / "config.cfg";
    WriteFile(file, Pattern(45));
    // The inode number identifies the file. Writing a temporary file and renaming it over the old
    // one would give another number even with identical content.
    struct stat before {};
    ASSERT_EQ(::stat(file.c_str(), &before), 0);
    ASSERT_FALSE(SaveSettingsFile(file, kEdited));
    struct stat after {};
    ASSERT_EQ(::stat(file.c_str(), &after), 0);
    // The same file, not a new one renamed over it: the camera's card keeps
    // no half-made copies and a pulled card cannot leave it empty.
    EXPECT_EQ(after.st_ino, before.st_ino);
}

TEST(SettingsFilesTest, UnusableTargetsFailAndChangeNothing) {
    struct Case {
        const char* name;
        void (*make)(const fs::path& file);
    };
    // Opening a FIFO in the ordinary blocking way waits for the other end, so code that opened one
    // without care would hang this test instead of failing it.
    const Case cases[] = {
        {"a folder", [](const fs::path& f) { fs::create_directory(f); }},
        {"a link to /dev/full", [](const fs::path& f) { fs::create_symlink("/dev/full", f); }},
        {"a FIFO: there, but no file to read", [](const fs::path& f) { ASSERT_EQ(::mkfifo(f.c_str(), 0600), 0); }},
        {"a dangling link", [](const fs::path& f) { fs::create_symlink("missing-target/config.cfg", f); }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        test::TempDir card;
        for (const char* name : {"config.cfg", "data_time.cfg"}) {
            const fs::path file = card / name;
            c.make(file);
            // Taken without following links, so for a link this is the type of the link itself,
            // and one replaced by a regular file would be noticed.
            const auto type = fs::symlink_status(file).type();
            const auto when = ModifiedAt(file);
            // A target that cannot be read is no error for the reader: it answers with the
            // defaults.
            EXPECT_EQ(ReadSettingsFile(file), CameraSettings{});
            const auto failure =
                name[0] == 'c' ? SaveSettingsFile(file, kEdited) : SaveClockFile(file, "2017 01 01 08 05 09");
            EXPECT_TRUE(failure) << name;
            EXPECT_EQ(fs::symlink_status(file).type(), type) << name;
            // A folder's time changes when an entry is made in it, so this also catches a file put
            // inside the folder that has the settings file's name.
            EXPECT_EQ(ModifiedAt(file).tv_nsec, when.tv_nsec) << name;
            EXPECT_EQ(ModifiedAt(file).tv_sec, when.tv_sec) << name;
        }
        // The link's target is relative and so resolves inside the card folder; anything created
        // through it would appear there.
        EXPECT_FALSE(fs::exists(card / "missing-target")) << "nothing created behind a link";
    }
}

// A full, read-only or pulled card: the save fails with the card's own
// reason, and what was on the card stays as it was; a file the save began
// is not left behind empty.
TEST(SettingsFilesTest, CardThatTakesNoWriteKeepsWhatItHad) {
    test::ScratchMedium probe;
    if (!probe.Available()) GTEST_SKIP() << "no scratch file system: " << probe.Why();
    constexpr char kClock[] = "2017 01 01 08 05 09";
    struct Case {
        const char* name;
        bool full;
        bool readOnly;
        // These hold both the content to put on the card and what a failed save must leave. An
        // empty value means no file at all, which differs from Bytes{}, a file of no length.
        std::optional<Bytes> config, clock;  // before; none: no file
        int error;                           // 0: the save succeeds
    };
    const Bytes config = WithSettings(Pattern(45), {3, 1, 1, 2, 0});
    // The 19 leaves out the terminating zero of the array.
    const Bytes clock(kClock, kClock + 19);
    // An empty file on a full card fails like an absent one, because its first bytes need space.
    // Files that already have their full length need none, so that row alone expects success.
    const Case cases[] = {
        {"full, no files", true, false, std::nullopt, std::nullopt, ENOSPC},
        {"full, empty files", true, false, Bytes{}, Bytes{}, ENOSPC},
        // Bytes already on the card are rewritten where they are.
        {"full, files there", true, false, config, clock, 0},
        {"read-only, no files", false, true, std::nullopt, std::nullopt, EROFS},
        {"read-only, files there", false, true, config, clock, EROFS},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        test::ScratchMedium card;
        ASSERT_TRUE(card.Available());
        // The files are put down before the card is filled or made read-only; afterwards this
        // setup would fail itself.
        if (c.config) WriteFile(card / "config.cfg", *c.config);
        if (c.clock) WriteFile(card / "data_time.cfg", *c.clock);
        if (c.full) {
            ASSERT_TRUE(card.Fill());
        }
        if (c.readOnly) {
            ASSERT_TRUE(card.MakeReadOnly());
        }

        const auto configFailure = SaveSettingsFile(card / "config.cfg", kEdited);
        const auto clockFailure = SaveClockFile(card / "data_time.cfg", "2016 05 25 13 30 36");
        if (c.error == 0) {
            EXPECT_FALSE(configFailure) << configFailure->Describe();
            EXPECT_FALSE(clockFailure) << clockFailure->Describe();
            EXPECT_EQ(ReadSettingsFile(card / "config.cfg"), kEdited);
            const Bytes text = ReadFile(card / "data_time.cfg");
            EXPECT_EQ(std::string(text.begin(), text.end()), "2016 05 25 13 30 36");
            continue;
        }
        // These two stop the test before the reason is read from a failure that did not occur.
        ASSERT_TRUE(configFailure);
        ASSERT_TRUE(clockFailure);
        EXPECT_EQ(configFailure->error, c.error) << configFailure->Describe();
        EXPECT_EQ(clockFailure->error, c.error) << clockFailure->Describe();
        // A file that was there must have its old bytes, which for an empty one means it is still
        // empty. One that was not there must not have been left by the attempt.
        for (const auto& [name, before] : {std::pair{"config.cfg", c.config}, std::pair{"data_time.cfg", c.clock}}) {
            if (before) {
                EXPECT_EQ(ReadFile(card / name), *before) << name;
            } else {
                EXPECT_FALSE(fs::exists(card / name)) << name << " left behind";
            }
        }
    }
}

TEST(SettingsFilesTest, VanishedCardFolderSaysItIsGone) {
    test::TempDir root;
    const fs::path card = root / "card";
    fs::create_directory(card);
    // Only the card's own folder goes and its parent stays, as when a card is pulled. Both saves
    // must report the absent path and must not make the folder again.
    fs::remove(card);
    const auto configFailure = SaveSettingsFile(card / "config.cfg", kEdited);
    const auto clockFailure = SaveClockFile(card / "data_time.cfg", "2016 05 25 13 30 36");
    ASSERT_TRUE(configFailure);
    ASSERT_TRUE(clockFailure);
    EXPECT_EQ(configFailure->error, ENOENT);
    EXPECT_EQ(clockFailure->error, ENOENT);
    EXPECT_FALSE(fs::exists(card));
}

TEST(SettingsFilesTest, ClockTextHasNineteenCharactersOrNone) {
    struct Case {
        ClockFields fields;
        const char* text;  // null: not written
    };
    // The text is four digits and five groups of a space and two digits, 4 + 5 * 3 = 19. Years 999
    // and 10000 would need three and five digits, so they are refused along with month 13 and hour
    // 24.
    const Case cases[] = {
        {{2017, 1, 1, 8, 5, 9}, "2017 01 01 08 05 09"},
        {{2016, 5, 25, 13, 30, 36}, "2016 05 25 13 30 36"},
        {{9999, 12, 31, 23, 59, 59}, "9999 12 31 23 59 59"},
        // What a failed time conversion gave: never written.
        {{0, 0, 0, -1, -1, -1}, nullptr},
        {{999, 1, 1, 0, 0, 0}, nullptr},
        {{10000, 1, 1, 0, 0, 0}, nullptr},
        {{2017, 13, 1, 0, 0, 0}, nullptr},
        {{2017, 1, 1, 24, 0, 0}, nullptr},
    };
    for (const Case& c : cases) {
        const auto text = FormatClockText(c.fields);
        if (c.text) {
            ASSERT_TRUE(text) << c.text;
            EXPECT_EQ(*text, c.text);
            // What the formatter makes must pass the check that SaveClockFile's texts are held to,
            // or a valid time could not be saved.
            EXPECT_TRUE(IsClockText(*text));
        } else {
            EXPECT_FALSE(text) << c.fields.year << "-" << c.fields.month << " " << c.fields.hour;
        }
    }
    // The first of these is itself 19 characters long, so length alone does not decide. The others
    // are one character short, have the wrong separators, or end in a line break.
    for (const char* bad :
         {"   0 00 00 -1 -1 -1", "2017 01 01 08 05 0", "2017-01-01 08:05:09", "2017 01 01 08 05 09\n"})
        EXPECT_FALSE(IsClockText(bad)) << bad;
}

TEST(SettingsFilesTest, ClockFileHoldsExactlyTheText) {
    test::TempDir card;
    const fs::path file = card / "data_time.cfg";
    ASSERT_FALSE(SaveClockFile(file, "2017 01 01 08 05 09"));
    // Spelled out byte by byte to show that neither a line break nor a zero byte follows the text.
    const Bytes expected = {'2', '0', '1', '7', ' ', '0', '1', ' ', '0', '1',
                            ' ', '0', '8', ' ', '0', '5', ' ', '0', '9'};
    EXPECT_EQ(ReadFile(file), expected);

    // A longer old text is cut to the new one, after it is written.
    WriteFile(file, Bytes(40, 'x'));
    ASSERT_FALSE(SaveClockFile(file, "2016 05 25 13 30 36"));
    EXPECT_EQ(ReadFile(file).size(), 19u);

    const Bytes kept = ReadFile(file);
    // A text that is not a clock text is refused before the file is changed, so the last good time
    // stays on the card.
    EXPECT_TRUE(SaveClockFile(file, "   0 00 00 -1 -1 -1"));
    EXPECT_EQ(ReadFile(file), kept);
}

}  // namespace
}  // namespace lkv::camera
