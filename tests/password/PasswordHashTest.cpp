// SPDX-License-Identifier: GPL-3.0-or-later
#include "tools/password/PasswordHash.h"

#include "tools/password/ConstantTime.h"

#include <gtest/gtest.h>

#include <ostream>
#include <string>

namespace lkv {
namespace {

TEST(PasswordHash, RoundTripsAndRejectsOtherTexts) {
    const std::optional<std::string> hash = HashPassword("Secret-1");
    ASSERT_TRUE(hash);
    EXPECT_TRUE(hash->starts_with("$y$"));
    EXPECT_TRUE(LooksLikeYescrypt(*hash));
    EXPECT_EQ(hash->find("Secret-1"), std::string::npos);

    EXPECT_TRUE(HashMatches("Secret-1", *hash));
    for (const char* other : {"secret-1", "Secret-", "Secret-1 ", "", "Secret-12"}) {
        EXPECT_FALSE(HashMatches(other, *hash)) << other;
    }
}

TEST(PasswordHash, EachHashHasItsOwnSalt) {
    const std::optional<std::string> first = HashPassword("same");
    const std::optional<std::string> second = HashPassword("same");
    ASSERT_TRUE(first && second);
    // Equal texts give different hashes, so a stored value can be checked only through
    // HashMatches, not by hashing again and comparing.
    EXPECT_NE(*first, *second);
    EXPECT_TRUE(HashMatches("same", *first));
    EXPECT_TRUE(HashMatches("same", *second));
}

TEST(PasswordHash, Utf8TextMatchesOnlyItsOwnBytes) {
    const std::string text = "\xE6\x97\xA5\xE6\x9C\xAC";
    const std::optional<std::string> hash = HashPassword(text);
    ASSERT_TRUE(hash);
    EXPECT_TRUE(HashMatches(text, *hash));
    // Three of the six bytes make one whole character, so the shorter text is still valid UTF-8
    // and must fail on its bytes, not its encoding.
    EXPECT_FALSE(HashMatches(text.substr(0, 3), *hash));
}

// crypt stops at a NUL: hashing "a\0b" would make "a" open it too.
TEST(PasswordHash, TextWithANulIsNeitherHashedNorMatched) {
    EXPECT_FALSE(HashPassword(std::string("a\0b", 3)));
    const std::optional<std::string> hash = HashPassword("a");
    ASSERT_TRUE(hash);
    EXPECT_FALSE(HashMatches(std::string("a\0b", 3), *hash));
}

TEST(PasswordHash, AlteredOrMalformedStoredValueNeverMatches) {
    const std::optional<std::string> hash = HashPassword("pw");
    ASSERT_TRUE(hash);
    std::string lastChanged = *hash;
    // Picks a letter other than the present last one, so the copy differs whatever the hash ends
    // with.
    lastChanged.back() = lastChanged.back() == 'a' ? 'b' : 'a';
    EXPECT_FALSE(HashMatches("pw", lastChanged));
    EXPECT_FALSE(HashMatches("pw", hash->substr(0, hash->size() - 1)));
    EXPECT_FALSE(HashMatches("pw", *hash + "a"));
    EXPECT_FALSE(HashMatches("pw", ""));
    EXPECT_FALSE(HashMatches("pw", "$y$"));
    EXPECT_FALSE(HashMatches("pw", "$6$salt$hash"));
}

struct EqualCase {
    const char* name;
    std::string a, b;
    bool equal;
};

void PrintTo(const EqualCase& c, std::ostream* os) { *os << c.name; }

class ConstantTimeEqualCases : public ::testing::TestWithParam<EqualCase> {};

TEST_P(ConstantTimeEqualCases, ComparesEveryByte) {
    const EqualCase& c = GetParam();
    EXPECT_EQ(ConstantTimeEqual(c.a, c.b), c.equal);
    // The shorter string can be on either side: "Prefix" compares 3 bytes with 6, then 6 with 3.
    EXPECT_EQ(ConstantTimeEqual(c.b, c.a), c.equal);
}

// 0x81 and 0x01 differ only in the top bit. "EmbeddedNul" passes its length of 3, because a plain
// literal would end at the NUL and leave "a" on both sides.
INSTANTIATE_TEST_SUITE_P(
    Pairs, ConstantTimeEqualCases,
    ::testing::Values(EqualCase{"Same", "abcdef", "abcdef", true}, EqualCase{"BothEmpty", "", "", true},
                      EqualCase{"FirstByte", "xbcdef", "abcdef", false},
                      EqualCase{"LastByte", "abcdeg", "abcdef", false},
                      EqualCase{"HighBitOnly", "abc\x81", "abc\x01", false},
                      EqualCase{"Prefix", "abc", "abcdef", false}, EqualCase{"OneEmpty", "", "a", false},
                      EqualCase{"EmbeddedNul", std::string("a\0b", 3), std::string("a\0c", 3), false}),
    [](const auto& info) { return std::string(info.param.name); });

}  // namespace
}  // namespace lkv
