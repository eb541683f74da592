// SPDX-License-Identifier: GPL-3.0-or-later
#include "tools/password/StoreSettingsValues.h"

#include "platform/messages/DebugChannel.h"

#include <algorithm>
#include <limits>

namespace lkv {

// Adapts the settings store to the byte-string interface of the password code, with each call
// going to the key in keyPath_. Strings are mapped byte to character on the way in and back on the
// way out, and integers travel as 32-bit unsigned numbers. Results of writes and removals pass
// through Report, which logs a failure and reduces it to a bool.
QString BytesToStoredText(std::string_view bytes) { return QString::fromLatin1(bytes.data(), qsizetype(bytes.size())); }

std::optional<std::string> StoredTextToBytes(const QString& text) {
    // Checked before toLatin1, which cannot carry such a character and gives no sign of the loss.
    if (std::any_of(text.begin(), text.end(), [](QChar c) { return c.unicode() > 0xFF; })) return std::nullopt;
    const QByteArray bytes = text.toLatin1();
    return std::string(bytes.constData(), std::size_t(bytes.size()));
}

std::optional<std::string> StoreSettingsValues::ReadString(QStringView name) const {
    const std::optional<QString> text = store_.ReadString(keyPath_, name);
    if (!text) return std::nullopt;
    return StoredTextToBytes(*text);
}

std::optional<std::int64_t> StoreSettingsValues::ReadInteger(QStringView name) const {
    const std::optional<std::uint32_t> number = store_.ReadDword(keyPath_, name);
    if (!number) return std::nullopt;
    // Widening from unsigned keeps large numbers positive: 4294967295 does not turn into -1.
    return std::int64_t(*number);
}

bool StoreSettingsValues::WriteString(QStringView name, std::string_view value) {
    return Report(store_.WriteString(keyPath_, name, BytesToStoredText(value)), name);
}

bool StoreSettingsValues::WriteInteger(QStringView name, std::int64_t value) {
    // The store's numbers are 32-bit and unsigned; anything else would be cut.
    if (value < 0 || value > std::int64_t(std::numeric_limits<std::uint32_t>::max())) {
        DebugLine("settings: " + name.toString().toStdString() + " cannot hold " + std::to_string(value));
        return false;
    }
    // The cast loses nothing after the range check: 4294967295 still fits, while 4294967296 was
    // refused.
    return Report(store_.WriteDword(keyPath_, name, std::uint32_t(value)), name);
}

bool StoreSettingsValues::Remove(QStringView name) { return Report(store_.Remove(keyPath_, name), name); }

bool StoreSettingsValues::Report(const SettingsWriteResult& result, QStringView name) const {
    if (!result.ok()) DebugLine("settings: " + name.toString().toStdString() + ": " + result.error.toStdString());
    return result.ok();
}

}  // namespace lkv
