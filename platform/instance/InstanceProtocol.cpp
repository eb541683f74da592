// SPDX-License-Identifier: GPL-3.0-or-later
#include "platform/instance/InstanceProtocol.h"

namespace lkv::instance_protocol {

namespace {
constexpr QByteArrayView kGreeting = "LKV-20 raise 1";
constexpr QByteArrayView kPathPrefix = "path ";
constexpr QByteArrayView kEnd = "end";
}  // namespace

QByteArray EncodeRequest(const QByteArrayList& paths) {
    QByteArray request = kGreeting.toByteArray() + '\n';
    for (const QByteArray& path : paths) request += kPathPrefix.toByteArray() + path.toPercentEncoding() + '\n';
    request += kEnd.toByteArray() + '\n';
    return request;
}

ParsedRequest ParseRequest(QByteArrayView received) {
    ParsedRequest parsed;
    if (received.size() > kMaxRequestBytes) {
        parsed.state = RequestState::Invalid;
        return parsed;
    }
    bool greeted = false;
    for (QByteArrayView rest = received;;) {
        const qsizetype newline = rest.indexOf('\n');
        if (newline < 0) return parsed;  // the rest has not arrived yet
        const QByteArrayView line = rest.first(newline);
        rest = rest.sliced(newline + 1);
        if (!greeted) {
            if (line != kGreeting) break;
            greeted = true;
        } else if (line == kEnd) {
            parsed.state = RequestState::Complete;
            return parsed;
        } else if (line.startsWith(kPathPrefix)) {
            parsed.paths << QByteArray::fromPercentEncoding(line.sliced(kPathPrefix.size()).toByteArray());
        } else {
            break;
        }
    }
    parsed.state = RequestState::Invalid;
    parsed.paths.clear();
    return parsed;
}

}  // namespace lkv::instance_protocol
