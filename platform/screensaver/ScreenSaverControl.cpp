#include "platform/screensaver/ScreenSaverControl.h"

#include <QDBusConnection>
#include <QDBusInterface>
#include <QDBusReply>

#include <X11/Xlib.h>

namespace lkv {
namespace {

constexpr char kService[] = "org.freedesktop.ScreenSaver";
constexpr char kPath[] = "/org/freedesktop/ScreenSaver";

// Opened per call: the program asks rarely, and no display stays open when
// the program runs without X.
class Display {
  public:
    Display() : display_(XOpenDisplay(nullptr)) {}
    ~Display() {
        if (display_) XCloseDisplay(display_);
    }
    Display(const Display&) = delete;
    Display& operator=(const Display&) = delete;
    ::Display* get() const { return display_; }

  private:
    ::Display* display_;
};

}  // namespace

ScreenSaverControl::~ScreenSaverControl() { Inhibit(false); }

int ScreenSaverControl::TimeoutSeconds() const {
    const Display display;
    if (!display.get()) return 0;
    int timeout = 0, interval = 0, blanking = 0, exposures = 0;
    XGetScreenSaver(display.get(), &timeout, &interval, &blanking, &exposures);
    return timeout > 0 ? timeout : 0;
}

void ScreenSaverControl::ResetIdle() const {
    const Display display;
    if (!display.get()) return;
    XResetScreenSaver(display.get());
    XFlush(display.get());
}

bool ScreenSaverControl::Inhibit(bool on) {
    QDBusConnection bus = QDBusConnection::sessionBus();
    if (!bus.isConnected()) return false;
    QDBusInterface service(kService, kPath, kService, bus);
    if (!service.isValid()) return false;
    if (on) {
        if (cookie_) return true;
        const QDBusReply<std::uint32_t> reply = service.call(QStringLiteral("Inhibit"), QStringLiteral("LKV-20 Player"),
                                                             QStringLiteral("Playing a recording"));
        if (!reply.isValid()) return false;
        cookie_ = reply.value();
        return true;
    }
    if (!cookie_) return true;
    service.call(QStringLiteral("UnInhibit"), *cookie_);
    cookie_.reset();
    return true;
}

}  // namespace lkv
