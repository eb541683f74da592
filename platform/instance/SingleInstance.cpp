// SPDX-License-Identifier: GPL-3.0-or-later
#include "platform/instance/SingleInstance.h"

#include "platform/instance/InstanceProtocol.h"
#include "platform/settings/PrivateFolder.h"

#include <QLocalServer>
#include <QLocalSocket>
#include <QThread>
#include <QTimer>

#include <fcntl.h>
#include <sys/file.h>
#include <unistd.h>
#include <algorithm>
#include <cerrno>
#include <cstring>
#include <utility>

namespace lkv {

namespace {

namespace protocol = instance_protocol;
using Clock = std::chrono::steady_clock;

// A later start that found the socket missing or refused waits this long before asking again: the copy that
// holds the lock may be between taking it and listening.
constexpr std::chrono::milliseconds kRefusedPause{50};
constexpr std::chrono::milliseconds kConnectFloor{200};
// A connection that has not sent a whole request by then is dropped.
constexpr std::chrono::milliseconds kRequestWait{5000};

int MillisecondsUntil(Clock::time_point deadline) {
    const auto left = std::chrono::duration_cast<std::chrono::milliseconds>(deadline - Clock::now()).count();
    return left > 0 ? int(left) : 0;
}

}  // namespace

SingleInstance::SingleInstance(InstancePaths paths, QObject* parent) : QObject(parent), paths_(std::move(paths)) {}

SingleInstance::~SingleInstance() {
    // Remove our socket before letting go of the lock, never a successor's.
    server_.reset();
    if (lockFd_ >= 0) ::close(lockFd_);
}

SingleInstance::Outcome SingleInstance::Start(const QByteArrayList& pathsToOpen) {
    error_ = EnsurePrivateFolder(paths_.folder, FolderLinks::Refuse);
    if (!error_.isEmpty()) return Outcome::Unguarded;

    const auto deadline = Clock::now() + kAnswerWait;
    while (true) {
        if (TryLock()) {
            Serve();
            return Outcome::First;
        }
        if (!error_.isEmpty()) return Outcome::Unguarded;
        switch (AskRunningCopy(pathsToOpen, deadline)) {
            case Answer::Raised:
            case Answer::Waiting: return Outcome::HandedOver;
            case Answer::NoAnswer: return Outcome::HandedOver;  // a hung copy still owns the user's session
            case Answer::None: break;
            case Answer::NoServer:
                if (Clock::now() + kRefusedPause < deadline) {
                    QThread::msleep(kRefusedPause.count());
                    continue;
                }
                break;
        }
        retryTimer_ = new QTimer(this);
        retryTimer_->setInterval(kLockRetry);
        connect(retryTimer_, &QTimer::timeout, this, &SingleInstance::RetryLock);
        retryTimer_->start();
        return Outcome::Lockless;
    }
}

bool SingleInstance::TryLock() {
    // Close-on-exec: programs we start (the spreadsheet, xdg-open) must not keep the lock after we end.
    const int fd = ::open(paths_.lockFile.c_str(), O_RDWR | O_CREAT | O_CLOEXEC, 0600);
    if (fd < 0) {
        error_ = QStringLiteral("cannot open %1: %2")
                     .arg(QString::fromStdString(paths_.lockFile.string()), QString::fromUtf8(std::strerror(errno)));
        return false;
    }
    if (::flock(fd, LOCK_EX | LOCK_NB) != 0) {
        if (errno != EWOULDBLOCK) {
            error_ =
                QStringLiteral("cannot lock %1: %2")
                    .arg(QString::fromStdString(paths_.lockFile.string()), QString::fromUtf8(std::strerror(errno)));
        }
        ::close(fd);
        return false;
    }
    lockFd_ = fd;
    return true;
}

void SingleInstance::Serve() {
    // Holding the lock, any socket file left there belongs to a copy that ended without removing it.
    QLocalServer::removeServer(paths_.socketPath);
    server_ = std::make_unique<QLocalServer>();
    server_->setSocketOptions(QLocalServer::UserAccessOption);
    if (!server_->listen(paths_.socketPath)) {
        error_ = QStringLiteral("cannot listen on %1: %2").arg(paths_.socketPath, server_->errorString());
        return;
    }
    connect(server_.get(), &QLocalServer::newConnection, this, [this] {
        while (QLocalSocket* socket = server_->nextPendingConnection()) HandleConnection(socket);
    });
}

SingleInstance::Answer SingleInstance::AskRunningCopy(const QByteArrayList& pathsToOpen, Clock::time_point deadline) {
    QLocalSocket socket;
    socket.connectToServer(paths_.socketPath);
    // Connecting to a local socket takes no time unless something is badly wrong; the floor keeps a last attempt
    // at the deadline from counting as "no answer".
    if (!socket.waitForConnected(std::max(MillisecondsUntil(deadline), int(kConnectFloor.count())))) {
        const auto error = socket.error();
        return error == QLocalSocket::ServerNotFoundError || error == QLocalSocket::ConnectionRefusedError
                   ? Answer::NoServer
                   : Answer::NoAnswer;
    }
    socket.write(protocol::EncodeRequest(pathsToOpen));
    QByteArray answer;
    while (!answer.contains('\n')) {
        if (socket.bytesAvailable() == 0 && !socket.waitForReadyRead(MillisecondsUntil(deadline))) {
            // Closed without an answer: the copy ended meanwhile, so the lock is worth another try.
            return socket.state() == QLocalSocket::UnconnectedState && Clock::now() < deadline ? Answer::NoServer
                                                                                               : Answer::NoAnswer;
        }
        answer += socket.read(64);
        if (answer.size() > 64) return Answer::NoAnswer;
    }
    const QByteArrayView line = QByteArrayView(answer).first(answer.indexOf('\n'));
    if (line == protocol::kRaised) return Answer::Raised;
    if (line == protocol::kWaiting) return Answer::Waiting;
    return Answer::None;
}

void SingleInstance::RetryLock() {
    if (!TryLock()) return;
    retryTimer_->stop();
    Serve();
    emit LockAcquired();
}

void SingleInstance::Keep(const QByteArrayList& paths) {
    if (paths.isEmpty() || keptCount_ + paths.size() > kMaxKeptPaths) return;
    kept_.push_back(paths);
    keptCount_ += paths.size();
}

void SingleInstance::ReadyToOpen() {
    ready_ = true;
    const QList<QByteArrayList> kept = std::exchange(kept_, {});
    keptCount_ = 0;
    if (!openPathsHandler_) return;
    for (const QByteArrayList& paths : kept) openPathsHandler_(paths);
}

void SingleInstance::HandleConnection(QLocalSocket* socket) {
    socket->setParent(server_.get());
    const auto drop = [socket] {
        socket->abort();
        socket->deleteLater();
    };
    auto* expiry = new QTimer(socket);
    expiry->setSingleShot(true);
    connect(expiry, &QTimer::timeout, socket, drop);
    connect(socket, &QLocalSocket::disconnected, socket, &QObject::deleteLater);

    const auto received = std::make_shared<QByteArray>();
    const auto onData = [this, socket, received, drop] {
        *received += socket->readAll();
        const protocol::ParsedRequest request = protocol::ParseRequest(*received);
        if (request.state == protocol::RequestState::Incomplete) return;
        if (request.state == protocol::RequestState::Invalid) return drop();
        socket->disconnect(this);
        if (!ready_) {
            // Still unlocking: the paths wait for the window, the later start ends.
            Keep(request.paths);
            socket->write(protocol::kWaiting.toByteArray() + '\n');
            socket->flush();
            socket->disconnectFromServer();
            if (waitingHandler_) waitingHandler_();
            return;
        }
        const bool raised = raiseHandler_ && raiseHandler_();
        socket->write((raised ? protocol::kRaised : protocol::kNone).toByteArray() + '\n');
        socket->flush();
        socket->disconnectFromServer();
        // The answer goes first: opening files may take longer than the later start waits.
        if (raised && !request.paths.isEmpty() && openPathsHandler_) openPathsHandler_(request.paths);
    };
    connect(socket, &QLocalSocket::readyRead, this, onData);
    expiry->start(kRequestWait);
    if (socket->bytesAvailable() > 0) onData();
}

}  // namespace lkv
