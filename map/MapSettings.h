// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// Where the map's tiles come from, kept in the program's store so that the
// provider can change without an update. LKV_MAP_TILE_URL overrides the URL
// (tests point it at a loopback server).

#include <QString>

namespace lkv {

class SettingsStore;

inline constexpr QStringView kMapSettingsKey = u"Software\\LKV-20 Player\\LKV-20 Player\\Map";
inline constexpr QStringView kTileUrlValue = u"TileUrl";          // text with {z}, {x} and {y}
inline constexpr QStringView kAttributionValue = u"Attribution";  // text shown on the map
inline constexpr QStringView kAttributionUrlValue = u"AttributionUrl";
inline constexpr QStringView kMaxZoomValue = u"MaxZoom";  // number

struct MapTileSettings {
    QString tileUrl = QStringLiteral("https://tile.openstreetmap.org/{z}/{x}/{y}.png");
    QString attribution = QStringLiteral("\u00a9 OpenStreetMap contributors");
    QString attributionUrl = QStringLiteral("https://www.openstreetmap.org/copyright");
    int maxZoom = 19;
    // What the page says over the map when none of its tiles could be
    // fetched; the player gives it in the interface language.
    QString offlineNotice = QStringLiteral("The map is offline: no map tiles could be loaded.");
};

// An http(s) URL naming {z}, {x} and {y}.
bool IsUsableTileUrl(const QString& url);

// The store's values over the defaults; an unusable URL or zoom falls back to
// the default (and says so on the debug channel). store may be null.
MapTileSettings ReadMapTileSettings(const SettingsStore* store);

// The settings as the page reads them (lkvMapConfig): JSON, so no text from
// the store can become script.
QByteArray MapConfigJson(const MapTileSettings& settings);

}  // namespace lkv
