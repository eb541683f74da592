// SPDX-License-Identifier: GPL-3.0-or-later
#include "platform/screen/ScreenInfo.h"

#include <algorithm>
#include <cstdint>
#include <limits>

namespace lkv {

namespace {

// Gap between two pixel ranges [a0, a1) and [b0, b1); 0 when they touch or overlap.
std::int64_t Gap(int a0, int a1, int b0, int b1) {
    // At most one of the two differences is positive: for [0, 100) and [150, 200) they are 50 and
    // -200, so the gap is 50. Widening to 64 bits comes before the subtraction, so far-apart
    // coordinates do not overflow int.
    return std::max<std::int64_t>({0, std::int64_t(b0) - a1, std::int64_t(a0) - b1});
}

// Stays squared because the distances are only compared with each other, which needs no root.
std::int64_t SquaredGap(const QRect& a, const QRect& b) {
    const std::int64_t dx = Gap(a.x(), a.x() + a.width(), b.x(), b.x() + b.width());
    const std::int64_t dy = Gap(a.y(), a.y() + a.height(), b.y(), b.y() + b.height());
    return dx * dx + dy * dy;
}

std::int64_t SharedArea(const QRect& a, const QRect& b) {
    const QRect shared = a.intersected(b);
    return shared.isEmpty() ? 0 : std::int64_t(shared.width()) * shared.height();
}

std::size_t Closest(std::span<const MonitorInfo> monitors, const QRect& rect) {
    std::size_t best = 0;
    std::int64_t bestGap = std::numeric_limits<std::int64_t>::max();
    for (std::size_t i = 0; i < monitors.size(); ++i) {
        // The strict comparison keeps the earlier monitor on a tie. An empty list yields index 0,
        // which callers must not use.
        if (const std::int64_t gap = SquaredGap(monitors[i].rect, rect); gap < bestGap) {
            best = i;
            bestGap = gap;
        }
    }
    return best;
}

}  // namespace

std::size_t NearestMonitor(std::span<const MonitorInfo> monitors, QPoint point) {
    for (std::size_t i = 0; i < monitors.size(); ++i) {
        // Containment is tested first because Gap is also 0 for a monitor that merely touches the
        // pixel: x = 100 lies in [100, 200) but touches [0, 100).
        if (monitors[i].rect.contains(point)) return i;
    }
    // A point is a one-pixel rectangle; a pixel just past an edge is 1 away from it.
    return Closest(monitors, QRect(point, QSize(1, 1)));
}

std::size_t NearestMonitor(std::span<const MonitorInfo> monitors, const QRect& rect) {
    std::size_t best = 0;
    std::int64_t bestArea = 0;
    for (std::size_t i = 0; i < monitors.size(); ++i) {
        if (const std::int64_t area = SharedArea(monitors[i].rect, rect); area > bestArea) {
            best = i;
            bestArea = area;
        }
    }
    // Without any shared area the distance decides. An empty rectangle shares none, so it is
    // treated as the single pixel at its top left corner.
    return bestArea > 0 ? best : Closest(monitors, rect.isEmpty() ? QRect(rect.topLeft(), QSize(1, 1)) : rect);
}

QSize ScreenInfo::ScreenSize() const { return PrimaryMonitor().rect.size(); }

QRect ScreenInfo::PrimaryWorkArea() const { return PrimaryMonitor().workArea; }

MonitorInfo ScreenInfo::PrimaryMonitor() const {
    const std::vector<MonitorInfo> monitors = Monitors();
    return monitors.empty() ? MonitorInfo{} : monitors.front();
}

MonitorInfo ScreenInfo::MonitorAt(QPoint point) const {
    const std::vector<MonitorInfo> monitors = Monitors();
    // The empty check must come first: NearestMonitor returns 0 for an empty list, and that index
    // would be out of range.
    return monitors.empty() ? MonitorInfo{} : monitors[NearestMonitor(monitors, point)];
}

MonitorInfo ScreenInfo::MonitorFor(const QRect& rect) const {
    const std::vector<MonitorInfo> monitors = Monitors();
    return monitors.empty() ? MonitorInfo{} : monitors[NearestMonitor(monitors, rect)];
}

}  // namespace lkv
