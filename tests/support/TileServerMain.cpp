// SPDX-License-Identifier: GPL-3.0-or-later
// lkv-tile-server: the loopback tile server as a program of its own, for
// suites and benchmarks that cannot run a Qt event loop themselves. Its
// first line is "tiles <tile URL>"; then one line "request <path>\t<user
// agent>" for each request, as it comes. It runs until it is signalled.

#include <QGuiApplication>

#include <cstdio>

#include "tests/support/TileServer.h"

int main(int argc, char** argv) {
    // Tiles are painted with text, which needs a GUI application, not a screen.
    qputenv("QT_QPA_PLATFORM", "offscreen");
    QGuiApplication app(argc, argv);
    lkv::test::TileServer server;
    if (server.port() == 0) {
        std::fprintf(stderr, "lkv-tile-server: cannot listen on 127.0.0.1\n");
        return 1;
    }
    server.onRequest = [](const lkv::test::TileServer::Request& request) {
        std::printf("request %s\t%s\n", qPrintable(request.path), qPrintable(request.userAgent));
        std::fflush(stdout);
    };
    std::printf("tiles %s\n", qPrintable(server.tileUrl()));
    std::fflush(stdout);
    return app.exec();
}
