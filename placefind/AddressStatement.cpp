// SPDX-License-Identifier: GPL-3.0-or-later
#include "placefind/AddressStatement.h"

#include <charconv>
#include <string_view>
#include <system_error>

namespace lkv {
namespace {

constexpr std::string_view kSelectFull =
    "SELECT DO_NAME || ' ' || SI_NAME || ' ' || DONG_NAME || ' ' || BUNJI || '-' || HO AS ADDRESS ";
constexpr std::string_view kSelectShort = "SELECT DO_NAME || ' ' || SI_NAME || ' ' || DONG_NAME AS ADDRESS ";

// "X-" followed by a negative number would read "X--…", which SQL takes for
// the start of a comment; a negative number goes in parentheses there.
std::string Operand(const std::string& number) { return number.starts_with('-') ? '(' + number + ')' : number; }

}  // namespace

std::string FixedText(double value, int decimals) {
    // Enough for the 309 integer digits of the largest double plus the fraction.
    char text[400];
    const auto result = std::to_chars(text, text + sizeof text, value, std::chars_format::fixed, decimals);
    if (result.ec != std::errc()) return "0";
    return std::string(text, result.ptr);
}

std::u16string AddressStatement(float latitude, float longitude, double halfWidth, bool shortForm,
                                std::string_view extraColumns) {
    // Floats travel widened to double, as printf receives them.
    const std::string lat = FixedText(static_cast<double>(latitude), 6);
    const std::string lon = FixedText(static_cast<double>(longitude), 6);
    const std::string w = FixedText(halfWidth, 4);

    std::string text(shortForm ? kSelectShort : kSelectFull);
    if (!extraColumns.empty()) {
        text.pop_back();  // the select piece's closing space goes after the extra columns
        text += extraColumns;
        text += ' ';
    }
    text += "FROM ADDR_2TH ";
    text += "WHERE WGS84_X BETWEEN " + lat + '-' + w + " AND " + lat + '+' + w + ' ';
    text += "AND WGS84_Y BETWEEN " + lon + '-' + w + " AND " + lon + '+' + w + ' ';
    text += "ORDER BY ABS(WGS84_X-" + Operand(lat) + ") + ABS(WGS84_Y-" + Operand(lon) + ") ";
    text += "LIMIT 0, 1 ";
    // The text is plain ASCII: each byte is one UTF-16 unit.
    return std::u16string(text.begin(), text.end());
}

}  // namespace lkv
