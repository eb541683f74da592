// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// One message event type for every private and standard message our windows
// exchange. A message is a number with a word and a long parameter, as the
// message tables of the program describe them.

#include <QEvent>
#include <QObject>

#include <cstdint>
#include <optional>

#include "platform/MessageIds.h"

namespace lkv {

using WParam = std::uintptr_t;
using LParam = std::intptr_t;
using LResult = std::intptr_t;

struct WindowMessage {
    msg::MessageId number = 0;
    WParam wParam = 0;
    LParam lParam = 0;
};

// Word helpers for packed parameters (x in the low 16 bits, y in the high).
constexpr std::uint16_t LoWord(std::uintptr_t v) { return static_cast<std::uint16_t>(v & 0xFFFF); }
constexpr std::uint16_t HiWord(std::uintptr_t v) { return static_cast<std::uint16_t>((v >> 16) & 0xFFFF); }
constexpr LParam MakeLParam(int lo, int hi) {
    return static_cast<LParam>((static_cast<std::uint32_t>(lo) & 0xFFFF) |
                               ((static_cast<std::uint32_t>(hi) & 0xFFFF) << 16));
}
constexpr WParam MakeWParam(int lo, int hi) {
    return static_cast<WParam>(static_cast<std::uint32_t>(MakeLParam(lo, hi)));
}
// Scroll notifications (WM_HSCROLL) carry the code in the low 16 bits and the
// thumb position above them, in full: positions are frame counts and pass
// 65,535, so HiWord would cut them.
static_assert(sizeof(WParam) >= 6, "a scroll position needs 32 bits above the code");
constexpr WParam MakeScrollWParam(std::uint32_t code, int position) {
    return (static_cast<WParam>(static_cast<std::uint32_t>(position)) << 16) | (code & 0xFFFF);
}
constexpr int ScrollPosition(WParam w) { return static_cast<int>(static_cast<std::uint32_t>(w >> 16)); }
constexpr std::uint32_t ScrollCode(WParam w) { return LoWord(w); }
// Signed coordinate of a packed point (the playlist's sort click is signed).
constexpr int SignedLoWord(std::uintptr_t v) { return static_cast<std::int16_t>(LoWord(v)); }
constexpr int SignedHiWord(std::uintptr_t v) { return static_cast<std::int16_t>(HiWord(v)); }

// A window handle as it travels in a parameter: the widget's address, used
// only for identity by the receiver.
inline LParam HandleParam(const QObject* window) { return reinterpret_cast<LParam>(window); }

namespace detail {
struct SendWait;
}

class MessageEvent final : public QEvent {
  public:
    explicit MessageEvent(const WindowMessage& message, detail::SendWait* wait = nullptr);
    ~MessageEvent() override;
    MessageEvent(const MessageEvent&) = delete;
    MessageEvent& operator=(const MessageEvent&) = delete;

    static QEvent::Type EventType();
    // The message event behind e, or nullptr when e is another event. A
    // message taken this way counts as delivered to its receiver.
    static MessageEvent* From(QEvent* e);
    // Whether e is a message event, without taking it (event filters).
    static bool Is(const QEvent* e);

    const WindowMessage& message() const { return message_; }
    void setResult(LResult result) { result_ = result; }
    LResult result() const { return result_; }

  private:
    WindowMessage message_;
    LResult result_ = 0;
    detail::SendWait* wait_;  // the blocked sender of a message sent across threads
    bool delivered_ = false;
};

// Handled by the receiver before the call returns, also when the receiver
// lives on another thread (the caller then blocks until it was handled).
// Empty when the receiver is null or went away before handling it.
std::optional<LResult> SendMessage(QObject* receiver, const WindowMessage& message);

// Queued for the receiver's thread; safe from any thread. False when the
// receiver is null.
bool PostMessage(QObject* receiver, const WindowMessage& message);

}  // namespace lkv
