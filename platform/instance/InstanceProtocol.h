// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// What a starting copy and the running copy say over the socket. The request is
// lines: a greeting, one line per path to open (its bytes percent-encoded, so a
// path may hold any byte, UTF-8 or not, as Linux names may), and an end line.
// The answer is one line: "raised" when the running copy brought a shown
// window forward, "waiting" when it has no window yet (its password dialog is
// up) and keeps the paths until it has one, else "none".

#include <QByteArray>
#include <QByteArrayView>
#include <QByteArrayList>

#include <optional>

namespace lkv::instance_protocol {

inline constexpr QByteArrayView kRaised = "raised";
inline constexpr QByteArrayView kWaiting = "waiting";
inline constexpr QByteArrayView kNone = "none";
// A request longer than this is not ours; the connection is dropped.
inline constexpr qsizetype kMaxRequestBytes = 1 << 20;

QByteArray EncodeRequest(const QByteArrayList& paths);

enum class RequestState { Incomplete, Complete, Invalid };
struct ParsedRequest {
    RequestState state = RequestState::Incomplete;
    QByteArrayList paths;
};
// Looks at everything received so far.
ParsedRequest ParseRequest(QByteArrayView received);

}  // namespace lkv::instance_protocol
