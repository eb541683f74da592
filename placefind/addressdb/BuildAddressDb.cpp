// SPDX-License-Identifier: GPL-3.0-or-later
// lkv-address-db [--rtree] OUT: writes the address database that ships beside
// the player (table layout; --rtree: the view over an R*Tree instead), from the GeoNames gazetteer compiled into
// Debian's libgeonames (places of 15,000 inhabitants and more), named in Japanese where GeoNames has a Japanese name.
// Japanese places come first. The same package version gives the same rows in the same order.
#include "placefind/addressdb/AddressDbWriter.h"

#include <geonames/geonames.h>

#include <clocale>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <memory>
#include <string>
#include <vector>

namespace lkv::addressdb {
namespace {

struct CityDeleter {
    void operator()(GeonamesCity* city) const { geonames_city_free(city); }
};
using City = std::unique_ptr<GeonamesCity, CityDeleter>;

std::string Text(const char* text) { return text ? text : ""; }

AddressRow RowOf(GeonamesCity* city) {
    AddressRow row;
    row.countryCode = Text(geonames_city_get_country_code(city));
    row.countryName = Text(geonames_city_get_country(city));
    const std::string state = Text(geonames_city_get_state(city));
    row.doName = state.empty() ? row.countryName : state;
    row.siName = Text(geonames_city_get_name(city));
    // The gazetteer stops at the town: no neighbourhood, no lot numbers.
    row.dongName = std::string();
    row.latitude = geonames_city_get_latitude(city);
    row.longitude = geonames_city_get_longitude(city);
    row.population = geonames_city_get_population(city);
    return row;
}

int Build(const char* target, AddressDbLayout layout) {
    // The gazetteer's names come through gettext: Japanese, in any environment.
    if (!std::setlocale(LC_ALL, "C.UTF-8")) {
        std::fprintf(stderr, "lkv-address-db: the C.UTF-8 locale is missing\n");
        return 1;
    }
    setenv("LANGUAGE", "ja", 1);

    std::vector<AddressRow> japan;
    std::vector<AddressRow> elsewhere;
    const int count = geonames_get_n_cities();
    for (int index = 0; index < count; ++index) {
        const City city(geonames_get_city(index));
        if (!city) continue;
        AddressRow row = RowOf(city.get());
        if (row.siName->empty()) continue;
        (row.countryCode == "JP" ? japan : elsewhere).push_back(std::move(row));
    }
    if (japan.empty() || japan.front().countryName != "日本") {
        std::fprintf(stderr, "lkv-address-db: the gazetteer's Japanese names are missing\n");
        return 1;
    }

    AddressDbWriter writer(target, layout);
    for (const auto* rows : {&japan, &elsewhere})
        for (const AddressRow& row : *rows) writer.Add(row);
    writer.AddSource("data",
                     "GeoNames gazetteer (cities of 15,000 inhabitants and more), "
                     "as compiled into Debian's libgeonames0 with its Japanese names");
    writer.AddSource("licence", "CC BY 4.0, https://creativecommons.org/licenses/by/4.0/");
    writer.AddSource("attribution", "GeoNames, https://www.geonames.org/");
    writer.AddSource("rows", std::to_string(japan.size() + elsewhere.size()));
    writer.Finish();
    std::printf("lkv-address-db: %zu places (%zu in Japan) -> %s\n", japan.size() + elsewhere.size(), japan.size(),
                target);
    return 0;
}

}  // namespace
}  // namespace lkv::addressdb

int main(int argc, char** argv) {
    const bool rtree = argc == 3 && std::strcmp(argv[1], "--rtree") == 0;
    if (argc != 2 && !rtree) {
        std::fprintf(stderr, "usage: lkv-address-db [--rtree] OUTPUT.db\n");
        return 2;
    }
    try {
        using lkv::addressdb::AddressDbLayout;
        return lkv::addressdb::Build(argv[argc - 1], rtree ? AddressDbLayout::RTreeView : AddressDbLayout::Table);
    } catch (const std::exception& error) {
        std::fprintf(stderr, "lkv-address-db: %s\n", error.what());
        return 1;
    }
}
