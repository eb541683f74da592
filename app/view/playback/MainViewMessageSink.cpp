// SPDX-License-Identifier: GPL-3.0-or-later
#include "app/view/playback/MainViewMessageSink.h"

namespace lkv {

// Wraps the engine's three message values in one WindowMessage and hands it to PostToMainView.
void MainViewMessageSink::PostMessage(msg::MessageId message, std::uintptr_t wParam, std::intptr_t lParam) {
    PostToMainView(WindowMessage{message, wParam, lParam});
}

}  // namespace lkv
