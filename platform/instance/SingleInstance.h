// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// One serving copy of the program per user.
//
// The first copy takes a lock and listens on a local socket. A later start asks
// it, over the socket, to bring its window forward and open the later start's
// paths, and then exits. Until the running copy is ready (its password
// dialog is still up) it keeps those paths and opens them once it is. A copy
// that started without the lock (the holder never answered) retries it every
// second, so that one of the copies serves once the first is gone.

#include "platform/instance/InstancePaths.h"

#include <QObject>
#include <QString>
#include <QByteArrayList>

#include <chrono>
#include <functional>
#include <memory>

class QLocalServer;
class QLocalSocket;
class QTimer;

namespace lkv {

class SingleInstance : public QObject {
    Q_OBJECT

  public:
    enum class Outcome {
        First,       // holds the lock and answers later starts
        Lockless,    // another copy holds the lock but does not serve: start; the lock is retried every second
        HandedOver,  // a running copy came forward or keeps the paths for later, or holds the lock and did not
                     // answer in time: exit with code 0
        Unguarded,   // the lock folder cannot be used (see Error()): start without the guard
    };
    // True when a shown main window was restored, raised and activated; false while there is none.
    using RaiseHandler = std::function<bool()>;
    // Paths a later start handed over, as the bytes it was given (Linux names
    // need not be UTF-8); called only once ready, after a successful raise.
    using OpenPathsHandler = std::function<void(const QByteArrayList& paths)>;
    // A later start came while this copy is not ready: bring forward what it shows instead.
    using WaitingHandler = std::function<void()>;
    // Paths kept while not ready, at most; more are dropped.
    static constexpr qsizetype kMaxKeptPaths = 4096;

    static constexpr std::chrono::milliseconds kAnswerWait{2000};
    static constexpr std::chrono::milliseconds kLockRetry{1000};

    explicit SingleInstance(InstancePaths paths = InstancePaths::InFolder(DefaultRuntimeFolder()),
                            QObject* parent = nullptr);
    ~SingleInstance() override;
    SingleInstance(const SingleInstance&) = delete;
    SingleInstance& operator=(const SingleInstance&) = delete;

    // Decides whether this copy runs. Blocks for at most about kAnswerWait; call once, before the main window
    // exists. Set the handlers first: a request can arrive as soon as this returns First.
    Outcome Start(const QByteArrayList& pathsToOpen = {});

    void SetRaiseHandler(RaiseHandler handler) { raiseHandler_ = std::move(handler); }
    void SetOpenPathsHandler(OpenPathsHandler handler) { openPathsHandler_ = std::move(handler); }
    void SetWaitingHandler(WaitingHandler handler) { waitingHandler_ = std::move(handler); }
    // The main window is shown: later starts are raised from now on, and the
    // paths kept meanwhile go to the open-paths handler, oldest first.
    void ReadyToOpen();

    bool HoldsLock() const { return lockFd_ >= 0; }
    // Why the guard is not working (unusable folder, socket that cannot listen); empty when it is.
    const QString& Error() const { return error_; }
    const InstancePaths& paths() const { return paths_; }

  signals:
    // A copy that started without the lock now holds it and answers later starts.
    void LockAcquired();

  private:
    enum class Answer { Raised, Waiting, None, NoServer, NoAnswer };

    bool TryLock();
    void Serve();
    Answer AskRunningCopy(const QByteArrayList& pathsToOpen, std::chrono::steady_clock::time_point deadline);
    void RetryLock();
    void HandleConnection(QLocalSocket* socket);
    void Keep(const QByteArrayList& paths);

    InstancePaths paths_;
    int lockFd_ = -1;
    std::unique_ptr<QLocalServer> server_;
    QTimer* retryTimer_ = nullptr;
    RaiseHandler raiseHandler_;
    OpenPathsHandler openPathsHandler_;
    WaitingHandler waitingHandler_;
    bool ready_ = false;
    QList<QByteArrayList> kept_;
    qsizetype keptCount_ = 0;
    QString error_;
};

}  // namespace lkv
