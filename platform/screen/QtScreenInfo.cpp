// SPDX-License-Identifier: GPL-3.0-or-later
#include "platform/screen/QtScreenInfo.h"

#include <QGuiApplication>
#include <QScreen>

namespace lkv {

QRect WorkAreaOnMonitor(const QRect& monitor, const QRect& workArea) {
    const QRect onMonitor = monitor.intersected(workArea);
    return onMonitor.isEmpty() ? monitor : onMonitor;
}

std::vector<MonitorInfo> QtScreenInfo::Monitors() const {
    std::vector<MonitorInfo> monitors;
    const QScreen* primary = QGuiApplication::primaryScreen();
    const auto add = [&monitors](const QScreen* screen) {
        const QRect rect = screen->geometry();
        monitors.push_back({rect, WorkAreaOnMonitor(rect, screen->availableGeometry())});
    };
    // The primary goes first because ScreenInfo::PrimaryMonitor takes the front element and the
    // nearest-monitor search settles ties for the earlier one. The loop below then skips it, so it
    // is not listed twice.
    if (primary) add(primary);
    for (const QScreen* screen : QGuiApplication::screens()) {
        if (screen != primary) add(screen);
    }
    return monitors;
}

}  // namespace lkv
