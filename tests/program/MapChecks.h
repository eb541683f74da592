// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// What a program test reads off the map: the loopback tile server's colours,
// the path, the pin and the position's disc on a grab of a map, the graph's
// cursor, and the browser's network log (which hosts it asked for anything).

#include <QImage>
#include <QPointF>
#include <QRgb>

#include <cmath>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <optional>
#include <regex>
#include <set>
#include <string>

namespace lkv::test::map_checks {

// The tile server's two colours, the path's red over them, and the module's
// two marker pictures (PNG 241: a blue disc, PNG 242: an orange pin).
inline bool Near(QRgb a, QRgb b, int tolerance) {
    return std::abs(qRed(a) - qRed(b)) <= tolerance && std::abs(qGreen(a) - qGreen(b)) <= tolerance &&
           std::abs(qBlue(a) - qBlue(b)) <= tolerance;
}
inline bool IsTile(QRgb c) { return Near(c, qRgb(200, 220, 240), 6) || Near(c, qRgb(220, 240, 200), 6); }
inline bool IsPath(QRgb c) { return qRed(c) > 180 && qRed(c) - qGreen(c) > 60 && qRed(c) - qBlue(c) > 60; }
inline bool IsDisc(QRgb c) { return Near(c, qRgb(30, 100, 255), 40); }
inline bool IsPin(QRgb c) { return Near(c, qRgb(255, 140, 0), 40); }

// Where a kind of pixel lies in an image: how many, and their centre.
struct Spot {
    int count = 0;
    QPointF centre;
};
template <typename Is>
Spot Find(const QImage& image, Is&& is) {
    Spot spot;
    double sx = 0, sy = 0;
    for (int y = 0; y < image.height(); ++y)
        for (int x = 0; x < image.width(); ++x)
            if (is(image.pixel(x, y))) {
                ++spot.count;
                sx += x;
                sy += y;
            }
    if (spot.count) spot.centre = QPointF(sx / spot.count, sy / spot.count);
    return spot;
}

inline double Distance(QPointF a, QPointF b) { return std::hypot(a.x() - b.x(), a.y() - b.y()); }

// A map that shows tiles, the path, the pin and the position's disc on its centre.
inline bool ShowsPathAndPosition(const QImage& map) {
    if (map.isNull() || Find(map, IsTile).count < map.width() * map.height() / 3) return false;
    const Spot disc = Find(map, IsDisc);
    const QPointF centre(map.width() / 2.0, map.height() / 2.0);
    return Find(map, IsPath).count > 15 && Find(map, IsPin).count > 60 && disc.count > 20 &&
           Distance(disc.centre, centre) < 3;
}

// The G-sensor graph's cursor: the plot column drawn in the cursor's grey on most rows.
inline std::optional<int> CursorColumn(const QImage& plot) {
    constexpr QRgb kCursorGrey = qRgb(125, 125, 125);
    for (int x = 0; x < plot.width(); ++x) {
        int grey = 0;
        for (int y = 0; y < plot.height(); ++y)
            if ((plot.pixel(x, y) & 0xffffff) == (kCursorGrey & 0xffffff)) ++grey;
        if (grey > plot.height() * 3 / 5) return x;
    }
    return std::nullopt;
}

// The browser flags that make it log every request to netLog and send
// anything not for this machine to a proxy that is not there.
inline std::string GuardedBrowserFlags(const std::filesystem::path& netLog) {
    return "QTWEBENGINE_CHROMIUM_FLAGS=--log-net-log=" + netLog.string() + " --proxy-server=http://127.0.0.1:9";
}

// What the browser's network log names: addresses and hosts that are not
// this machine, and how many requests went to the loopback server.
struct NetLogSummary {
    std::set<std::string> foreign;
    int loopbackTiles = 0;
};

inline NetLogSummary ReadNetLog(const std::filesystem::path& netLog) {
    std::ifstream in(netLog);
    const std::string text((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    static const std::regex field(R"re("(url|original_url|host|address|remote_address)":"([^"]*)")re");
    static const std::regex local(
        R"re(^((https?|wss?)://)?(127\.0\.0\.1|localhost|\[::1\])(:\d+)?(/.*)?$|^(res|data|about|blob):.*$)re",
        std::regex::icase);
    static const std::regex tile(R"re(^http://127\.0\.0\.1:\d+/\d+/\d+/\d+\.png$)re");
    NetLogSummary summary;
    for (auto it = std::sregex_iterator(text.begin(), text.end(), field); it != std::sregex_iterator(); ++it) {
        const std::string value = (*it)[2].str();
        if (value.empty()) continue;
        if (!std::regex_match(value, local)) summary.foreign.insert((*it)[1].str() + "=" + value);
        if ((*it)[1] == "url" && std::regex_match(value, tile)) ++summary.loopbackTiles;
    }
    return summary;
}

}  // namespace lkv::test::map_checks
