// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// A tile server on 127.0.0.1 for the map tests: GET /{z}/{x}/{y}.png answers
// a generated 256 x 256 PNG in one of two colours by (x + y) parity, with a
// border and its "z/x/y"; anything else is 404. Every request's path and
// user agent is kept. The map suite runs it in its own event loop; the
// program suite and the map benchmark run it as lkv-tile-server.

#include <QColor>
#include <QString>
#include <QTcpServer>

#include <functional>
#include <vector>

namespace lkv::test {

class TileServer : public QObject {
  public:
    static const QColor kEven;
    static const QColor kOdd;

    struct Request {
        QString path;
        QString userAgent;
    };

    TileServer();
    quint16 port() const { return server_.serverPort(); }
    // "http://127.0.0.1:<port>/{z}/{x}/{y}.png"
    QString tileUrl() const;
    const std::vector<Request>& requests() const { return requests_; }
    // Told of each request as it comes in.
    std::function<void(const Request&)> onRequest;

  private:
    void Answer(QTcpSocket* socket);

    QTcpServer server_;
    std::vector<Request> requests_;
};

}  // namespace lkv::test
