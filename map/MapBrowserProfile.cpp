// SPDX-License-Identifier: GPL-3.0-or-later
#include "map/MapBrowserProfile.h"

#include <QStandardPaths>

#include "map/ResScheme.h"
#include "resources/app/AppResources.h"

namespace lkv {

// Sets up the web engine profile that map pages load through, on disk or off the record, and takes
// it down in a fixed order.
QString MapBrowserProfile::UserAgent() {
    return QStringLiteral("LKV-20 Player/%1 (dash cam player map; Linux)").arg(appres::FileVersion());
}

MapBrowserProfile::MapBrowserProfile(Storage storage) : resHandler_(std::make_unique<ResSchemeHandler>()) {
    if (storage == Storage::Disk) {
        profile_ = std::make_unique<QWebEngineProfile>(QStringLiteral("lkv-map"));
        profile_->setHttpCacheType(QWebEngineProfile::DiskHttpCache);
        profile_->setCachePath(QStandardPaths::writableLocation(QStandardPaths::GenericCacheLocation) +
                               QStringLiteral("/lkv20-player/map"));
    } else {
        profile_ = std::make_unique<QWebEngineProfile>();
    }
    profile_->setPersistentCookiesPolicy(QWebEngineProfile::NoPersistentCookies);
    profile_->setHttpUserAgent(UserAgent());
    profile_->installUrlSchemeHandler(kResScheme, resHandler_.get());
}

MapBrowserProfile::~MapBrowserProfile() {
    // Members are destroyed in reverse order, which would delete the handler before the profile
    // that refers to it; so the profile lets go of the handler and is deleted first.
    profile_->removeAllUrlSchemeHandlers();
    profile_.reset();
}

}  // namespace lkv
