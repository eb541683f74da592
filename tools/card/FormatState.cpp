// SPDX-License-Identifier: GPL-3.0-or-later
#include "tools/card/FormatState.h"

#include "platform/messages/DebugChannel.h"
#include "tools/card/DirectFormatBackend.h"
#include "tools/card/UDisksFormatBackend.h"

#include <QCoreApplication>
#include <QDBusConnection>

namespace lkv {

// Runs one format on a worker thread and brings its messages back to the thread that owns this
// object. Start launches the worker, which builds its backend, calls RunFormat and posts progress
// and then the result to this object; event passes them to the attached dialog. The two threads
// share only the atomics cancel_ and progress_, while running_ and dialog_ belong to the owning
// thread. SystemFormatBackend picks the way to format, and ProcessFormatState holds the shared
// instance.
FormatState::FormatState(BackendFactory factory, QObject* parent) : QObject(parent), factory_(std::move(factory)) {}

FormatState::~FormatState() {
    // While we wait the object is whole: the worker's last posts land on a
    // live receiver and are dropped with it.
    JoinWorker();
}

void FormatState::JoinWorker() {
    if (worker_.joinable()) worker_.join();
}

bool FormatState::Start(FormatRequest request, QObject* dialog) {
    if (running_) return false;
    // Joining before the resets keeps the old thread from ever seeing the new run's flags.
    JoinWorker();  // the previous worker has posted its result already
    running_ = true;
    cancel_ = false;
    progress_ = 0;
    dialog_ = dialog;
    worker_ = std::jthread([this, request = std::move(request)] {
        std::unique_ptr<FormatBackend> backend = factory_ ? factory_(request.roots) : nullptr;
        const auto report = [this](int position) {
            // Stored before the post, so LastProgress can be ahead of the messages the dialog has
            // received.
            progress_ = position;
            PostMessage(this, {msg::WM_FORMAT_PROGRESS, kFormatProgress, position});
        };
        const bool ok = RunFormat(request, backend.get(), report, cancel_);
        PostMessage(this, {msg::WM_FORMAT_PROGRESS, kFormatFinished, ok ? 1 : 0});
    });
    return true;
}

void FormatState::Cancel() {
    // running_ stays true until the finished message arrives, so Start keeps refusing after a
    // cancel while the worker is still busy.
    cancel_ = true;
    dialog_ = nullptr;
}

bool FormatState::event(QEvent* e) {
    MessageEvent* m = MessageEvent::From(e);
    if (!m) return QObject::event(e);
    const WindowMessage message = m->message();
    if (message.number != msg::WM_FORMAT_PROGRESS) return true;
    // Taken before handing on: the dialog may start the next format from there.
    QPointer<QObject> dialog = dialog_;
    if (message.wParam == kFormatFinished) {
        running_ = false;
        dialog_ = nullptr;
    }
    // The QPointer is null after a cancel or once the dialog is destroyed, and the message is then
    // dropped.
    if (dialog) SendMessage(dialog.data(), message);
    return true;
}

std::unique_ptr<FormatBackend> SystemFormatBackend(const SystemRoots& roots) {
    QDBusConnection bus = QDBusConnection::systemBus();
    if (UDisksFormatBackend::Answers(bus)) return std::make_unique<UDisksFormatBackend>(bus);
    DebugLine("UDisks2 does not answer on the system bus");
    if (DirectFormatBackend::Permitted()) return std::make_unique<DirectFormatBackend>(roots);
    return nullptr;
}

FormatState& ProcessFormatState() {
    static QPointer<FormatState> state;
    // The application deletes its child and the QPointer turns null, so a later call makes a new
    // state rather than using a dangling one.
    if (!state) state = new FormatState(SystemFormatBackend, QCoreApplication::instance());
    return *state;
}

}  // namespace lkv
