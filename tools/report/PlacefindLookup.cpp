// The address lookup through the Placefind library: connect, ask for the
// short form, disconnect.

#include "AddressLookup.h"

#include "media/Coordinate.h"
#include "placefind/Placefind.h"

#include <charconv>
#include <string>

namespace lkv {

namespace {

// The library's database path limit, terminator included.
constexpr std::size_t kMaxPathUnits = 512;

std::u16string Utf16(const std::string& utf8) {
    std::u16string out;
    for (std::size_t i = 0; i < utf8.size();) {
        const unsigned char b = static_cast<unsigned char>(utf8[i]);
        char32_t c = 0xFFFD;
        std::size_t n = b < 0x80 ? 1 : (b >> 5) == 6 ? 2 : (b >> 4) == 14 ? 3 : (b >> 3) == 30 ? 4 : 0;
        if (n == 0 || i + n > utf8.size()) {
            n = 1;
        } else {
            c = n == 1 ? b : n == 2 ? (b & 0x1F) : n == 3 ? (b & 0x0F) : (b & 0x07);
            for (std::size_t k = 1; k < n; ++k) c = (c << 6) | (static_cast<unsigned char>(utf8[i + k]) & 0x3F);
        }
        i += n;
        if (c >= 0x10000) {
            out += static_cast<char16_t>(0xD800 + ((c - 0x10000) >> 10));
            out += static_cast<char16_t>(0xDC00 + ((c - 0x10000) & 0x3FF));
        } else {
            out += static_cast<char16_t>(c);
        }
    }
    return out;
}

std::string Utf8(const char16_t* text) {
    std::string out;
    for (; *text; ++text) {
        char32_t c = *text;
        if (c >= 0xD800 && c < 0xDC00 && text[1] >= 0xDC00 && text[1] < 0xE000) {
            c = 0x10000 + ((c - 0xD800) << 10) + (text[1] - 0xDC00);
            ++text;
        } else if (c >= 0xD800 && c < 0xE000) {
            c = 0xFFFD;
        }
        if (c < 0x80) {
            out += static_cast<char>(c);
        } else if (c < 0x800) {
            out += static_cast<char>(0xC0 | (c >> 6));
            out += static_cast<char>(0x80 | (c & 0x3F));
        } else if (c < 0x10000) {
            out += static_cast<char>(0xE0 | (c >> 12));
            out += static_cast<char>(0x80 | ((c >> 6) & 0x3F));
            out += static_cast<char>(0x80 | (c & 0x3F));
        } else {
            out += static_cast<char>(0xF0 | (c >> 18));
            out += static_cast<char>(0x80 | ((c >> 12) & 0x3F));
            out += static_cast<char>(0x80 | ((c >> 6) & 0x3F));
            out += static_cast<char>(0x80 | (c & 0x3F));
        }
    }
    return out;
}

// The coordinate as the shared text, read back as the library's float.
float AsFloat(const std::string& text) {
    float value = 0;
    std::from_chars(text.data(), text.data() + text.size(), value);
    return value;
}

class PlacefindLookup final : public AddressLookup {
public:
    AddressAnswer Find(const std::filesystem::path& database, const GpsTrackPoint& fix) override {
        AddressAnswer answer;
        const std::u16string path = Utf16(database.string());
        if (path.size() + 1 > kMaxPathUnits) return answer;
        answer.connected = SetDBConnect(path.c_str()) == 1;
        if (answer.connected) {
            const char16_t* text = GetAddrFromCoord(AsFloat(LatitudeText(fix)), AsFloat(LongitudeText(fix)), 1);
            if (text) answer.text = Utf8(text);
        }
        if (GetDBConnectStatus() == 1) SetDBDisConnect();
        return answer;
    }
};

}  // namespace

std::unique_ptr<AddressLookup> MakePlacefindLookup() { return std::make_unique<PlacefindLookup>(); }

}  // namespace lkv
