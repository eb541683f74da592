// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// The "res" scheme: res://<module>/<type>/<name> or res://<module>/<name>
// (type HTML), as the page and its pictures name resources. The program's
// own files (the map page 322 and Leaflet) are served from the executable;
// TrailboxRes.dll's from the loaded resource module. "#240" names the
// number 240 and arrives as the fragment.

#include <QByteArray>
#include <QString>
#include <QUrl>
#include <QWebEngineUrlSchemeHandler>

#include <optional>

namespace lkv {

class ResourceModule;

inline constexpr char kResScheme[] = "res";
inline constexpr char kMapPageUrl[] = "res://lkv-20-player.exe/322";

// Must run before the application object exists.
void RegisterResScheme();

struct ResContent {
    QByteArray data;
    QByteArray mimeType;
};

// What a res: address names, or nothing. The module may be null (none loaded).
std::optional<ResContent> ResolveResUrl(const QUrl& url, const ResourceModule* module);

class ResSchemeHandler final : public QWebEngineUrlSchemeHandler {
    Q_OBJECT
  public:
    using QWebEngineUrlSchemeHandler::QWebEngineUrlSchemeHandler;
    void requestStarted(QWebEngineUrlRequestJob* job) override;
};

}  // namespace lkv
