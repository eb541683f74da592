// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// The application's bridge from the playback engine to the main view: every
// message the engine posts (10007, 10009) is queued for the widget set as the
// main view handle. Register it with SetMessageSink before InitEngine; while
// the handle is unset, messages are dropped.

#include "platform/messages/MainViewHandle.h"
#include "player/MessageSink.h"

namespace lkv {

class MainViewMessageSink final : public IMessageSink {
  public:
    // Any thread; never blocks on the main view.
    void PostMessage(msg::MessageId message, std::uintptr_t wParam, std::intptr_t lParam) override;
};

}  // namespace lkv
