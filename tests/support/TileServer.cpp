// SPDX-License-Identifier: GPL-3.0-or-later
#include "tests/support/TileServer.h"

#include <QBuffer>
#include <QImage>
#include <QPainter>
#include <QRegularExpression>
#include <QTcpSocket>

namespace lkv::test {

// Answers HTTP requests on a loopback port with freshly painted tiles, driven wholly by Qt
// signals. The constructor connects each new socket to Answer, which cuts complete requests out of
// the received bytes, records them, calls onRequest and then writes the reply. The owning thread
// must run an event loop, or no connection is answered.
const QColor TileServer::kEven(200, 220, 240);
const QColor TileServer::kOdd(220, 240, 200);

namespace {

QByteArray TilePng(int z, int x, int y) {
    QImage tile(256, 256, QImage::Format_RGB32);
    tile.fill((x + y) % 2 == 0 ? TileServer::kEven : TileServer::kOdd);
    QPainter painter(&tile);
    painter.setPen(QColor(60, 60, 60));
    // The one-pixel outline is drawn one wider and higher than the size given, so 255 reaches the
    // last row and column of 256.
    painter.drawRect(0, 0, 255, 255);
    painter.drawText(tile.rect(), Qt::AlignCenter, QStringLiteral("%1/%2/%3").arg(z).arg(x).arg(y));
    painter.end();
    QByteArray png;
    QBuffer out(&png);
    out.open(QIODevice::WriteOnly);
    tile.save(&out, "PNG");
    return png;
}

}  // namespace

TileServer::TileServer() {
    // Port 0 lets the system pick a free one; if listening fails, port() stays 0, which a caller
    // can test.
    server_.listen(QHostAddress::LocalHost, 0);
    connect(&server_, &QTcpServer::newConnection, this, [this] {
        // One signal may stand for several waiting connections, so the queue is emptied each time.
        while (QTcpSocket* socket = server_.nextPendingConnection()) {
            connect(socket, &QTcpSocket::readyRead, this, [this, socket] { Answer(socket); });
            connect(socket, &QTcpSocket::disconnected, socket, &QObject::deleteLater);
        }
    });
}

QString TileServer::tileUrl() const { return QStringLiteral("http://127.0.0.1:%1/{z}/{x}/{y}.png").arg(port()); }

void TileServer::Answer(QTcpSocket* socket) {
    // Requests may come in pieces, and several on one kept-alive connection.
    QByteArray buffer = socket->property("received").toByteArray() + socket->readAll();
    for (qsizetype end = buffer.indexOf("\r\n\r\n"); end >= 0; end = buffer.indexOf("\r\n\r\n")) {
        const QList<QByteArray> lines = buffer.left(end).split('\n');
        buffer.remove(0, end + 4);
        // value() gives an empty array for a missing part, so a malformed request line ends in a
        // 404 instead of an out-of-range access.
        const QList<QByteArray> requestLine = lines.value(0).trimmed().split(' ');
        Request request{QString::fromLatin1(requestLine.value(1)), {}};
        for (const QByteArray& line : lines)
            if (line.toLower().startsWith("user-agent:"))
                request.userAgent = QString::fromLatin1(line.mid(11).trimmed());
        // Recorded before the reply is written, so a client that has its tile can count on the
        // request being listed.
        requests_.push_back(request);
        if (onRequest) onRequest(request);

        static const QRegularExpression tilePath(QStringLiteral("^/(\\d+)/(\\d+)/(\\d+)\\.png$"));
        const QRegularExpressionMatch m = tilePath.match(request.path);
        QByteArray body;
        QByteArray head;
        if (requestLine.value(0) == "GET" && m.hasMatch()) {
            body = TilePng(m.captured(1).toInt(), m.captured(2).toInt(), m.captured(3).toInt());
            head = "HTTP/1.1 200 OK\r\nContent-Type: image/png\r\nCache-Control: max-age=3600\r\n";
        } else {
            head = "HTTP/1.1 404 Not Found\r\nContent-Type: text/plain\r\n";
        }
        // The length tells a client on a kept-alive connection where this reply ends; for a 404 it
        // is 0.
        socket->write(head + "Access-Control-Allow-Origin: *\r\nContent-Length: " + QByteArray::number(body.size()) +
                      "\r\n\r\n" + body);
    }
    // The unfinished rest stays with its own socket until more bytes arrive.
    socket->setProperty("received", buffer);
}

}  // namespace lkv::test
