#pragma once
// Keeps the screen awake while a recording plays: an inhibit held through
// the desktop's org.freedesktop.ScreenSaver service on the session bus, and,
// where no such service answers, the X server's own screen saver timeout and
// idle reset.

#include <QString>

#include <cstdint>
#include <optional>

namespace lkv {

class ScreenSaverControl {
  public:
    ScreenSaverControl() = default;
    ~ScreenSaverControl();
    ScreenSaverControl(const ScreenSaverControl&) = delete;
    ScreenSaverControl& operator=(const ScreenSaverControl&) = delete;

    // Seconds of idle time before the X screen saver starts; 0 when it is
    // off or there is no X display.
    int TimeoutSeconds() const;
    void ResetIdle() const;
    // True when the session bus took the inhibit (or released it).
    bool Inhibit(bool on);
    bool inhibited() const { return cookie_.has_value(); }

  private:
    std::optional<std::uint32_t> cookie_;
};

}  // namespace lkv
