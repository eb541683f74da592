// SPDX-License-Identifier: GPL-3.0-or-later
#include "platform/settings/SettingsNames.h"
#include "platform/settings/SettingsStore.h"
#include "tests/support/TempDir.h"

#include <gtest/gtest.h>

#include <sys/resource.h>
#include <sys/stat.h>
#include <csignal>
#include <cstdlib>
#include <fstream>
#include <sstream>
#include <thread>

namespace lkv {
namespace {

namespace fs = std::filesystem;

// Reads in binary, so line ends and zero bytes are compared as they are. A file that cannot be
// opened gives an empty string.
std::string ReadBytes(const fs::path& path) {
    std::ifstream in(path, std::ios::binary);
    std::ostringstream out;
    out << in.rdbuf();
    return out.str();
}

// Writes past the store, so a test can plant text the store would not produce. Existing content is
// replaced and missing parent folders are made.
void WriteBytes(const fs::path& path, const std::string& bytes) {
    fs::create_directories(path.parent_path());
    std::ofstream(path, std::ios::binary) << bytes;
}

// Keeps the permission bits and drops the file type, so the result compares directly with values
// such as 0600.
mode_t ModeOf(const fs::path& path) {
    struct stat info {};
    EXPECT_EQ(::stat(path.c_str(), &info), 0) << path;
    return info.st_mode & 07777;
}

// Sorted, because a directory iterator gives no fixed order. Names with a leading dot are listed
// too, so a leftover temporary file would show.
std::vector<std::string> FolderNames(const fs::path& folder) {
    std::vector<std::string> names;
    for (const auto& entry : fs::directory_iterator(folder)) names.push_back(entry.path().filename().string());
    std::sort(names.begin(), names.end());
    return names;
}

// The store works in a folder "config" that the fixture itself does not make. The temporary folder
// must stay declared before the store, whose initialiser uses its path.
class SettingsStoreTest : public ::testing::Test {
  protected:
    test::TempDir temp;
    SettingsStore store{temp.path() / "config"};
};

// Each sample is used both as the value and inside the value's name, so quoting and escaping must
// hold on both sides of the equals sign.
TEST_F(SettingsStoreTest, TextAndNamesSurviveTheFileWhateverTheyHold) {
    const std::vector<QString> samples = {
        QString(),
        QStringLiteral("a=b=c"),
        QStringLiteral("line one\nline two\r\n"),
        QStringLiteral("quote \" backslash \\ tab \t end\\"),
        QStringLiteral("[Software\\Other]"),
        QStringLiteral("; not a comment"),
        QStringLiteral("  padded  "),
        QStringLiteral("\\u0041 is not an escape here"),
        QString::fromUtf8("日本語 Ёлка 🚗"),
        QString(QChar(0x01)) + QChar(0x7f) + QChar(0x1f),
        QString(QChar(0xD800)) + QStringLiteral("lone surrogate"),
        QStringLiteral("$y$j9T$abc/def.$XYZ0123"),
    };
    for (qsizetype i = 0; i < qsizetype(samples.size()); ++i) {
        // The index keeps the names distinct and gives the empty sample a usable name.
        const QString name = QStringLiteral("name %1 ").arg(i) + samples[i];
        ASSERT_TRUE(store.WriteString(settings::kPasswordKey, name, samples[i]).ok()) << i;
    }
    // A second store on the same folder, so the values must come from the file and not from
    // anything the first one holds in memory.
    const SettingsStore reopened(temp.path() / "config");
    for (qsizetype i = 0; i < qsizetype(samples.size()); ++i) {
        const QString name = QStringLiteral("name %1 ").arg(i) + samples[i];
        // An empty QString equals a null one, so the first sample has to come back as empty text
        // but not as a missing value.
        EXPECT_EQ(reopened.ReadString(settings::kPasswordKey, name), samples[i]) << i;
    }
}

TEST_F(SettingsStoreTest, NumbersKeepTheirTypeAndFullRange) {
    // The last number has its top bit set, which a signed 32-bit parse would reject or turn
    // negative.
    for (std::uint32_t number : {0u, 1u, 11001u, 0x00c8a040u, 0xffffffffu}) {
        ASSERT_TRUE(store.WriteDword(settings::kSystemColorKey, settings::kBaseColorValue, number).ok());
        EXPECT_EQ(store.ReadDword(settings::kSystemColorKey, settings::kBaseColorValue), number);
        // A number is not converted to text, and the digits written as text below are not
        // converted to a number; asking for the wrong type reads as missing.
        EXPECT_EQ(store.ReadString(settings::kSystemColorKey, settings::kBaseColorValue), std::nullopt);
    }
    ASSERT_TRUE(store.WriteString(settings::kBrowserEmulationKey, settings::kBrowserEmulationValue, "11001").ok());
    EXPECT_EQ(store.ReadDword(settings::kBrowserEmulationKey, settings::kBrowserEmulationValue), std::nullopt);
}

TEST_F(SettingsStoreTest, MissingValuesReadAsNothing) {
    EXPECT_EQ(store.ReadString(settings::kPasswordKey, settings::kPasswordValue), std::nullopt);
    // Now the key exists but the wanted value does not, which must read the same as a missing key.
    ASSERT_TRUE(store.WriteString(settings::kPasswordKey, settings::kPasswordLengthValue, "5").ok());
    EXPECT_EQ(store.ReadString(settings::kPasswordKey, settings::kPasswordValue), std::nullopt);
    EXPECT_EQ(store.ReadString(u"SOFTWARE\\LKV20", settings::kPasswordLengthValue), std::nullopt);
    // Removing what is not there counts as success, so callers need not check first.
    EXPECT_TRUE(store.Remove(settings::kPasswordKey, u"never written").ok());
}

// Key and value names ignore case, and one backslash before or after the key makes no difference.
TEST_F(SettingsStoreTest, KeysAndNamesMatchWithoutRegardToCase) {
    ASSERT_TRUE(store.WriteString(u"SOFTWARE\\LKV20\\conf", u"USER_PASSWORD", "x").ok());
    EXPECT_EQ(store.ReadString(u"Software\\lkv20\\CONF\\", u"user_password"), QStringLiteral("x"));
    ASSERT_TRUE(store.WriteString(u"\\software\\Lkv20\\Conf", u"User_Password", "y").ok());
    EXPECT_EQ(store.ReadString(u"SOFTWARE\\LKV20\\conf", u"USER_PASSWORD"), QStringLiteral("y"));
    // The second write must update the existing entry; had it added another, its spelling would be
    // in the file.
    EXPECT_EQ(ReadBytes(store.file()).find("User_Password"), std::string::npos) << "first spelling is kept";
}

TEST_F(SettingsStoreTest, BatchReplacesTheOldPasswordFormInOneWrite) {
    ASSERT_TRUE(store.WriteString(settings::kPasswordKey, settings::kPasswordLengthValue, "6").ok());
    ASSERT_TRUE(store.WriteString(settings::kPasswordKey, settings::kPasswordValue, "inverted").ok());
    // One Apply call carries both changes: the new text replaces the old value and the length
    // entry goes away. The two writes above set up the old form.
    const SettingsChange changes[] = {
        SettingsChange::String(settings::kPasswordKey.toString(), settings::kPasswordValue.toString(), "$y$hash"),
        SettingsChange::Removal(settings::kPasswordKey.toString(), settings::kPasswordLengthValue.toString()),
    };
    ASSERT_TRUE(store.Apply(changes).ok());
    EXPECT_EQ(store.ReadString(settings::kPasswordKey, settings::kPasswordValue), QStringLiteral("$y$hash"));
    EXPECT_EQ(store.ReadString(settings::kPasswordKey, settings::kPasswordLengthValue), std::nullopt);
}

TEST_F(SettingsStoreTest, FileIsPrivateWhateverTheUmask) {
    // With a mask of 0 the system removes no permission bits, so the modes below must come from
    // the store itself. The mask belongs to the whole process and is put back before the first
    // ASSERT, which would leave the test early.
    const mode_t previous = ::umask(0);
    const auto first = store.WriteString(settings::kPasswordKey, settings::kPasswordValue, "a");
    // The first write creates the file and this one meets an existing file; the mode has to be
    // right after both.
    const auto second = store.WriteString(settings::kPasswordKey, settings::kPasswordValue, "b");
    ::umask(previous);
    ASSERT_TRUE(first.ok()) << first.error.toStdString();
    ASSERT_TRUE(second.ok()) << second.error.toStdString();
    EXPECT_EQ(ModeOf(store.folder()), 0700u);
    EXPECT_EQ(ModeOf(store.file()), 0600u);
    EXPECT_EQ(ModeOf(store.folder() / ".settings.lock"), 0600u);
}

TEST_F(SettingsStoreTest, OpenFolderIsMadePrivateBeforeTheFirstWrite) {
    // The folder exists before the store touches it, with 0755, so making new folders private
    // would not be enough here.
    fs::create_directories(store.folder());
    ::chmod(store.folder().c_str(), 0755);
    ASSERT_TRUE(store.WriteDword(settings::kSystemColorKey, settings::kBaseColorValue, 7).ok());
    EXPECT_EQ(ModeOf(store.folder()), 0700u);
}

TEST_F(SettingsStoreTest, InvalidKeyIsRefusedAndNothingIsWritten) {
    // In turn: no key at all, separators without a name, an empty part in the middle, and a line
    // break, which would split a header line in the file.
    for (QStringView key : {u"", u"\\\\", u"Software\\\\LKV20", u"Soft\nware"}) {
        const auto result = store.WriteString(key, u"v", "x");
        EXPECT_FALSE(result.ok()) << key.toString().toStdString();
    }
    // A refused key must not even leave an empty settings file behind.
    EXPECT_FALSE(fs::exists(store.file()));
}

TEST(SettingsStoreFailure, FolderThatCannotExistIsReported) {
    test::TempDir temp;
    WriteBytes(temp / "plain-file", "not a folder");
    const SettingsStore store(temp / "plain-file");  // even root cannot make a folder inside a file
    const auto result = store.WriteString(settings::kPasswordKey, settings::kPasswordValue, "x");
    EXPECT_FALSE(result.ok());
    // The message has to name the path, so that a user can tell which folder failed.
    EXPECT_TRUE(result.error.contains("plain-file")) << result.error.toStdString();
    EXPECT_EQ(ReadBytes(temp / "plain-file"), "not a folder");
}

// A write that the file system cuts short (here by the file size limit, which binds root too) leaves the old
// file as it was and no temporary file behind.
TEST_F(SettingsStoreTest, FailedWriteKeepsTheOldFile) {
    ASSERT_TRUE(store.WriteString(settings::kPasswordKey, settings::kPasswordValue, "old").ok());
    // The exact bytes are kept, as reading the value back alone would not show other changes to
    // the file.
    const std::string before = ReadBytes(store.file());

    rlimit saved{};
    ASSERT_EQ(::getrlimit(RLIMIT_FSIZE, &saved), 0);
    // Crossing the limit raises SIGXFSZ, which ends the process by default. When it is ignored,
    // the write call fails with an error that the store can report.
    const auto previousHandler = std::signal(SIGXFSZ, SIG_IGN);
    rlimit small = saved;
    // Only the soft limit is lowered, so it can be raised again without privileges.
    small.rlim_cur = 512;
    ASSERT_EQ(::setrlimit(RLIMIT_FSIZE, &small), 0);
    // 4096 characters cannot fit in 512 bytes, so this write breaks off part way. The limit and
    // the signal handler cover the whole process, so both are restored before the results are
    // checked.
    const auto result = store.WriteString(settings::kPasswordKey, settings::kPasswordValue, QString(4096, u'n'));
    ::setrlimit(RLIMIT_FSIZE, &saved);
    std::signal(SIGXFSZ, previousHandler);

    EXPECT_FALSE(result.ok());
    EXPECT_EQ(ReadBytes(store.file()), before);
    EXPECT_EQ(store.ReadString(settings::kPasswordKey, settings::kPasswordValue), QStringLiteral("old"));
    // Exactly the lock file and the old settings file; a temporary file left by the broken write
    // would be a third name.
    EXPECT_EQ(FolderNames(store.folder()), (std::vector<std::string>{".settings.lock", "settings.ini"}));
}

// A file that exists but cannot be read must not be taken for an empty one, or the write would
// replace its contents.
TEST_F(SettingsStoreTest, UnreadableFileIsNeverOverwritten) {
    fs::create_directories(store.file());  // a folder where the file belongs: opens, but cannot be read
    WriteBytes(store.file() / "inside", "kept");
    const auto result = store.WriteString(settings::kPasswordKey, settings::kPasswordValue, "x");
    EXPECT_FALSE(result.ok());
    EXPECT_EQ(ReadBytes(store.file() / "inside"), "kept");
    EXPECT_EQ(FolderNames(store.folder()), (std::vector<std::string>{".settings.lock", "settings.ini"}));
}

// File text and what reading it must give; an empty optional means the value counts as missing.
struct DamagedCase {
    const char* what;
    std::string text;
    std::optional<QString> expected;  // value "v" of key "K"
};

// Damage costs only the lines it touches: a bad line yields no value, and good lines around it
// still count.
TEST_F(SettingsStoreTest, DamagedFileYieldsWhatStillParses) {
    const std::string good = "\"v\"=\"good\"\n";
    // The first text begins with a zero byte, so its length of 6 is given; without it the string
    // would end at once. In the damaged header case, "other" must not fall to the key K opened
    // before it, so "good" stays. In the duplicate case [k] and "V" match [K] and "v" regardless
    // of case, and the later line wins.
    const std::vector<DamagedCase> cases = {
        {"binary garbage around", std::string("\x00\xff\xfe[\x01\n", 6) + "[K]\n" + good + "\xc3\x28\n", "good"},
        {"value before any key", "\"v\"=\"stray\"\n", std::nullopt},
        {"unclosed text", "[K]\n\"v\"=\"abc\n", std::nullopt},
        {"unknown escape", "[K]\n\"v\"=\"a\\qb\"\n", std::nullopt},
        {"short \\u escape", "[K]\n\"v\"=\"\\u12\"\n", std::nullopt},
        {"trailing text", "[K]\n\"v\"=\"a\" junk\n", std::nullopt},
        {"damaged header hides its values", "[K]\n" + good + "[K\n\"v\"=\"other\"\n", "good"},
        {"later duplicate wins", "[K]\n" + good + "[k]\n\"V\"=\"second\"\n", "second"},
        {"no final newline, CRLF", "[K]\r\n\"v\"=\"crlf\"", "crlf"},
        {"truncated mid-line after a good value", "[K]\n" + good + "\"w\"=\"tru", "good"},
        {"number where text is asked", "[K]\n\"v\"=dword:00000001\n", std::nullopt},
    };
    for (const DamagedCase& c : cases) {
        // The file is replaced behind the same store object, so the store must not answer from an
        // earlier read.
        WriteBytes(store.file(), c.text);
        EXPECT_EQ(store.ReadString(u"K", u"v"), c.expected) << c.what;
    }
}

TEST_F(SettingsStoreTest, DamagedNumbersAreSkipped) {
    // One to eight hexadecimal digits in either case are accepted: 2a is 2 * 16 + 10 = 42. No
    // digits, nine digits, a sign, a 0x prefix or a trailing letter make the value missing; common
    // C conversion functions would let some of these through.
    const std::vector<std::pair<std::string, std::optional<std::uint32_t>>> cases = {
        {"dword:0000002a", 42u},           {"dword:2A", 42u},          {"dword:", std::nullopt},
        {"dword:123456789", std::nullopt}, {"dword:-1", std::nullopt}, {"dword:+1", std::nullopt},
        {"dword:0x1", std::nullopt},       {"dword:1g", std::nullopt},
    };
    for (const auto& [text, expected] : cases) {
        WriteBytes(store.file(), "[K]\n\"n\"=" + text + "\n");
        EXPECT_EQ(store.ReadDword(u"K", u"n"), expected) << text;
    }
}

TEST_F(SettingsStoreTest, WriteOverDamagedFileKeepsTheReadableValues) {
    // The value "broken" lacks its closing quote and the line after it is no entry, yet neither
    // may cost "keep" when the store writes the file again.
    WriteBytes(store.file(), "[K]\n\"keep\"=\"yes\"\n\"broken\"=\"\n@@@\n");
    ASSERT_TRUE(store.WriteDword(u"K", u"added", 5).ok());
    EXPECT_EQ(store.ReadString(u"K", u"keep"), QStringLiteral("yes"));
    EXPECT_EQ(store.ReadDword(u"K", u"added"), 5u);
}

TEST_F(SettingsStoreTest, OversizedFileIsReadInPartAndNotRewritten) {
    std::string text = "[K]\n\"v\"=\"early\"\n";
    // A comment line as long as the limit pushes "late" past it, whatever the constant's value.
    text += "; " + std::string(SettingsStore::kMaxFileBytes, 'x') + "\n\"late\"=\"beyond the limit\"\n";
    WriteBytes(store.file(), text);
    EXPECT_EQ(store.ReadString(u"K", u"v"), QStringLiteral("early"));
    EXPECT_EQ(store.ReadString(u"K", u"late"), std::nullopt);
    // The store saw only part of the file, so rewriting it would drop the rest; the write is
    // refused and the bytes stay the same.
    EXPECT_FALSE(store.WriteString(u"K", u"v", "new").ok());
    EXPECT_EQ(ReadBytes(store.file()), text);
}

// Each write rereads the file under the lock, so concurrent writers lose none of each other's values.
TEST_F(SettingsStoreTest, ConcurrentWritersLoseNothing) {
    constexpr int kPerWriter = 25;
    // Each thread has a store of its own, so the two meet only at the file and its lock, as two
    // running programs would. The names a0 to a24 and b0 to b24 do not overlap, so one missing
    // afterwards is a lost write.
    auto writer = [this](char tag) {
        const SettingsStore own(temp.path() / "config");
        for (int i = 0; i < kPerWriter; ++i) {
            const auto result = own.WriteDword(u"K", QStringLiteral("%1%2").arg(tag).arg(i), std::uint32_t(i));
            EXPECT_TRUE(result.ok()) << result.error.toStdString();
        }
    };
    std::thread a(writer, 'a');
    std::thread b(writer, 'b');
    // Both threads must be done before the values are counted, and before the lambda they refer to
    // goes out of scope.
    a.join();
    b.join();
    for (char tag : {'a', 'b'}) {
        for (int i = 0; i < kPerWriter; ++i) {
            EXPECT_EQ(store.ReadDword(u"K", QStringLiteral("%1%2").arg(tag).arg(i)), std::uint32_t(i)) << tag << i;
        }
    }
}

TEST(SettingsStoreRoot, ConfigRootFollowsTheXdgRules) {
    const char* savedConfig = std::getenv("XDG_CONFIG_HOME");
    // Copied, because setenv may invalidate the text getenv pointed to. The pointer itself is used
    // later only to tell an unset variable from a set one.
    const std::string keptConfig = savedConfig ? savedConfig : "";
    const char* savedHome = std::getenv("HOME");
    const std::string keptHome = savedHome ? savedHome : "";

    ::setenv("HOME", "/home/someone", 1);
    ::setenv("XDG_CONFIG_HOME", "/elsewhere/cfg", 1);
    // Both variables are set here, so this shows that an absolute XDG_CONFIG_HOME wins over HOME.
    EXPECT_EQ(SettingsStore::DefaultConfigRoot(), fs::path("/elsewhere/cfg"));
    ::setenv("XDG_CONFIG_HOME", "relative/cfg", 1);  // relative paths are to be ignored
    EXPECT_EQ(SettingsStore::DefaultConfigRoot(), fs::path("/home/someone/.config"));
    ::unsetenv("XDG_CONFIG_HOME");
    EXPECT_EQ(SettingsStore::DefaultConfigRoot(), fs::path("/home/someone/.config"));
    // The file goes into the program's own subfolder of the given root.
    EXPECT_EQ(SettingsStore(fs::path("/r")).file(), fs::path("/r/lkv20-player/settings.ini"));

    // The checks above are EXPECTs, which do not leave the test, so this restoring is reached even
    // when one fails. A variable that was unset is unset again, not set to an empty text.
    savedConfig ? ::setenv("XDG_CONFIG_HOME", keptConfig.c_str(), 1) : ::unsetenv("XDG_CONFIG_HOME");
    savedHome ? ::setenv("HOME", keptHome.c_str(), 1) : ::unsetenv("HOME");
}

}  // namespace
}  // namespace lkv
