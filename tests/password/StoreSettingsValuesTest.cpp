// SPDX-License-Identifier: GPL-3.0-or-later
// The password's values in the real settings store: byte strings come back
// byte for byte, also from the file after a fresh start.

#include "tools/password/StoreSettingsValues.h"

#include "FakeSettings.h"
#include "tests/support/TempDir.h"
#include "tools/password/PasswordVault.h"

#include <gtest/gtest.h>

#include <fstream>
#include <limits>
#include <sstream>

namespace lkv {
namespace {

std::string AllBytes() {
    std::string bytes;
    for (int b = 0; b < 256; ++b) bytes.push_back(char(b));
    return bytes;
}

std::string FileText(const std::filesystem::path& path) {
    std::ifstream in(path, std::ios::binary);
    std::ostringstream out;
    out << in.rdbuf();
    return out.str();
}

class StoreSettingsValuesTest : public ::testing::Test {
  protected:
    test::TempDir temp;
    SettingsStore store{temp.path()};
    StoreSettingsValues values{store};
};

TEST_F(StoreSettingsValuesTest, ByteStringsSurviveTheFile) {
    const std::string cases[] = {
        "",
        "$y$j9T$abcdefghijklmnop$0123456789ABCDEFGHIJKLMNOPQRSTUVWXYZabcde",
        test::EarlierForm("old-pw"),
        test::EarlierForm("\xE5\xAF\x86\xE7\xA0\x81"),  // UTF-8 text, inverted
        std::string("a\0b\"c\\d\ne\rf\tg", 14),
        AllBytes(),
    };
    for (const std::string& bytes : cases) {
        ASSERT_TRUE(values.WriteString(settings::kPasswordValue, bytes));
        EXPECT_EQ(values.ReadString(settings::kPasswordValue), bytes);
        // A second program start reads the same bytes from the file.
        const SettingsStore again(temp.path());
        EXPECT_EQ(StoreSettingsValues(again).ReadString(settings::kPasswordValue), bytes);
    }
    // The values sit under the password key of the store, by their own names.
    EXPECT_TRUE(store.ReadString(settings::kPasswordKey, settings::kPasswordValue));
    EXPECT_NE(FileText(store.file()).find("[SOFTWARE\\LKV20\\conf]"), std::string::npos);
}

TEST_F(StoreSettingsValuesTest, TextBeyondBytesReadsAsMissing) {
    ASSERT_TRUE(
        store.WriteString(settings::kPasswordKey, settings::kPasswordValue, QStringLiteral("pass\u20ACword")).ok());
    EXPECT_EQ(values.ReadString(settings::kPasswordValue), std::nullopt);
    // Such a value is no record: the dialog starts in mode 0.
    EXPECT_FALSE(PasswordVault(values).HasPassword());
}

TEST_F(StoreSettingsValuesTest, NumbersOutsideTheStoresRangeAreRefused) {
    ASSERT_TRUE(values.WriteInteger(settings::kPasswordLengthValue, 7));
    for (const std::int64_t bad : {std::int64_t(-1), std::int64_t(std::numeric_limits<std::uint32_t>::max()) + 1}) {
        EXPECT_FALSE(values.WriteInteger(settings::kPasswordLengthValue, bad)) << bad;
        EXPECT_EQ(values.ReadInteger(settings::kPasswordLengthValue), 7);
    }
    ASSERT_TRUE(values.WriteInteger(settings::kPasswordLengthValue, std::numeric_limits<std::uint32_t>::max()));
    EXPECT_EQ(values.ReadInteger(settings::kPasswordLengthValue), std::numeric_limits<std::uint32_t>::max());
    // A number is not a string and the other way round.
    EXPECT_EQ(values.ReadString(settings::kPasswordLengthValue), std::nullopt);
}

TEST_F(StoreSettingsValuesTest, RemovalAndFailedWritesAreReported) {
    EXPECT_TRUE(values.Remove(settings::kPasswordLengthValue));  // never there
    ASSERT_TRUE(values.WriteString(settings::kPasswordLengthValue, "7"));
    EXPECT_TRUE(values.Remove(settings::kPasswordLengthValue));
    EXPECT_EQ(values.ReadString(settings::kPasswordLengthValue), std::nullopt);

    // A store that cannot write says so, and keeps nothing.
    std::ofstream(temp / "blocker") << "a file where the folder should be";
    const SettingsStore blocked(temp / "blocker");
    StoreSettingsValues failing(blocked);
    EXPECT_FALSE(failing.WriteString(settings::kPasswordValue, "x"));
    EXPECT_EQ(failing.ReadString(settings::kPasswordValue), std::nullopt);
}

}  // namespace
}  // namespace lkv
