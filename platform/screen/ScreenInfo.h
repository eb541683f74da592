// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// What the windows need to know about the screens: the primary screen's size,
// the monitors and their work areas (the part not taken by panels and docks),
// and which monitor a point or a window belongs to. All in logical pixels;
// rectangles are QRect by origin and size (x + width is the first pixel outside,
// never use QRect::right() as an edge).

#include <QPoint>
#include <QRect>
#include <QSize>

#include <cstddef>
#include <span>
#include <vector>

namespace lkv {

struct MonitorInfo {
    QRect rect;
    QRect workArea;

    bool operator==(const MonitorInfo&) const = default;
};

class ScreenInfo {
  public:
    virtual ~ScreenInfo() = default;

    // Every monitor, the primary one first. Empty only when the system reports no screen at all.
    virtual std::vector<MonitorInfo> Monitors() const = 0;

    QSize ScreenSize() const;
    QRect PrimaryWorkArea() const;
    MonitorInfo PrimaryMonitor() const;
    // The monitor that holds the point, else the nearest one (ties go to the primary).
    MonitorInfo MonitorAt(QPoint point) const;
    // The monitor that shares the most area with the rectangle, else the nearest one.
    MonitorInfo MonitorFor(const QRect& rect) const;
};

// Index of the monitor that holds the point, else of the nearest one; earlier monitors win ties.
std::size_t NearestMonitor(std::span<const MonitorInfo> monitors, QPoint point);
std::size_t NearestMonitor(std::span<const MonitorInfo> monitors, const QRect& rect);

// A fixed set of monitors, for tests and for callers that want a snapshot.
class FakeScreenInfo : public ScreenInfo {
  public:
    explicit FakeScreenInfo(std::vector<MonitorInfo> monitors) : monitors_(std::move(monitors)) {}
    std::vector<MonitorInfo> Monitors() const override { return monitors_; }

  private:
    std::vector<MonitorInfo> monitors_;
};

}  // namespace lkv
