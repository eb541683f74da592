// SPDX-License-Identifier: GPL-3.0-or-later
// The inspector's text output stays well-formed whatever bytes it is given.

#include "app/cli/JsonWriter.h"
#include "platform/text/XmlText.h"

#include <gtest/gtest.h>

#include <limits>
#include <sstream>

namespace lkv {
namespace {

// Bytes XML can't carry come out as U+FFFD (EF BF BD). Tab, line feed and carriage return become
// references, because a parser turns the bare characters into spaces inside an attribute. In
// "\xE9t\xE9" the E9 announces a longer sequence that "t" doesn't continue, so only the E9 is
// replaced and the "t" survives.
TEST(XmlEscaped, KeepsOnlyWhatXmlCanCarry) {
    struct Case {
        const char* in;
        const char* out;
    } cases[] = {
        {"a&b<c>\"d'", "a&amp;b&lt;c&gt;&quot;d&apos;"},
        {"\t\n\r", "&#9;&#10;&#13;"},
        {"x\x01y\x1F", "x\xEF\xBF\xBDy\xEF\xBF\xBD"},              // C0 controls, even as references
        {"\xEF\xBF\xBE\xEF\xBF\xBF", "\xEF\xBF\xBD\xEF\xBF\xBD"},  // U+FFFE, U+FFFF
        {"\xFF", "\xEF\xBF\xBD"},                                  // not UTF-8
        {"\xE9t\xE9", "\xEF\xBF\xBDt\xEF\xBF\xBD"},                // Latin-1
        {"\xC3\xA9\xF0\x9F\x98\x80\x7F", "\xC3\xA9\xF0\x9F\x98\x80\x7F"},
    };
    for (const Case& c : cases) EXPECT_EQ(XmlEscaped(c.in), c.out) << c.in;
}

TEST(JsonWriter, StringsAreAlwaysUtf8) {
    struct Case {
        // A std::string with an explicit length, so that the case with a zero byte in the middle
        // isn't cut there.
        std::string in;
        const char* out;
    } cases[] = {
        {"\xFF", "\"\xEF\xBF\xBD\""},
        {"R\xE9.mp4", "\"R\xEF\xBF\xBD.mp4\""},
        {"\xE2\x82", "\"\xEF\xBF\xBD\xEF\xBF\xBD\""},  // cut short
        {std::string("a\0b\x01\"\\", 6), "\"a\\u0000b\\u0001\\\"\\\\\""},
        {"\xC3\xA9", "\"\xC3\xA9\""},
    };
    for (const Case& c : cases) {
        std::ostringstream out;
        inspect::JsonWriter(out).String(c.in);
        EXPECT_EQ(out.str(), c.out) << c.in;
    }
    std::ostringstream keys;
    // A key goes through the same replacement as a value, and infinity, which JSON has no number
    // for, is written as null.
    inspect::JsonWriter(keys).BeginObject().Key("\xFF").Double(std::numeric_limits<double>::infinity()).EndObject();
    EXPECT_EQ(keys.str(), "{\"\xEF\xBF\xBD\": null}");
}

}  // namespace
}  // namespace lkv
