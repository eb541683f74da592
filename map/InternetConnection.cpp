// SPDX-License-Identifier: GPL-3.0-or-later
#include "map/InternetConnection.h"

#include <QNetworkInformation>

namespace lkv {

// Lets the environment decide first, on each call, and otherwise asks Qt's reachability backend.
bool InternetConnected() {
    const QByteArray forced = qgetenv("LKV_MAP_ONLINE");
    if (forced == "0") return false;
    if (forced == "1") return true;
    // Tried once, on the first unforced call; a failed load is not tried again.
    static const bool backendLoaded =
        QNetworkInformation::loadBackendByFeatures(QNetworkInformation::Feature::Reachability);
    if (!backendLoaded || !QNetworkInformation::instance()) return true;
    return QNetworkInformation::instance()->reachability() != QNetworkInformation::Reachability::Disconnected;
}

}  // namespace lkv
