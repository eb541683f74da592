// SPDX-License-Identifier: GPL-3.0-or-later
// A stand-in for the program's start: takes part in the single-instance check
// and reports on standard output what happened, one line per event.
//   lkv_instance_helper <runtime folder> shown|dialog [paths to hand over...]
// Standard input: "show" (the main window is now shown: ready to open), "spawn" (start a child
// that outlives this process; prints its id), end of input (quit).

#include "platform/instance/SingleInstance.h"

#include <QCoreApplication>
#include <QProcess>
#include <QSocketNotifier>
#include <QUrl>

#include <unistd.h>
#include <cstdio>

namespace {

void Say(const QByteArray& line) {
    std::fwrite(line.constData(), 1, size_t(line.size()), stdout);
    std::fputc('\n', stdout);
    std::fflush(stdout);
}

QByteArray OutcomeName(lkv::SingleInstance::Outcome outcome) {
    switch (outcome) {
        case lkv::SingleInstance::Outcome::First: return "first";
        case lkv::SingleInstance::Outcome::Lockless: return "lockless";
        case lkv::SingleInstance::Outcome::HandedOver: return "handed over";
        case lkv::SingleInstance::Outcome::Unguarded: return "unguarded";
    }
    return "?";
}

}  // namespace

int main(int argc, char** argv) {
    QCoreApplication app(argc, argv);
    const QStringList args = app.arguments();
    if (args.size() < 3) return 2;
    bool shown = args[2] == QLatin1String("shown");

    lkv::SingleInstance instance(lkv::InstancePaths::InFolder(args[1].toStdString()));
    instance.SetRaiseHandler([&shown] {
        if (shown) Say("raised");
        return shown;
    });
    instance.SetOpenPathsHandler([](const QByteArrayList& paths) {
        for (const QByteArray& path : paths) Say("open " + path.toPercentEncoding());
    });
    instance.SetWaitingHandler([] { Say("asked while waiting"); });
    QObject::connect(&instance, &lkv::SingleInstance::LockAcquired, [] { Say("lock acquired"); });

    QByteArrayList handOver;  // argv's bytes: a path need not be UTF-8
    for (int i = 3; i < argc; ++i) handOver << QByteArray(argv[i]);
    const auto outcome = instance.Start(handOver);
    Say("outcome " + OutcomeName(outcome));
    if (outcome == lkv::SingleInstance::Outcome::HandedOver) return 0;
    if (shown) instance.ReadyToOpen();

    QSocketNotifier input(STDIN_FILENO, QSocketNotifier::Read);
    QByteArray pending;
    QObject::connect(&input, &QSocketNotifier::activated, [&] {
        char buffer[256];
        const ssize_t got = ::read(STDIN_FILENO, buffer, sizeof buffer);
        if (got <= 0) return app.quit();
        pending.append(buffer, got);
        for (qsizetype newline; (newline = pending.indexOf('\n')) >= 0; pending.remove(0, newline + 1)) {
            const QByteArray command = pending.left(newline);
            if (command == "show") {
                shown = true;
                Say("shown");
                instance.ReadyToOpen();
            } else if (command == "spawn") {
                qint64 pid = 0;
                QProcess::startDetached(QStringLiteral("sleep"), {QStringLiteral("600")}, {}, &pid);
                Say("spawned " + QByteArray::number(pid));
            }
        }
    });
    return app.exec();
}
