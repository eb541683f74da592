// SPDX-License-Identifier: GPL-3.0-or-later
// The address lookup through the Placefind library: connect, ask for the
// short form, disconnect.

#include "AddressLookup.h"

#include "media/Coordinate.h"
#include "placefind/Placefind.h"
#include "platform/text/Unicode.h"

#include <charconv>
#include <string>

namespace lkv {

namespace {

// The library's database path limit, terminator included.
constexpr std::size_t kMaxPathUnits = 512;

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
        const std::u16string path = Utf8ToUtf16(database.string());
        if (path.size() + 1 > kMaxPathUnits) return answer;
        answer.connected = SetDBConnect(path.c_str()) == 1;
        if (answer.connected) {
            const char16_t* text = GetAddrFromCoord(AsFloat(LatitudeText(fix)), AsFloat(LongitudeText(fix)), 1);
            if (text) answer.text = Utf16ToUtf8(text);
        }
        if (GetDBConnectStatus() == 1) SetDBDisConnect();
        return answer;
    }
};

}  // namespace

std::unique_ptr<AddressLookup> MakePlacefindLookup() { return std::make_unique<PlacefindLookup>(); }

}  // namespace lkv
