// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// A widget that keeps every message event it receives, with the thread it
// arrived on: stands in for the main view or another receiver in tests.

#include <QThread>
#include <QWidget>

#include <vector>

#include "platform/messages/WindowMessage.h"

namespace lkv::test {

struct ReceivedMessage {
    WindowMessage message;
    Qt::HANDLE thread;
};

class MessageProbe : public QWidget {
  public:
    std::vector<ReceivedMessage> received;

    std::vector<WindowMessage> Messages() const {
        std::vector<WindowMessage> messages;
        for (const ReceivedMessage& r : received) messages.push_back(r.message);
        return messages;
    }

  protected:
    bool event(QEvent* e) override {
        if (MessageEvent* m = MessageEvent::From(e)) {
            received.push_back({m->message(), QThread::currentThreadId()});
            return true;
        }
        return QWidget::event(e);
    }
};

}  // namespace lkv::test
