// SPDX-License-Identifier: GPL-3.0-or-later
#include "map/MapSettings.h"

#include <QJsonDocument>
#include <QJsonObject>
#include <QUrl>

#include "platform/messages/DebugChannel.h"
#include "platform/settings/SettingsStore.h"

namespace lkv {
namespace {

// Gathers the map's tile settings and hands them to the page as JSON. ReadMapTileSettings layers
// its sources: built-in defaults, then the store, then the environment variable for the URL alone.
// The URL is checked once, after the last layer, and MapConfigJson turns the result into the
// object the page reads.
constexpr int kMinZoom = 1;
constexpr int kHighestZoom = 22;

}  // namespace

bool IsUsableTileUrl(const QString& url) {
    if (!url.contains(u"{z}") || !url.contains(u"{x}") || !url.contains(u"{y}")) return false;
    // The placeholders are not URL characters: check the address they stand in.
    QString probe = url;
    // Strict parsing rejects braces, so harmless characters take the placeholders' places in a
    // copy; the caller's URL keeps them.
    for (const char* placeholder : {"{z}", "{x}", "{y}"}) probe.replace(QLatin1String(placeholder), QLatin1String("0"));
    // {s} is optional and may stand in the host name, hence a letter instead of a digit.
    probe.replace(QLatin1String("{s}"), QLatin1String("a"));
    const QUrl parsed(probe, QUrl::StrictMode);
    const QString scheme = parsed.scheme().toLower();
    return parsed.isValid() && (scheme == u"http" || scheme == u"https") && !parsed.host().isEmpty();
}

MapTileSettings ReadMapTileSettings(const SettingsStore* store) {
    MapTileSettings settings;
    const MapTileSettings defaults;
    if (store) {
        // Each value is read on its own, so one that is absent keeps its default without affecting
        // the others.
        if (auto url = store->ReadString(kMapSettingsKey, kTileUrlValue)) settings.tileUrl = *url;
        if (auto text = store->ReadString(kMapSettingsKey, kAttributionValue)) settings.attribution = *text;
        if (auto link = store->ReadString(kMapSettingsKey, kAttributionUrlValue)) settings.attributionUrl = *link;
        if (auto zoom = store->ReadDword(kMapSettingsKey, kMaxZoomValue)) {
            // Both ends are allowed: 1 and 22 are taken, while 0 and 23 leave the default in
            // place.
            if (*zoom >= kMinZoom && *zoom <= kHighestZoom)
                settings.maxZoom = static_cast<int>(*zoom);
            else
                DebugLine("map: MaxZoom out of range, using 19");
        }
    }
    const QString override = qEnvironmentVariable("LKV_MAP_TILE_URL");
    if (!override.isEmpty()) settings.tileUrl = override;
    // An unusable override has already replaced the store's URL, so the fallback is the built-in
    // default, even when the store held a usable one.
    if (!IsUsableTileUrl(settings.tileUrl)) {
        DebugLine("map: unusable tile URL \"" + settings.tileUrl.toStdString() + "\", using the default");
        settings.tileUrl = defaults.tileUrl;
    }
    return settings;
}

QByteArray MapConfigJson(const MapTileSettings& settings) {
    const QJsonObject config{{"tileUrl", settings.tileUrl},
                             {"attribution", settings.attribution},
                             {"attributionUrl", settings.attributionUrl},
                             {"maxZoom", settings.maxZoom},
                             {"offlineNotice", settings.offlineNotice}};
    return QJsonDocument(config).toJson(QJsonDocument::Compact);
}

}  // namespace lkv
