// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// The one browser profile both map hosts share: the res scheme, an
// identifying user agent and a disk cache for tiles (the tile servers' usage
// rules ask for both), no persistent cookies. The hosts hold it shared and
// delete their pages first, so the profile never outlives a page's use of it.

#include <QWebEngineProfile>

#include <memory>

namespace lkv {

class ResSchemeHandler;

class MapBrowserProfile {
  public:
    enum class Storage { Disk, OffTheRecord };

    explicit MapBrowserProfile(Storage storage = Storage::Disk);
    ~MapBrowserProfile();
    MapBrowserProfile(const MapBrowserProfile&) = delete;
    MapBrowserProfile& operator=(const MapBrowserProfile&) = delete;

    QWebEngineProfile* profile() const { return profile_.get(); }
    // "LKV-20 Player/<version> (...)".
    static QString UserAgent();

  private:
    std::unique_ptr<QWebEngineProfile> profile_;
    std::unique_ptr<ResSchemeHandler> resHandler_;
};

}  // namespace lkv
