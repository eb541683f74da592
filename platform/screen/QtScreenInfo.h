// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// Screen facts from Qt's screens, read afresh at each call. Needs a
// QGuiApplication.

#include "platform/screen/ScreenInfo.h"

namespace lkv {

class QtScreenInfo : public ScreenInfo {
  public:
    std::vector<MonitorInfo> Monitors() const override;
};

// The part of the work area that lies on the monitor. X11 window managers often publish one work area for the
// whole desktop, which Qt cuts to each screen; where nothing of it lies on the monitor, the whole monitor counts.
QRect WorkAreaOnMonitor(const QRect& monitor, const QRect& workArea);

}  // namespace lkv
