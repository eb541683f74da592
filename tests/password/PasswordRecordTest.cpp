// SPDX-License-Identifier: GPL-3.0-or-later
#include "tools/password/PasswordRecord.h"

#include "FakeSettings.h"
#include "tools/password/PasswordHash.h"
#include "platform/settings/SettingsNames.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <optional>
#include <ostream>
#include <string>
#include <variant>

namespace lkv {
namespace {

using Form = PasswordRecord::Form;
using test::EarlierForm;
using test::FakeSettings;

// Comes first in the variant and stands for an absent length: neither get_if below matches it, so
// no length is written.
struct NoLength {};
using Length = std::variant<NoLength, std::string, std::int64_t>;

// One row of the table: the two stored values, either of which may be absent, and the form they
// must be read as.
struct EarlierCase {
    const char* name;
    std::optional<std::string> stored;
    Length length;
    Form form;
    std::string password;  // for Form::Earlier
};

// GoogleTest calls this for failure messages, so a case shows by name and not as a dump of
// inverted bytes.
void PrintTo(const EarlierCase& c, std::ostream* os) { *os << c.name; }

class ReadEarlierForm : public ::testing::TestWithParam<EarlierCase> {};

TEST_P(ReadEarlierForm, AcceptsOnlyAWellFormedRecord) {
    const EarlierCase& c = GetParam();
    FakeSettings settings;
    if (c.stored) settings.WriteString(settings::kPasswordValue, *c.stored);
    if (const auto* text = std::get_if<std::string>(&c.length)) {
        settings.WriteString(settings::kPasswordLengthValue, *text);
    }
    // The length may be stored as text or as a number, and both must be understood. The variant
    // holds one alternative, so at most one of the two writes happens.
    if (const auto* number = std::get_if<std::int64_t>(&c.length)) {
        settings.WriteInteger(settings::kPasswordLengthValue, *number);
    }

    const PasswordRecord record = ReadPasswordRecord(settings);
    EXPECT_EQ(record.form, c.form);
    if (c.form == Form::Earlier) {
        EXPECT_EQ(record.value, c.password);
    }
}

// Flips every bit of each byte, as the earlier form stores them: 'c' (0x63) becomes 0x9C and a
// zero becomes 0xFF, which is why a row below appends char(0xFF) as its closing zero.
std::string Inverted(std::string bytes) {
    for (char& c : bytes) c = char(~static_cast<unsigned char>(c));
    return bytes;
}

// The longest password the earlier form allows, 80 bytes. Its stored length is 81 because the
// closing zero counts; one more byte gives 82 and is refused.
const std::string kEighty(80, 'p');

// The length includes the closing zero: "abc" takes four bytes, so 4 is accepted, 3 stops before
// the zero and 5 runs past the value. The six-byte UTF-8 text needs 7. A length given as text must
// be digits only and must not overflow. The "NotUtf8" literal is split because the b would
// otherwise be read as another hex digit of the escape.
INSTANTIATE_TEST_SUITE_P(
    Records, ReadEarlierForm,
    ::testing::Values(
        EarlierCase{"Plain", EarlierForm("abc"), std::string("4"), Form::Earlier, "abc"},
        EarlierCase{"BytesAfterTheZeroIgnored", EarlierForm("abc") + Inverted("xyz"), std::string("4"), Form::Earlier,
                    "abc"},
        EarlierCase{"LengthAsInteger", EarlierForm("abc"), std::int64_t{4}, Form::Earlier, "abc"},
        EarlierCase{"Utf8Text", EarlierForm("\xE6\x97\xA5\xE6\x9C\xAC"), std::string("7"), Form::Earlier,
                    "\xE6\x97\xA5\xE6\x9C\xAC"},
        EarlierCase{"LongestAllowed", EarlierForm(kEighty), std::string("81"), Form::Earlier, kEighty},
        EarlierCase{"TooLong", EarlierForm(kEighty + "p"), std::string("82"), Form::None, ""},
        EarlierCase{"LengthPastTheValue", EarlierForm("abc"), std::string("5"), Form::None, ""},
        EarlierCase{"LengthShortOfTheZero", EarlierForm("abc"), std::string("3"), Form::None, ""},
        EarlierCase{"ZeroBeforeTheEnd", EarlierForm("ab") + Inverted("c") + char(0xFF), std::string("5"), Form::None,
                    ""},
        EarlierCase{"EmptyPassword", EarlierForm(""), std::string("1"), Form::None, ""},
        EarlierCase{"ZeroLength", EarlierForm("abc"), std::string("0"), Form::None, ""},
        EarlierCase{"NegativeLength", EarlierForm("abc"), std::string("-4"), Form::None, ""},
        EarlierCase{"NegativeIntegerLength", EarlierForm("abc"), std::int64_t{-4}, Form::None, ""},
        EarlierCase{"HugeIntegerLength", EarlierForm("abc"), std::int64_t{1} << 40, Form::None, ""},
        EarlierCase{"LengthWithSpace", EarlierForm("abc"), std::string(" 4"), Form::None, ""},
        EarlierCase{"LengthWithTrailingText", EarlierForm("abc"), std::string("4x"), Form::None, ""},
        EarlierCase{"LengthWithPlus", EarlierForm("abc"), std::string("+4"), Form::None, ""},
        EarlierCase{"EmptyLengthText", EarlierForm("abc"), std::string(""), Form::None, ""},
        EarlierCase{"OverflowingLengthText", EarlierForm("abc"), std::string("99999999999999999999"), Form::None, ""},
        EarlierCase{"NoLength", EarlierForm("abc"), NoLength{}, Form::None, ""},
        EarlierCase{"NotUtf8",
                    EarlierForm("a\xFE"
                                "b"),
                    std::string("4"), Form::None, ""},
        EarlierCase{"OverlongUtf8", EarlierForm("\xC0\xAF"), std::string("3"), Form::None, ""},
        EarlierCase{"Utf8Surrogate", EarlierForm("\xED\xA0\x80"), std::string("4"), Form::None, ""},
        EarlierCase{"TruncatedUtf8", EarlierForm("a\xE6\x97"), std::string("4"), Form::None, ""},
        EarlierCase{"NoValue", std::nullopt, std::string("4"), Form::None, ""},
        EarlierCase{"MalformedHash", std::string("$y$j9T$abc"), NoLength{}, Form::None, ""},
        EarlierCase{"HashPrefixWithStrangeBytes", std::string("$y$j9T$sa lt$hash"), NoLength{}, Form::None, ""}),
    [](const auto& info) { return std::string(info.param.name); });

// A change that wrote the hash but could not drop the length must not make
// the hash look like the earlier form: that would lock the user out.
TEST(ReadPasswordRecord, HashIsReadAsAHashEvenWithALengthLeftOver) {
    const std::optional<std::string> hash = HashPassword("secret");
    ASSERT_TRUE(hash);
    // The lengths are ones that could mislead the reader: a common small one, the one that would
    // fit a password as long as the hash, and the largest the earlier form allows.
    for (const std::string& length : {std::string("4"), std::to_string(hash->size() + 1), std::string("81")}) {
        FakeSettings settings;
        settings.WriteString(settings::kPasswordValue, *hash);
        settings.WriteString(settings::kPasswordLengthValue, length);
        const PasswordRecord record = ReadPasswordRecord(settings);
        EXPECT_EQ(record.form, Form::Hash) << "length " << length;
        EXPECT_EQ(record.value, *hash);
    }
}

TEST(ReadPasswordRecord, NothingStoredIsNone) {
    FakeSettings settings;
    EXPECT_EQ(ReadPasswordRecord(settings).form, Form::None);
}

TEST(IsValidUtf8, AcceptsEveryEncodingLengthAndTheLastCodePoint) {
    EXPECT_TRUE(IsValidUtf8(""));
    // Holds characters of one, two, three and four bytes in a row, so each encoding length is
    // passed through once.
    EXPECT_TRUE(IsValidUtf8("a\xC3\xA9\xE2\x82\xAC\xF0\x9F\x98\x80"));
    EXPECT_TRUE(IsValidUtf8("\xF4\x8F\xBF\xBF"));
    EXPECT_FALSE(IsValidUtf8("\xF4\x90\x80\x80"));  // past U+10FFFF
    // These bytes would decode to U+07FF, which fits in two bytes; the four-byte string below
    // would give U+FFFF, which fits in three. Longer spellings than needed are refused.
    EXPECT_FALSE(IsValidUtf8("\xE0\x9F\xBF"));      // overlong three bytes
    EXPECT_FALSE(IsValidUtf8("\xF0\x8F\xBF\xBF"));  // overlong four bytes
    EXPECT_FALSE(IsValidUtf8("\x80"));              // continuation without a lead
}

}  // namespace
}  // namespace lkv
