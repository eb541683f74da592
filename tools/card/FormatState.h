// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// The process's one format at a time. It lives longer than any card dialog:
// the worker thread posts its progress and its result here, never to a
// dialog, and this object hands them on to the dialog that started the
// format while that dialog is still attached. Cancel detaches it; the worker
// then finishes (a running mkfs is never killed) and its result is dropped.
// Destroying the state waits for the worker.

#include "platform/messages/WindowMessage.h"
#include "tools/card/FormatRun.h"

#include <QObject>
#include <QPointer>

#include <atomic>
#include <functional>
#include <memory>
#include <thread>

namespace lkv {

// WM_FORMAT_PROGRESS: word parameter kFormatProgress with the new position,
// or kFormatFinished with 1 for success and 0 for failure.
inline constexpr WParam kFormatProgress = 0;
inline constexpr WParam kFormatFinished = 1;

class FormatState : public QObject {
    Q_OBJECT

  public:
    // Runs on the worker thread; null means this process cannot format.
    using BackendFactory = std::function<std::unique_ptr<FormatBackend>(const SystemRoots& roots)>;

    explicit FormatState(BackendFactory factory, QObject* parent = nullptr);
    ~FormatState() override;

    // False, with nothing started, while another format runs.
    bool Start(FormatRequest request, QObject* dialog);
    // Sets the cancel flag and detaches the dialog.
    void Cancel();
    // From Start until the result has been handed on (GUI thread).
    bool Running() const { return running_; }
    int LastProgress() const { return progress_; }
    // Waits for a worker that has ended or is about to (exit, tests).
    void JoinWorker();

  protected:
    bool event(QEvent* e) override;

  private:
    BackendFactory factory_;
    std::jthread worker_;
    std::atomic<bool> cancel_{false};
    std::atomic<int> progress_{0};
    bool running_ = false;
    QPointer<QObject> dialog_;
};

// UDisks2 on the system bus when it answers, else the direct path when this
// process is root, else none.
std::unique_ptr<FormatBackend> SystemFormatBackend(const SystemRoots& roots);

// The program's format state, made on first use as a child of the
// application object (whose end joins the worker).
FormatState& ProcessFormatState();

}  // namespace lkv
