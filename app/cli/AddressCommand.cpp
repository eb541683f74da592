// SPDX-License-Identifier: GPL-3.0-or-later
// lkv-inspect address LAT LON [--full] [--db PATH]: the address Placefind gives
// for a position, as the accident report asks for it (the short form unless
// --full), from the database beside the program unless --db names one.
#include "Commands.h"
#include "JsonWriter.h"

#include "placefind/Placefind.h"
#include "platform/install/ShippedFiles.h"
#include "platform/text/Unicode.h"

#include <charconv>
#include <cmath>
#include <filesystem>
#include <iostream>
#include <optional>
#include <string>
#include <system_error>

namespace lkv::inspect {
namespace {

// Looks up the address of one position and prints it as a JSON object. A single pass over the
// arguments takes options by name and the first two other words as latitude and longitude, each
// checked against its range as it is met. The database is opened after the arguments have passed,
// asked once, and closed again before the JSON is written, so a usage error or a failed open
// leaves standard output empty.
std::optional<float> ParseDegrees(const std::string& text, float limit) {
    float value = 0;
    const auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), value);
    // from_chars stops at the first character it cannot use, so the end test refuses "45.5N". It
    // also reads "inf" and "nan", which isfinite refuses. The limit itself is accepted: 90 and -90
    // pass, 90.5 does not.
    if (error != std::errc() || end != text.data() + text.size() || !std::isfinite(value) || std::fabs(value) > limit)
        return std::nullopt;
    return value;
}

// Lone surrogates become U+FFFD.
std::filesystem::path DatabaseBesideProgram() { return ShippedFile("Address_DB/BRENMAR_ADDR.db"); }

}  // namespace

int InspectAddress(Args args) {
    std::optional<float> lat, lon;
    bool full = false;
    std::filesystem::path database = DatabaseBesideProgram();
    for (std::size_t i = 0; i < args.size(); ++i) {
        if (args[i] == "--full") {
            full = true;
        } else if (args[i] == "--db" && i + 1 < args.size()) {
            database = args[++i];
        } else if (!lat) {
            // Words that match no option land here, so -33.9 works as a latitude, and a "--db"
            // without a path ends in this usage error.
            if (!(lat = ParseDegrees(args[i], 90.0f)))
                return UsageError("latitude must be a number of degrees from -90 to 90");
        } else if (!lon) {
            if (!(lon = ParseDegrees(args[i], 180.0f)))
                return UsageError("longitude must be a number of degrees from -180 to 180");
        } else {
            return UsageError("unexpected argument '" + args[i] + "'");
        }
    }
    if (!lat || !lon) return UsageError("address needs a latitude and a longitude");

    if (SetDBConnect(database.u16string().c_str()) != 1) {
        std::cerr << "lkv-inspect: cannot open the address database " << database << '\n';
        return kExitBadInput;
    }
    // The text is held in a string of its own before the connection is closed on the next line.
    const std::string address = Utf16ToUtf8(GetAddrFromCoord(*lat, *lon, full ? 0 : 1));
    SetDBDisConnect();

    JsonWriter json(std::cout);
    json.BeginObject()
        .Key("latitude")
        .Float(*lat)
        .Key("longitude")
        .Float(*lon)
        .Key("form")
        .String(full ? "full" : "short")
        .Key("database")
        .String(database.string());
    // The key is written even when no address was found; its value is then null.
    json.Key("address");
    if (address.empty())
        json.Null();
    else
        json.String(address);
    json.EndObject();
    std::cout << '\n';
    return kExitOk;
}

}  // namespace lkv::inspect
