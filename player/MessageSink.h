// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// How the engine reaches the main view: posted window messages (10007 video
// output lost, 10009 read error). The engine knows only this interface; the
// application registers app/view/playback's MainViewMessageSink, which posts
// to the main view handle, and tests register their own. Posting is safe from any
// thread.

#include <cstdint>
#include <memory>

#include "platform/MessageIds.h"

namespace lkv {

class IMessageSink {
  public:
    virtual ~IMessageSink() = default;
    // Queues the message; must not block and may be called from any thread.
    virtual void PostMessage(msg::MessageId message, std::uintptr_t wParam, std::intptr_t lParam) = 0;
};

// Replaces the main view's sink; null unsets it (nothing is posted then).
void SetMessageSink(std::shared_ptr<IMessageSink> sink);
// Posts to the registered sink; false when none is set. Any thread.
bool NotifyMainView(msg::MessageId message, std::uintptr_t wParam, std::intptr_t lParam);

}  // namespace lkv
