// SPDX-License-Identifier: GPL-3.0-or-later
#include "NmeaSentence.h"

#include "RecordingTime.h"

#include <algorithm>
#include <charconv>
#include <cstdint>
#include <limits>
#include <optional>

namespace lkv {

namespace {

// Decodes one comma-separated GPS sentence into the point at a given index of the metadata.
// ParseGpsSentence goes through the fields in order, and the small parsers above it turn text into
// numbers, giving zero or no value for text they cannot read. A sentence that is damaged or has no
// fix takes over the point before it through HoldPreviousFix, so sentences have to be parsed in
// rising index order. FillLeadingPoints works the other way: it copies the first valid point over
// those before it, once firstValid is known.
constexpr int kLastDecodedField = 10;     // the date; the course before it is not used
constexpr std::size_t kMinuteDigits = 7;  // minutes x 100,000

bool IsCSpace(char c) { return c == ' ' || c == '\t' || c == '\n' || c == '\v' || c == '\f' || c == '\r'; }

char UpperAscii(char c) { return (c >= 'a' && c <= 'z') ? char(c - 'a' + 'A') : c; }

int HexDigit(char c) {
    if (c >= '0' && c <= '9') return c - '0';
    if (c >= 'a' && c <= 'f') return c - 'a' + 10;
    if (c >= 'A' && c <= 'F') return c - 'A' + 10;
    return -1;
}

// atoi without its overflow: saturates at the 32-bit range.
std::int32_t LeadingInteger(std::string_view text) {
    std::size_t i = 0;
    while (i < text.size() && IsCSpace(text[i])) ++i;
    bool negative = false;
    if (i < text.size() && (text[i] == '+' || text[i] == '-')) negative = text[i++] == '-';
    // Held at 2^31 after each digit, so the 64-bit product cannot overflow however long the text
    // is. That is one more than the largest positive result, which lets "-2147483648" come out
    // exactly; the clamp below cuts the positive side to 2147483647.
    std::int64_t value = 0;
    for (; i < text.size() && text[i] >= '0' && text[i] <= '9'; ++i)
        value = std::min<std::int64_t>(value * 10 + (text[i] - '0'), std::int64_t(1) << 31);
    if (negative) value = -value;
    return std::int32_t(std::clamp<std::int64_t>(value, std::numeric_limits<std::int32_t>::min(),
                                                 std::numeric_limits<std::int32_t>::max()));
}

// The sum is the XOR of the characters after the first one up to the '*'. For "$AB*03", 0x41 ^
// 0x42 is 0x03, which matches. Without a '*' the expected value is 0.
bool ChecksumMatches(std::string_view s) {
    const std::size_t star = s.find('*');
    const std::size_t end = star == std::string_view::npos ? s.size() : star;
    std::uint8_t sum = 0;
    for (std::size_t i = 1; i < end; ++i) sum ^= std::uint8_t(s[i]);
    unsigned expected = 0;
    if (star != std::string_view::npos) {
        for (std::size_t i = star + 1; i < s.size() && i <= star + 2; ++i) {
            const int digit = HexDigit(s[i]);
            if (digit < 0) break;
            expected = expected * 16 + unsigned(digit);
        }
    }
    return sum == expected;
}

// Whole digits of text[from, from + count) as a number; none unless all are digits.
std::optional<int> Digits(std::string_view text, std::size_t from, std::size_t count) {
    if (text.size() < from + count) return std::nullopt;
    int value = 0;
    for (std::size_t i = from; i < from + count; ++i) {
        if (text[i] < '0' || text[i] > '9') return std::nullopt;
        value = value * 10 + (text[i] - '0');
    }
    return value;
}

// "hhmmss" with an optional fraction: milliseconds into the day.
std::optional<std::int64_t> TimeOfDayMillis(std::string_view text) {
    const auto h = Digits(text, 0, 2), m = Digits(text, 2, 2), s = Digits(text, 4, 2);
    if (!h || !m || !s || *h > 23 || *m > 59 || *s > 60) return std::nullopt;  // 60: a leap second
    std::int64_t millis = 0;
    if (text.size() > 6) {
        if (text[6] != '.') return std::nullopt;
        // Each digit weighs a tenth of the one before: ".25" gives 200 + 50 = 250. From the fourth
        // digit on the weight is 0, so finer fractions are cut off, not rounded.
        int scale = 100;
        for (std::size_t i = 7; i < text.size(); ++i) {
            if (text[i] < '0' || text[i] > '9') return std::nullopt;
            millis += (text[i] - '0') * scale;
            scale /= 10;
        }
    }
    // "010203.5" gives 3,723,500. With a leap second, 23:59:60 gives 86,400,000, the same instant
    // as the next midnight.
    return ((std::int64_t(*h) * 60 + *m) * 60 + *s) * 1000 + millis;
}

// "ddmmyy" as days since 1970; the two year digits count from 2000, as the
// camera's file names do.
std::optional<std::int64_t> DateDays(std::string_view text) {
    const auto d = Digits(text, 0, 2), m = Digits(text, 2, 2), y = Digits(text, 4, 2);
    if (text.size() != 6 || !d || !m || !y) return std::nullopt;
    const int year = 2000 + *y;
    // The month is checked first, so DaysInMonth is asked only about months 1 to 12.
    if (*m < 1 || *m > 12 || *d < 1 || unsigned(*d) > DaysInMonth(year, unsigned(*m))) return std::nullopt;
    return DaysFromCivil(year, unsigned(*m), unsigned(*d));
}

// RMC of any talker: the sentence whose fields 2 and 10 are time and date.
bool IsRmcType(std::string_view field) { return field.size() == 6 && field.front() == '$' && field.ends_with("RMC"); }

// Does not check the upper end; ParseGpsSentence has already made sure that index lies inside
// gpsPoints.
bool PreviousIsValid(const RecordingMetadata& m, int index) {
    return index > 0 && m.gpsPoints[std::size_t(index - 1)].IsValid();
}

}  // namespace

// Reads the number at the start and ignores what follows: "12.5x" gives 12.5. Text without a
// number, or with one out of range, gives 0.
double ParseDecimalPrefix(std::string_view text) {
    std::size_t i = 0;
    while (i < text.size() && IsCSpace(text[i])) ++i;
    if (i < text.size() && text[i] == '+') {
        ++i;
        // std::from_chars takes no leading plus, so it is skipped above. Without this test "+-5"
        // would then be read as -5.
        if (i < text.size() && text[i] == '-') return 0;
    }
    double value = 0;
    const auto result = std::from_chars(text.data() + i, text.data() + text.size(), value);
    return result.ec == std::errc() ? value : 0;
}

// Splits "ddmm.mmmm" by position, so degreeDigits must be 2 for latitude and 3 for longitude.
// "4530.5000" gives 4530 / 100 = 45 degrees; the minute digits "305000" are padded to 3050000, and
// a sixth of that is 508333 millionths of a degree.
void ParseNmeaCoordinate(std::string_view text, int degreeDigits, std::int32_t& degreesOut, std::int32_t& microOut) {
    degreesOut = LeadingInteger(text) / 100;
    char minutes[kMinuteDigits];
    std::fill(std::begin(minutes), std::end(minutes), '0');
    std::size_t n = 0;
    for (std::size_t i = std::size_t(std::max(degreeDigits, 0)); i < text.size() && n < kMinuteDigits; ++i)
        if (text[i] != '.') minutes[n++] = text[i];
    // Minutes x 100,000 divided by 6 equals minutes x 1,000,000 / 60, so whole numbers suffice;
    // the remainder is dropped.
    microOut = LeadingInteger(std::string_view(minutes, kMinuteDigits)) / 6;
}

void HoldPreviousFix(RecordingMetadata& m, int index) {
    if (index <= 0 || std::size_t(index) >= m.gpsPoints.size()) return;
    GpsTrackPoint& point = m.gpsPoints[std::size_t(index)];
    // The whole point is overwritten, so the changes to speed, fill state and time have to come
    // after this line.
    point = m.gpsPoints[std::size_t(index - 1)];
    point.speedKnots = 0;
    point.fillState = kFillCopied;
    point.utcMillis.reset();  // a copy was not taken at any time of its own
}

void FillLeadingPoints(RecordingMetadata& m, int firstValid) {
    if (firstValid <= 0 || std::size_t(firstValid) >= m.gpsPoints.size()) return;
    // A copy by value, so that the valid point itself keeps its speed, fill state and time.
    GpsTrackPoint copy = m.gpsPoints[std::size_t(firstValid)];
    copy.speedKnots = 0;
    copy.fillState = kFillCopied;
    copy.utcMillis.reset();
    std::fill_n(m.gpsPoints.begin(), firstValid, copy);
}

// False means a checksum mismatch and nothing else; an index outside the array returns true and
// changes nothing. firstValid is shared between calls and set at the first status 'A'.
bool ParseGpsSentence(RecordingMetadata& m, int index, int& firstValid, bool verifyChecksum,
                      std::string_view sentence) {
    if (index < 0 || std::size_t(index) >= m.gpsPoints.size()) return true;
    // The camera's text is zero-terminated; nothing after a zero byte belongs to it.
    sentence = sentence.substr(0, sentence.find('\0'));

    if (verifyChecksum && sentence.size() > 1 && !ChecksumMatches(sentence)) {
        // With no valid point before it, the point stays as it was.
        if (PreviousIsValid(m, index)) HoldPreviousFix(m, index);
        return false;
    }

    GpsTrackPoint& point = m.gpsPoints[std::size_t(index)];
    bool rmcFields = false;
    std::optional<std::int64_t> timeOfDay, days;
    std::size_t start = 0;
    for (int field = 1; field <= kLastDecodedField && start <= sentence.size(); ++field) {
        const std::size_t comma = sentence.find(',', start);
        const std::size_t end = comma == std::string_view::npos ? sentence.size() : comma;
        const std::string_view text = sentence.substr(start, end - start);
        const char first = text.empty() ? '\0' : text.front();
        switch (field) {
            case 1:
                // Two separate tests: "$GNRMC" leaves isRmc at 0 but still has its time and date
                // decoded.
                point.isRmc = text.starts_with("$GPRMC") ? 1 : 0;
                rmcFields = IsRmcType(text);
                break;
            case 2:
                if (rmcFields) timeOfDay = TimeOfDayMillis(text);
                break;
            case 3:
                if (first == 'A') {
                    point.status = 'A';
                    if (firstValid == kNoValidPoint) firstValid = index;
                } else if (PreviousIsValid(m, index)) {
                    HoldPreviousFix(m, index);
                    // Stops here, because the position fields of a sentence without a fix would
                    // overwrite the point just copied.
                    return true;
                } else {
                    // With no valid point to hold, the status is stored as it came and the
                    // remaining fields are still decoded.
                    point.status = first;
                }
                break;
            case 4: ParseNmeaCoordinate(text, 2, point.latDegrees, point.latMicro); break;
            case 5:
                point.northSouth = UpperAscii(first);
                // Relies on field 4 having been decoded just before. Whole degrees of 0 cannot
                // carry the sign, so the letter has to be kept as well.
                if (point.northSouth == 'S') point.latDegrees = -point.latDegrees;
                break;
            case 6: ParseNmeaCoordinate(text, 3, point.lonDegrees, point.lonMicro); break;
            case 7:
                point.eastWest = UpperAscii(first);
                if (point.eastWest == 'W') point.lonDegrees = -point.lonDegrees;
                break;
            case 8: point.speedKnots = ParseDecimalPrefix(text); break;
            case 10:
                // If the date is the last field, the checksum is attached to it: "150324*1A" is
                // cut to "150324".
                if (rmcFields) days = DateDays(text.substr(0, text.find('*')));
                break;
            default: break;  // the course is not used
        }
        // Fields that a short sentence lacks keep the values the point already had.
        if (comma == std::string_view::npos) break;
        start = comma + 1;
    }
    // Time and date are both needed: days x 86,400,000 plus the milliseconds of the day. Otherwise
    // the time is cleared, so that none from earlier use of the point remains.
    if (timeOfDay && days)
        point.utcMillis = *days * 86'400'000 + *timeOfDay;
    else
        point.utcMillis.reset();
    return true;
}

}  // namespace lkv
