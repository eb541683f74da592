// SPDX-License-Identifier: GPL-3.0-or-later
#include "skin/store/Language.h"

#include <gtest/gtest.h>

#include <unistd.h>

#include <filesystem>
#include <fstream>

namespace lkv {
namespace {

// Checks the choice among four languages, first from the locale alone and then from a directory
// together with a locale, where a file named JAPAN.DAT outweighs the locale. The territory does
// not matter: ru_UA gives Russian just as ru_RU does.
TEST(LanguageForLocale, MapsTheFourLanguagesAndFallsBackToEnglish) {
    struct Case {
        const char* locale;
        LanguageId expected;
    } cases[] = {
        {"en_US", kLangEnglish}, {"en_GB", kLangEnglish}, {"ja_JP", kLangJapanese}, {"ko_KR", kLangKorean},
        {"ru_RU", kLangRussian}, {"ru_UA", kLangRussian}, {"de_DE", kLangEnglish},  {"fr_FR", kLangEnglish},
        {"zh_CN", kLangEnglish}, {"C", kLangEnglish},
    };
    for (const Case& c : cases)
        EXPECT_EQ(LanguageForLocale(QLocale(QString::fromLatin1(c.locale))), c.expected) << c.locale;
}

// Gives each test two empty directories under a root named after the process and the test, so
// parallel runs do not meet.
class MarkerFile : public ::testing::Test {
  protected:
    void SetUp() override {
        root_ = std::filesystem::temp_directory_path() /
                ("lkv-language-" + std::to_string(::getpid()) + "-" +
                 std::string(::testing::UnitTest::GetInstance()->current_test_info()->name()));
        std::filesystem::create_directories(root_ / "program");
        std::filesystem::create_directories(root_ / "elsewhere");
    }
    void TearDown() override { std::filesystem::remove_all(root_); }
    std::filesystem::path root_;
};

TEST_F(MarkerFile, OnlyTheWorkingDirectoryCounts) {
    const QLocale german(QLocale::German, QLocale::Germany);
    const QLocale korean(QLocale::Korean, QLocale::SouthKorea);
    EXPECT_EQ(ChooseLanguage(root_ / "program", german), kLangEnglish);
    // The stream is a temporary: the file is created and closed again within this statement,
    // before the next lookup.
    std::ofstream(root_ / "program" / "JAPAN.DAT");  // empty: only its presence counts
    EXPECT_EQ(ChooseLanguage(root_ / "program", german), kLangJapanese);
    // The marker beats even a locale that has a language of its own here.
    EXPECT_EQ(ChooseLanguage(root_ / "program", korean), kLangJapanese);
    // Beside the program but started from another directory: not found.
    EXPECT_EQ(ChooseLanguage(root_ / "elsewhere", korean), kLangKorean);
    // The name is matched as written.
    std::ofstream(root_ / "elsewhere" / "japan.dat");
    // German has no language of its own, so a match with the lower-case name would show as
    // Japanese.
    EXPECT_EQ(ChooseLanguage(root_ / "elsewhere", german), kLangEnglish);
}

}  // namespace
}  // namespace lkv
