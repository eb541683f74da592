// SPDX-License-Identifier: GPL-3.0-or-later
// Stand-ins for the desktop's inhibit services on a private bus: the
// portal's Inhibit (org.freedesktop.portal.Desktop) and the screen saver
// service (org.freedesktop.ScreenSaver). Every call is printed as one line,
// so the test sees which service was asked, with what, and what was released.
//
// fake-desktop-bus ADDRESS [--portal] [--portal-refuses] [--screensaver]

#include <QCoreApplication>
#include <QDBusArgument>
#include <QDBusConnection>
#include <QDBusMessage>
#include <QDBusObjectPath>
#include <QDBusVirtualObject>
#include <QVariantMap>

#include <cstdio>

namespace {

// The process joins the bus at the given address, answers for the whole object tree under
// /org/freedesktop and claims only the service names its switches ask for. Calls then reach
// Services::handleMessage, which picks a branch by interface and member, prints what it was asked
// and sends a reply. The object handler is in place before a name is claimed, and "ready" is
// printed last, so a test that waits for that line can call at once.
const QString kRequest = QStringLiteral("/org/freedesktop/portal/desktop/request/1_7/lkv1");
// A fixed cookie lets a test recognise it in the UnInhibit line. It is unsigned 32-bit, the type
// the ScreenSaver interface returns.
constexpr quint32 kCookie = 41;

class Services : public QDBusVirtualObject {
  public:
    explicit Services(bool portalRefuses) : portalRefuses_(portalRefuses) {}

    QString introspect(const QString&) const override { return {}; }

    // Returning true tells Qt the message is dealt with, so every branch must send its own reply;
    // a caller would otherwise wait until its timeout.
    bool handleMessage(const QDBusMessage& m, const QDBusConnection& bus) override {
        const QString iface = m.interface(), member = m.member();
        const QList<QVariant> args = m.arguments();
        if (iface == QLatin1String("org.freedesktop.portal.Inhibit") && member == QLatin1String("Inhibit")) {
            // The options are a D-Bus dictionary that Qt delivers still packed, hence the cast.
            // The reason is one of its entries, not an argument of its own.
            const QVariantMap options = qdbus_cast<QVariantMap>(args.value(2));
            Print(QStringLiteral("portal.Inhibit window=%1 flags=%2 reason=%3")
                      .arg(args.value(0).toString(), args.value(1).toString(),
                           options.value(QStringLiteral("reason")).toString()));
            // The call has been printed by now, so a test sees a refused request too.
            if (portalRefuses_)
                bus.send(m.createErrorReply(QStringLiteral("org.freedesktop.portal.Error.NotAllowed"), "refused"));
            else
                bus.send(m.createReply(QVariant::fromValue(QDBusObjectPath(kRequest))));
        } else if (iface == QLatin1String("org.freedesktop.portal.Request") && member == QLatin1String("Close")) {
            // The path tells which request is closed; after a granted Inhibit the caller knows it
            // from the reply as kRequest.
            Print(QStringLiteral("portal.Close %1").arg(m.path()));
            bus.send(m.createReply());
        } else if (iface == QLatin1String("org.freedesktop.ScreenSaver") && member == QLatin1String("Inhibit")) {
            Print(
                QStringLiteral("ScreenSaver.Inhibit %1 / %2").arg(args.value(0).toString(), args.value(1).toString()));
            bus.send(m.createReply(QVariant::fromValue(kCookie)));
        } else if (iface == QLatin1String("org.freedesktop.ScreenSaver") && member == QLatin1String("UnInhibit")) {
            Print(QStringLiteral("ScreenSaver.UnInhibit %1").arg(args.value(0).toUInt()));
            bus.send(m.createReply());
        } else {
            bus.send(m.createErrorReply(QStringLiteral("org.freedesktop.DBus.Error.UnknownMethod"), member));
        }
        return true;
    }

  private:
    static void Print(const QString& line) {
        std::printf("%s\n", qPrintable(line));
        // Standard output into a pipe is buffered in blocks, so without the flush a test would
        // wait for a line that is still held here.
        std::fflush(stdout);
    }
    bool portalRefuses_;
};

}  // namespace

int main(int argc, char** argv) {
    QCoreApplication app(argc, argv);
    const QStringList args = app.arguments();
    if (args.size() < 2) return 2;
    QDBusConnection bus = QDBusConnection::connectToBus(args.at(1), QStringLiteral("fake"));
    Services services(args.contains(QStringLiteral("--portal-refuses")));
    // SubPath sends calls for any object below this path to the one handler, including the request
    // object, which is never registered separately.
    if (!bus.registerVirtualObject(QStringLiteral("/org/freedesktop"), &services, QDBusConnection::SubPath)) return 3;
    // --portal-refuses implies --portal: a portal has to be on the bus to refuse.
    const bool portal = args.contains(QStringLiteral("--portal")) || args.contains(QStringLiteral("--portal-refuses"));
    if (portal && !bus.registerService(QStringLiteral("org.freedesktop.portal.Desktop"))) return 4;
    // Without its switch the name stays unclaimed, and callers find no such service on this bus.
    if (args.contains(QStringLiteral("--screensaver")) &&
        !bus.registerService(QStringLiteral("org.freedesktop.ScreenSaver")))
        return 4;
    std::printf("ready\n");
    std::fflush(stdout);
    return app.exec();
}
