// SPDX-License-Identifier: GPL-3.0-or-later
#include "platform/screensaver/ScreenSaverControl.h"

#include <QDBusMessage>
#include <QDBusObjectPath>
#include <QVariantMap>

#include <X11/Xlib.h>

namespace lkv {
namespace {

constexpr char kPortalService[] = "org.freedesktop.portal.Desktop";
constexpr char kPortalPath[] = "/org/freedesktop/portal/desktop";
constexpr char kPortalInhibit[] = "org.freedesktop.portal.Inhibit";
constexpr char kPortalRequest[] = "org.freedesktop.portal.Request";
constexpr char kScreenSaverService[] = "org.freedesktop.ScreenSaver";
constexpr char kScreenSaverPath[] = "/org/freedesktop/ScreenSaver";
// A flag for the portal's second argument, kept as a 32-bit unsigned value because D-Bus matches
// arguments by exact type.
constexpr std::uint32_t kInhibitIdle = 8;
// Long enough for a portal started on demand, short enough not to freeze
// the window for long when a service hangs.
constexpr int kCallTimeoutMs = 3000;
const char* const kReason = "Playing a recording";

// Opened per call: the program asks rarely, and no display stays open when
// the program runs without X.
class Display {
  public:
    Display() : display_(XOpenDisplay(nullptr)) {}
    ~Display() {
        if (display_) XCloseDisplay(display_);
    }
    // A copy would close the same display twice.
    Display(const Display&) = delete;
    Display& operator=(const Display&) = delete;
    ::Display* get() const { return display_; }

  private:
    ::Display* display_;
};

// Tells a service that did not answer in time from one that answered with an error; only the
// former is left out of later attempts.
bool TimedOut(const QDBusMessage& reply) {
    return reply.type() == QDBusMessage::ErrorMessage &&
           reply.errorName() == QLatin1String("org.freedesktop.DBus.Error.NoReply");
}

}  // namespace

// Hexadecimal without a 0x prefix: window 27262979 gives "x11:1a00003".
QString X11WindowIdentifier(std::uint64_t window) { return QStringLiteral("x11:%1").arg(window, 0, 16); }

ScreenSaverControl::ScreenSaverControl(QDBusConnection bus) : bus_(std::move(bus)) {}

ScreenSaverControl::~ScreenSaverControl() { Release(); }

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
    // Xlib only queues the reset in its output buffer; the flush sends it to the server.
    XFlush(display.get());
}

bool ScreenSaverControl::Inhibit(bool on) {
    if (!on) {
        Release();
        return false;
    }
    // A second inhibit would overwrite the request path or cookie of the first, which could then
    // no longer be released.
    if (holder_ != Holder::kNone) return true;
    if (!bus_.isConnected()) return false;
    // The screen saver service is asked only when the portal does not take the inhibit. If both
    // hang, this call blocks for two timeouts, 6 seconds in all; later calls skip both services.
    return InhibitThroughPortal() || InhibitThroughScreenSaver();
}

bool ScreenSaverControl::InhibitThroughPortal() {
    if (portalSilent_) return false;
    QDBusMessage call = QDBusMessage::createMethodCall(kPortalService, kPortalPath, kPortalInhibit, "Inhibit");
    // With no callback set, or no window, the portal gets an empty identifier.
    const QString window = windowIdentifier_ ? windowIdentifier_() : QString();
    const QVariantMap options{{QStringLiteral("reason"), QString::fromLatin1(kReason)}};
    call << window << kInhibitIdle << options;
    const QDBusMessage reply = bus_.call(call, QDBus::Block, kCallTimeoutMs);
    portalSilent_ = TimedOut(reply);
    if (reply.type() != QDBusMessage::ReplyMessage || reply.arguments().isEmpty()) return false;
    // The portal answers with the path of a Request object. An empty path leaves nothing to close
    // later, so it counts as a failure and the other service gets its turn.
    const QString request = reply.arguments().constFirst().value<QDBusObjectPath>().path();
    if (request.isEmpty()) return false;
    portalRequest_ = request;
    holder_ = Holder::kPortal;
    return true;
}

bool ScreenSaverControl::InhibitThroughScreenSaver() {
    if (screenSaverSilent_) return false;
    QDBusMessage call =
        QDBusMessage::createMethodCall(kScreenSaverService, kScreenSaverPath, kScreenSaverService, "Inhibit");
    call << QStringLiteral("LKV-20 Player") << QString::fromLatin1(kReason);
    const QDBusMessage reply = bus_.call(call, QDBus::Block, kCallTimeoutMs);
    screenSaverSilent_ = TimedOut(reply);
    if (reply.type() != QDBusMessage::ReplyMessage || reply.arguments().isEmpty()) return false;
    bool isNumber = false;
    // Success is judged by the conversion flag and not by the value, so a cookie of 0 is accepted.
    const std::uint32_t cookie = reply.arguments().constFirst().toUInt(&isNumber);
    if (!isNumber) return false;
    cookie_ = cookie;
    holder_ = Holder::kScreenSaver;
    return true;
}

void ScreenSaverControl::Release() {
    // Released without waiting for an answer: the service drops the inhibit
    // when the program's connection ends anyway.
    if (holder_ == Holder::kPortal) {
        // Close goes to the Request object itself, not to the portal's main path; closing it ends
        // the inhibit.
        bus_.send(QDBusMessage::createMethodCall(kPortalService, portalRequest_, kPortalRequest, "Close"));
    } else if (holder_ == Holder::kScreenSaver) {
        QDBusMessage call =
            QDBusMessage::createMethodCall(kScreenSaverService, kScreenSaverPath, kScreenSaverService, "UnInhibit");
        call << cookie_;
        bus_.send(call);
    }
    // Clearing the state makes a repeated Release, such as the one in the destructor after
    // Inhibit(false), send nothing. The two silent flags stay set, so a service that hung is not
    // tried again by this object.
    holder_ = Holder::kNone;
    portalRequest_.clear();
    cookie_ = 0;
}

}  // namespace lkv
