#include "platform/messages/WindowMessage.h"

#include <QCoreApplication>
#include <QMetaObject>
#include <QPointer>
#include <QThread>

namespace lkv {

MessageEvent::MessageEvent(const WindowMessage& message) : QEvent(EventType()), message_(message) {}

MessageEvent::~MessageEvent() = default;

QEvent::Type MessageEvent::EventType() {
  static const auto type = static_cast<QEvent::Type>(QEvent::registerEventType());
  return type;
}

MessageEvent* MessageEvent::From(QEvent* e) {
  return e && e->type() == EventType() ? static_cast<MessageEvent*>(e) : nullptr;
}

std::optional<LResult> SendMessage(QObject* receiver, const WindowMessage& message) {
  if (!receiver) return std::nullopt;
  if (receiver->thread() == QThread::currentThread()) {
    MessageEvent event(message);
    QCoreApplication::sendEvent(receiver, &event);
    return event.result();
  }
  // Another thread: run the handling on the receiver's thread and wait. When
  // the receiver is destroyed first, Qt drops the call and releases the wait.
  std::optional<LResult> result;
  QMetaObject::invokeMethod(
      receiver,
      [receiver, &message, &result] {
        MessageEvent event(message);
        QCoreApplication::sendEvent(receiver, &event);
        result = event.result();
      },
      Qt::BlockingQueuedConnection);
  return result;
}

bool PostMessage(QObject* receiver, const WindowMessage& message) {
  if (!receiver) return false;
  QCoreApplication::postEvent(receiver, new MessageEvent(message));
  return true;
}

}  // namespace lkv
