// SPDX-License-Identifier: GPL-3.0-or-later
#include "platform/settings/SettingsFormat.h"

#include <algorithm>
#include <optional>

namespace lkv {

namespace {

// Key paths and value names both compare without regard to case, so "Volume" and "volume" are one
// setting.
bool SameName(QStringView a, QStringView b) { return a.compare(b, Qt::CaseInsensitive) == 0; }

bool IsControl(QChar c) { return c.unicode() < 0x20 || c.unicode() == 0x7f; }

// The counterpart of ReadQuoted: an escape added here must be understood there, or the line is
// dropped on the next load.
void AppendEscaped(QString& out, QStringView text) {
    for (qsizetype i = 0; i < text.size(); ++i) {
        const QChar c = text[i];
        switch (c.unicode()) {
            // Without doubling, the text C:\new would be read back with a line break in place of
            // \n.
            case '\\': out += QLatin1String("\\\\"); continue;
            case '"': out += QLatin1String("\\\""); continue;
            case '\n': out += QLatin1String("\\n"); continue;
            case '\r': out += QLatin1String("\\r"); continue;
            case '\t': out += QLatin1String("\\t"); continue;
            default: break;
        }
        // A complete pair is copied as it is; its halves would otherwise be caught by the
        // surrogate test below and escaped one by one.
        if (c.isHighSurrogate() && i + 1 < text.size() && text[i + 1].isLowSurrogate()) {
            out += c;
            out += text[++i];
            continue;
        }
        // Control characters would break the line structure and a lone surrogate has no UTF-8 form.
        if (IsControl(c) || c.isSurrogate()) {
            out += QStringLiteral("\\u%1").arg(c.unicode(), 4, 16, QLatin1Char('0'));
            continue;
        }
        out += c;
    }
}

QString Quoted(QStringView text) {
    QString out = QStringLiteral("\"");
    AppendEscaped(out, text);
    out += QLatin1Char('"');
    return out;
}

// Refuses signs, blanks and a 0x prefix before the number conversion sees them. An empty text
// passes, so both callers check the length themselves.
bool IsHexDigits(QStringView digits) {
    return std::all_of(digits.begin(), digits.end(), [](QChar d) {
        return (d >= u'0' && d <= u'9') || (d >= u'a' && d <= u'f') || (d >= u'A' && d <= u'F');
    });
}

std::optional<char16_t> HexUnit(QStringView digits) {
    if (digits.size() != 4 || !IsHexDigits(digits)) return std::nullopt;
    return static_cast<char16_t>(digits.toUShort(nullptr, 16));
}

// Reads a quoted, escaped text starting at pos (which must hold '"'); pos ends after the closing quote.
std::optional<QString> ReadQuoted(QStringView line, qsizetype& pos) {
    if (pos >= line.size() || line[pos] != u'"') return std::nullopt;
    QString out;
    for (qsizetype i = pos + 1; i < line.size(); ++i) {
        const QChar c = line[i];
        if (c == u'"') {
            pos = i + 1;
            return out;
        }
        if (c != u'\\') {
            out += c;
            continue;
        }
        // A backslash as the last character has nothing to escape, so the text is refused.
        if (++i >= line.size()) return std::nullopt;
        switch (line[i].unicode()) {
            case '\\': out += u'\\'; break;
            case '"': out += u'"'; break;
            case 'n': out += u'\n'; break;
            case 'r': out += u'\r'; break;
            case 't': out += u'\t'; break;
            case 'u': {
                // Near the end of the line mid returns fewer than four characters, which HexUnit
                // refuses. Each escape holds one UTF-16 unit; two in a row can form a surrogate
                // pair.
                const auto unit = HexUnit(line.mid(i + 1, 4));
                if (!unit) return std::nullopt;
                out += QChar(*unit);
                // Moves from the u to the last digit; the loop's own step then goes past it.
                i += 4;
                break;
            }
            default: return std::nullopt;
        }
    }
    // No closing quote was found; pos is left where it was.
    return std::nullopt;
}

std::optional<std::uint32_t> ReadDword(QStringView text) {
    if (!text.startsWith(QLatin1String("dword:"))) return std::nullopt;
    const QStringView digits = text.mid(6);
    // Eight hex digits are exactly 32 bits, so the conversion below cannot overflow. Shorter
    // numbers are fine: "dword:a" is 10.
    if (digits.isEmpty() || digits.size() > 8 || !IsHexDigits(digits)) return std::nullopt;
    return digits.toUInt(nullptr, 16);
}

// One value line: "name"=<value>; nothing may follow the value but blanks.
std::optional<SettingsEntry> ReadEntry(QStringView line) {
    qsizetype pos = 0;
    auto name = ReadQuoted(line, pos);
    if (!name || pos >= line.size() || line[pos] != u'=') return std::nullopt;
    ++pos;
    // A quoted text must follow the equals sign directly. After a blank the value is read as a
    // number, for which blanks are trimmed.
    if (pos < line.size() && line[pos] == u'"') {
        auto text = ReadQuoted(line, pos);
        if (!text || !line.mid(pos).trimmed().isEmpty()) return std::nullopt;
        return SettingsEntry{*name, *text};
    }
    auto number = ReadDword(line.mid(pos).trimmed());
    if (!number) return std::nullopt;
    return SettingsEntry{*name, *number};
}

}  // namespace

QString NormaliseKeyPath(QStringView keyPath) {
    qsizetype begin = 0;
    qsizetype end = keyPath.size();
    while (begin < end && keyPath[begin] == u'\\') ++begin;
    while (end > begin && keyPath[end - 1] == u'\\') --end;
    return keyPath.mid(begin, end - begin).toString();
}

bool IsValidKeyPath(QStringView keyPath) {
    const QString path = NormaliseKeyPath(keyPath);
    // A double backslash inside the path would mean a level without a name. Control characters are
    // refused because SerialiseSettings writes paths unescaped, where a line break would split the
    // header.
    if (path.isEmpty() || path.contains(QLatin1String("\\\\"))) return false;
    return std::none_of(path.begin(), path.end(), [](QChar c) { return IsControl(c); });
}

// The result points into this object's own entries, so it should not be kept across a Set or
// Remove.
const SettingsValue* SettingsData::Find(QStringView keyPath, QStringView name) const {
    const QString path = NormaliseKeyPath(keyPath);
    for (const SettingsKey& key : keys_) {
        if (!SameName(key.path, path)) continue;
        for (const SettingsEntry& entry : key.entries) {
            if (SameName(entry.name, name)) return &entry.value;
        }
        // Set keeps a single key per path, so no later key can hold the name.
        return nullptr;
    }
    return nullptr;
}

// The path is normalised but not validated; ParseSettings checks it with IsValidKeyPath
// beforehand. When an entry exists, only its value changes: its place and the spelling of its name
// stay.
void SettingsData::Set(QStringView keyPath, QStringView name, SettingsValue value) {
    const QString path = NormaliseKeyPath(keyPath);
    auto key = std::find_if(keys_.begin(), keys_.end(), [&](const SettingsKey& k) { return SameName(k.path, path); });
    if (key == keys_.end()) key = keys_.insert(keys_.end(), SettingsKey{path, {}});
    for (SettingsEntry& entry : key->entries) {
        if (SameName(entry.name, name)) {
            entry.value = std::move(value);
            return;
        }
    }
    key->entries.push_back({name.toString(), std::move(value)});
}

void SettingsData::Remove(QStringView keyPath, QStringView name) {
    const QString path = NormaliseKeyPath(keyPath);
    auto key = std::find_if(keys_.begin(), keys_.end(), [&](const SettingsKey& k) { return SameName(k.path, path); });
    if (key == keys_.end()) return;
    std::erase_if(key->entries, [&](const SettingsEntry& e) { return SameName(e.name, name); });
    // A key without entries is dropped, so no bare header is written for it.
    if (key->entries.empty()) keys_.erase(key);
}

// Never fails as a whole: a line that cannot be read is skipped and the rest still counts.
// Splitting the raw bytes is sound because a newline byte never occurs inside a longer UTF-8
// sequence.
SettingsData ParseSettings(QByteArrayView text) {
    SettingsData data;
    std::optional<QString> currentKey;
    for (QByteArrayView rest = text; !rest.isEmpty();) {
        const qsizetype newline = rest.indexOf('\n');
        const QByteArrayView rawLine = newline < 0 ? rest : rest.first(newline);
        rest = newline < 0 ? QByteArrayView() : rest.sliced(newline + 1);

        // Trimming also removes the carriage return of a CRLF line end.
        const QString line = QString::fromUtf8(rawLine).trimmed();
        if (line.isEmpty() || line.startsWith(u';') || line.startsWith(u'#')) continue;
        if (line.startsWith(u'[')) {
            // A damaged header hides the values below it rather than filing them under the previous key.
            currentKey.reset();
            if (line.endsWith(u']')) {
                // A line that starts with [ and ends with ] has at least two characters, so the
                // length is never negative; "[]" gives an empty path, which is refused.
                const QStringView path = QStringView(line).sliced(1, line.size() - 2);
                if (IsValidKeyPath(path)) currentKey = NormaliseKeyPath(path);
            }
            continue;
        }
        if (!currentKey) continue;
        // Going through Set merges repeated headers and lets the last of several equal names win.
        // A header without values creates no key.
        if (auto entry = ReadEntry(line)) data.Set(*currentKey, entry->name, std::move(entry->value));
    }
    return data;
}

QByteArray SerialiseSettings(const SettingsData& data) {
    QString text = QStringLiteral("; LKV-20 Player settings, rewritten as a whole on every change.\n");
    for (const SettingsKey& key : data.keys()) {
        text += QLatin1String("\n[") + key.path + QLatin1String("]\n");
        for (const SettingsEntry& entry : key.entries) {
            text += Quoted(entry.name) + QLatin1Char('=');
            if (const auto* number = std::get_if<std::uint32_t>(&entry.value)) {
                // Eight digits with leading zeros: 10 is written as dword:0000000a.
                text += QStringLiteral("dword:%1").arg(*number, 8, 16, QLatin1Char('0'));
            } else {
                // std::get throws on any other type, so a new kind of value needs its own branch
                // here and in ReadEntry.
                text += Quoted(std::get<QString>(entry.value));
            }
            text += QLatin1Char('\n');
        }
    }
    return text.toUtf8();
}

}  // namespace lkv
