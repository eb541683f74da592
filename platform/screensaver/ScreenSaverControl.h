// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// Keeps the screen awake while a recording plays: an inhibit held through
// the desktop portal (org.freedesktop.portal.Inhibit), else through the
// org.freedesktop.ScreenSaver service; where no bus service takes it, the
// caller falls back to resetting the X server's idle count before its
// screen saver timeout.

#include <QDBusConnection>
#include <QString>

#include <cstdint>
#include <functional>
#include <optional>

namespace lkv {

class ScreenSaverControl {
  public:
    enum class Holder { kNone, kPortal, kScreenSaver };

    explicit ScreenSaverControl(QDBusConnection bus = QDBusConnection::sessionBus());
    ~ScreenSaverControl();
    ScreenSaverControl(const ScreenSaverControl&) = delete;
    ScreenSaverControl& operator=(const ScreenSaverControl&) = delete;

    // The portal's identifier of the window the inhibit is for ("x11:1a00003"),
    // empty when there is none; asked at each inhibit.
    void SetWindowIdentifier(std::function<QString()> identifier) { windowIdentifier_ = std::move(identifier); }

    // Seconds of idle time before the X screen saver starts; 0 when it is
    // off or there is no X display.
    int TimeoutSeconds() const;
    void ResetIdle() const;
    // On: true when a bus service holds the inhibit (taken now or before).
    // Off: releases it; returns whether one is still held (never).
    bool Inhibit(bool on);
    Holder holder() const { return holder_; }

  private:
    bool InhibitThroughPortal();
    bool InhibitThroughScreenSaver();
    void Release();

    QDBusConnection bus_;
    std::function<QString()> windowIdentifier_;
    Holder holder_ = Holder::kNone;
    QString portalRequest_;  // the Request object that stands for the portal's inhibit
    std::uint32_t cookie_ = 0;
    // A service that let a call time out is not asked again: each call
    // would stall the window for the whole timeout.
    bool portalSilent_ = false, screenSaverSilent_ = false;
};

// The portal's window identifier of an X11 window.
QString X11WindowIdentifier(std::uint64_t window);

}  // namespace lkv
