// SPDX-License-Identifier: GPL-3.0-or-later
#include "JsonWriter.h"

#include "platform/text/Unicode.h"

#include <charconv>
#include <cmath>
#include <cstdio>

namespace lkv::inspect {

// Writes JSON straight to the stream as the calls arrive, keeping no document in memory. Every
// value and key passes through Separate, which decides from two pieces of state whether a comma is
// due: a stack with one flag per open container, and a mark that a key has just been written.
// Begin and End calls must pair up, and in an object each value must follow its key; neither is
// checked. BeginObject, Key a, Int 1, Key b, Int 2, EndObject gives {"a": 1, "b": 2}.
void JsonWriter::Separate() {
    // A value after its key takes no comma; the key has already been separated from the entry
    // before it.
    if (afterKey_) {
        afterKey_ = false;
        return;
    }
    // Outside any container the stack is empty and nothing is written.
    if (!first_.empty()) {
        if (!first_.back()) out_ << ", ";
        first_.back() = false;
    }
}

JsonWriter& JsonWriter::BeginObject() {
    Separate();
    // The separator above belongs to the enclosing container, so the new container's flag is
    // pushed after it.
    out_ << '{';
    first_.push_back(true);
    return *this;
}

JsonWriter& JsonWriter::EndObject() {
    // Needs an open container, since pop_back on an empty vector is undefined. The parent's flag
    // was already cleared when this container began.
    first_.pop_back();
    out_ << '}';
    return *this;
}

JsonWriter& JsonWriter::BeginArray() {
    Separate();
    out_ << '[';
    first_.push_back(true);
    return *this;
}

JsonWriter& JsonWriter::EndArray() {
    first_.pop_back();
    out_ << ']';
    return *this;
}

JsonWriter& JsonWriter::Key(std::string_view key) {
    String(key);
    out_ << ": ";
    // Set after String, whose own call to Separate would otherwise use it up and leave out the
    // comma before the key.
    afterKey_ = true;
    return *this;
}

JsonWriter& JsonWriter::String(std::string_view value) {
    Separate();
    out_ << '"';
    // Names and sentence fields come as bytes; JSON text is always UTF-8.
    for (const char c : ValidUtf8(value)) {
        switch (c) {
            case '"': out_ << "\\\""; break;
            case '\\': out_ << "\\\\"; break;
            case '\n': out_ << "\\n"; break;
            case '\r': out_ << "\\r"; break;
            case '\t': out_ << "\\t"; break;
            default:
                if (static_cast<unsigned char>(c) < 0x20) {
                    char escaped[8];
                    std::snprintf(escaped, sizeof escaped, "\\u%04x", static_cast<unsigned char>(c));
                    out_ << escaped;
                } else {
                    out_ << c;
                }
        }
    }
    out_ << '"';
    return *this;
}

JsonWriter& JsonWriter::Int(std::int64_t value) {
    Separate();
    out_ << value;
    return *this;
}

JsonWriter& JsonWriter::Bool(bool value) {
    Separate();
    out_ << (value ? "true" : "false");
    return *this;
}

JsonWriter& JsonWriter::Null() {
    Separate();
    out_ << "null";
    return *this;
}

namespace {

// printf's %.<precision>g, without the locale's decimal separator.
template <typename T>
void WriteNumber(std::ostream& out, T value, int precision) {
    char text[64];
    // to_chars writes no terminating zero, so the length comes from result.ptr.
    const auto result = std::to_chars(text, text + sizeof text, value, std::chars_format::general, precision);
    if (result.ec == std::errc())
        out.write(text, result.ptr - text);
    else
        out << "null";
}

}  // namespace

JsonWriter& JsonWriter::Float(float value) {
    Separate();
    if (!std::isfinite(value))
        out_ << "null";
    else
        WriteNumber(out_, value, 9);
    return *this;
}

JsonWriter& JsonWriter::Double(double value) {
    Separate();
    if (!std::isfinite(value))
        out_ << "null";
    else
        WriteNumber(out_, value, 17);
    return *this;
}

JsonWriter& JsonWriter::Decimal(double value, int decimals) {
    Separate();
    const double scale = std::pow(10.0, decimals);
    // With 3 decimals, 12.34567 becomes 12345.67, rounds to 12346 and is written as 12.346.
    const double rounded = std::round(value * scale) / scale;
    char text[64];
    // Infinity and NaN are given an error result and end as null. So does a finite value that
    // overflows when scaled, such as 1e308 with 3 decimals.
    const auto result = std::isfinite(rounded) ? std::to_chars(text, text + sizeof text, rounded)
                                               : std::to_chars_result{text, std::errc::value_too_large};
    if (result.ec == std::errc())
        out_.write(text, result.ptr - text);
    else
        out_ << "null";
    return *this;
}

}  // namespace lkv::inspect
