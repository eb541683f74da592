// SPDX-License-Identifier: GPL-3.0-or-later
#include "platform/instance/InstanceProtocol.h"
#include "platform/instance/SingleInstance.h"
#include "tests/support/TempDir.h"

#include <gtest/gtest.h>

#include <QCoreApplication>
#include <QDeadlineTimer>
#include <QLocalSocket>
#include <QProcess>
#include <QUrl>

#include <fcntl.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>
#include <algorithm>
#include <csignal>
#include <functional>

namespace lkv {
namespace {

namespace fs = std::filesystem;
using namespace std::chrono_literals;

// Generous: loaded machines and sanitizer builds start processes slowly.
constexpr auto kPatience = 30s;

// One copy of the program, started through the helper.
class Copy {
  public:
    // The helper gets the folder, the state and then the paths as arguments. Its error output goes
    // straight to the test's own, while its standard output stays in the QProcess to be read as
    // lines.
    Copy(const fs::path& folder, const char* state, const QStringList& paths = {}) {
        process_.setProgram(QStringLiteral(LKV_INSTANCE_HELPER));
        process_.setArguments(QStringList{QString::fromStdString(folder.string()), QString::fromLatin1(state)} + paths);
        process_.setProcessChannelMode(QProcess::ForwardedErrorChannel);
        process_.start();
    }
    // Ends a copy still running: first by closing its input, then by force once kPatience is over.
    // The last wait collects a killed process before the QProcess is destroyed.
    ~Copy() {
        if (process_.state() == QProcess::NotRunning) return;
        process_.closeWriteChannel();  // the helper quits at the end of its input
        if (!process_.waitForFinished(int(std::chrono::milliseconds(kPatience).count()))) process_.kill();
        process_.waitForFinished();
    }
    Copy(const Copy&) = delete;
    Copy& operator=(const Copy&) = delete;

    // True once the copy has printed the line (at any time since it started).
    bool Said(const QByteArray& line) {
        return WaitFor([&](const QByteArray& said) { return said == line; });
    }
    // For lines whose end is not known beforehand, such as the process id after "spawned ".
    bool SaidStartingWith(const QByteArray& prefix) {
        return WaitFor([&](const QByteArray& said) { return said.startsWith(prefix); });
    }
    void Tell(const QByteArray& command) {
        process_.write(command + '\n');
        // No event loop runs in the test, so the command would stay in QProcess's buffer without
        // this wait.
        process_.waitForBytesWritten();
    }
    // Exit code, or -1 when it did not end in time.
    int Ended() {
        if (!process_.waitForFinished(int(std::chrono::milliseconds(kPatience).count()))) return -1;
        // Reads what was printed just before the end, so lines() is complete afterwards.
        Absorb();
        // A copy ended by a signal also gives -1, since its exit code means nothing.
        return process_.exitStatus() == QProcess::NormalExit ? process_.exitCode() : -1;
    }
    void Signal(int signal) { ::kill(pid_t(process_.processId()), signal); }
    void Quit() {
        process_.closeWriteChannel();
        process_.waitForFinished(int(std::chrono::milliseconds(kPatience).count()));
    }
    // Returns the list itself, not a copy, after reading what has arrived so far; it does not wait
    // for more.
    const QList<QByteArray>& lines() {
        Absorb();
        return lines_;
    }

  private:
    // Searches everything printed since the start, then waits for more until a line matches, the
    // process ends or kPatience runs out. Output is read before the state is tested, so the last
    // lines of a copy that has just ended still count.
    bool WaitFor(const std::function<bool(const QByteArray&)>& matches) {
        QDeadlineTimer deadline(kPatience);
        while (true) {
            Absorb();
            if (std::any_of(lines_.begin(), lines_.end(), matches)) return true;
            if (process_.state() == QProcess::NotRunning || deadline.hasExpired()) return false;
            // Waits at most 200 ms at a time, so the state and the deadline are looked at again
            // even if nothing is printed.
            process_.waitForReadyRead(int(std::min<qint64>(deadline.remainingTime(), 200)));
        }
    }
    // Output arrives in pieces that need not end at a line break, so the unfinished rest waits in
    // partial_. After "outcome fi" and "rst\nrai", lines_ gains "outcome first" and partial_ holds
    // "rai".
    void Absorb() {
        partial_ += process_.readAllStandardOutput();
        for (qsizetype newline; (newline = partial_.indexOf('\n')) >= 0; partial_.remove(0, newline + 1)) {
            lines_ << partial_.left(newline);
        }
    }

    QProcess process_;
    QByteArray partial_;
    QList<QByteArray> lines_;
};

// Copies given the same folder compete for the same lock and socket; a different folder makes them
// independent. Each test gets a new folder, so nothing carries over from the one before.
class SingleInstanceTest : public ::testing::Test {
  protected:
    test::TempDir temp;
    fs::path folder = temp.path() / "run";
};

TEST_F(SingleInstanceTest, LaterStartBringsTheShownCopyForwardAndEnds) {
    Copy first(folder, "shown");
    // The second copy may start only after this line, or either of the two could become the first.
    ASSERT_TRUE(first.Said("outcome first"));
    Copy second(folder, "shown");
    EXPECT_EQ(second.Ended(), 0);
    EXPECT_TRUE(second.lines().contains("outcome handed over")) << second.lines().join('|').toStdString();
    EXPECT_TRUE(first.Said("raised"));
}

// The first copy waits in its password dialog: a later start hands its paths
// over and ends; they open once the first copy's window shows, after which
// later starts are raised as usual.
TEST_F(SingleInstanceTest, StartDuringThePasswordDialogHandsItsPathsOverAndEnds) {
    const QStringList paths = {QStringLiteral("/media/card/Event/20240102_030405_fe.mp4"),
                               QString::fromUtf8("/home/u/日本語 card")};
    Copy first(folder, "dialog");
    ASSERT_TRUE(first.Said("outcome first"));
    Copy second(folder, "dialog", paths);
    EXPECT_EQ(second.Ended(), 0);
    EXPECT_TRUE(second.lines().contains("outcome handed over")) << second.lines().join('|').toStdString();
    ASSERT_TRUE(first.Said("asked while waiting"));
    Copy third(folder, "dialog", {QStringLiteral("/third")});
    EXPECT_EQ(third.Ended(), 0);
    // While the dialog is up the first copy must neither raise a window nor open a path, although
    // two later copies have come and gone.
    EXPECT_FALSE(first.lines().contains("raised"));
    for (const QByteArray& line : first.lines()) EXPECT_FALSE(line.startsWith("open ")) << "opened before unlocked";

    first.Tell("show");
    // The last path is awaited, so in the right order the earlier ones have been read by then.
    // Paths are printed percent-encoded, which keeps line breaks and non-ASCII text within one
    // plain line.
    ASSERT_TRUE(first.Said("open " + QUrl::toPercentEncoding(QStringLiteral("/third"))));
    // In the order they came.
    QList<QByteArray> opened;
    for (const QByteArray& line : first.lines())
        if (line.startsWith("open ")) opened << line;
    // Comparing the whole list catches a path that is missing, repeated or out of order.
    EXPECT_EQ(opened, (QList<QByteArray>{"open " + QUrl::toPercentEncoding(paths[0]),
                                         "open " + QUrl::toPercentEncoding(paths[1]),
                                         "open " + QUrl::toPercentEncoding(QStringLiteral("/third"))}));

    Copy fourth(folder, "dialog");
    EXPECT_EQ(fourth.Ended(), 0);
    EXPECT_TRUE(fourth.lines().contains("outcome handed over"));
    EXPECT_TRUE(first.Said("raised"));
}

TEST_F(SingleInstanceTest, SocketLeftByAKilledCopyDoesNotStopTheNext) {
    {
        Copy killed(folder, "shown");
        ASSERT_TRUE(killed.Said("outcome first"));
        // SIGKILL cannot be caught, so the copy has no chance to remove its socket file, while the
        // kernel still frees its file lock.
        killed.Signal(SIGKILL);
        EXPECT_EQ(killed.Ended(), -1);
    }
    // Makes sure the leftover is really there, as the rest of the test would prove little without
    // it.
    ASSERT_TRUE(fs::exists(InstancePaths::InFolder(folder).socketPath.toStdString())) << "the socket file stays";

    Copy next(folder, "shown");
    // The leftover socket must not count as a running copy. The later copy below then shows that
    // the new one can be reached at the same path.
    ASSERT_TRUE(next.Said("outcome first"));
    Copy later(folder, "shown");
    EXPECT_EQ(later.Ended(), 0);
    EXPECT_TRUE(next.Said("raised"));
}

TEST_F(SingleInstanceTest, PathsOfTheLaterStartReachTheRunningCopy) {
    // A comma, a percent sign, a space, a line break and non-ASCII letters, each of which a
    // careless line format or encoding would spoil.
    const QStringList paths = {
        QStringLiteral("/media/card/Event/20240102_030405_fe.mp4"),
        QStringLiteral("/home/u/with space, comma & 100%"),
        QStringLiteral("/home/u/line\nbreak"),
        QString::fromUtf8("/home/u/日本語/Ёлка.mov"),
    };
    Copy first(folder, "shown");
    ASSERT_TRUE(first.Said("outcome first"));
    Copy second(folder, "shown", paths);
    EXPECT_EQ(second.Ended(), 0);
    for (const QString& path : paths) {
        EXPECT_TRUE(first.Said("open " + QUrl::toPercentEncoding(path))) << path.toStdString();
    }

    // A copy that ends at its password dialog (cancelled) opens nothing it was handed.
    Copy dialog(temp.path() / "other", "dialog");
    // In another folder, so this copy is the first there although the one above is still running.
    ASSERT_TRUE(dialog.Said("outcome first"));
    Copy mine(temp.path() / "other", "dialog", paths);
    EXPECT_EQ(mine.Ended(), 0);
    // Its input is closed without a "show" command, so the paths it was handed are still waiting
    // when it ends.
    dialog.Quit();
    EXPECT_FALSE(dialog.lines().contains("open " + QUrl::toPercentEncoding(paths[0])));
}

TEST_F(SingleInstanceTest, HungCopyMakesTheLaterStartEnd) {
    Copy hung(folder, "shown");
    ASSERT_TRUE(hung.Said("outcome first"));
    // A stopped process keeps its lock and its listening socket, so the later copy can connect but
    // gets no reply.
    hung.Signal(SIGSTOP);
    Copy later(folder, "shown");
    const int code = later.Ended();
    // Continued at once, because a stopped copy could not notice the end of its input and its
    // destructor would wait the full kPatience.
    hung.Signal(SIGCONT);
    EXPECT_EQ(code, 0);
    EXPECT_TRUE(later.lines().contains("outcome handed over"));
}

// A lock holder that never listens (ours, here) cannot be asked: the later copy starts, then takes the lock
// once it is free.
TEST_F(SingleInstanceTest, LockWithoutAnswerLetsTheLaterCopyStartAndTakeOver) {
    fs::create_directories(folder);
    // O_CLOEXEC matters here: a flock lock lasts as long as any copy of the descriptor is open, so
    // a helper that inherited it would keep the lock after the close below.
    const int lock = ::open(InstancePaths::InFolder(folder).lockFile.c_str(), O_RDWR | O_CREAT | O_CLOEXEC, 0600);
    ASSERT_GE(lock, 0);
    ASSERT_EQ(::flock(lock, LOCK_EX), 0);
    Copy copy(folder, "shown");
    // The lock is taken but nobody listens on the socket, so the copy starts without the lock
    // instead of ending.
    ASSERT_TRUE(copy.Said("outcome lockless"));
    ::close(lock);
    // Closing the only descriptor released the lock. From then on the copy must answer later
    // starts like a first one, which the rest checks.
    ASSERT_TRUE(copy.Said("lock acquired"));
    Copy later(folder, "shown");
    EXPECT_EQ(later.Ended(), 0);
    EXPECT_TRUE(copy.Said("raised"));
}

// A started program that inherited the lock's descriptor would hold the lock after the copy itself
// is gone, and the next start could not become first.
TEST_F(SingleInstanceTest, ProgramsTheCopyStartsDoNotKeepTheLock) {
    qint64 child = 0;
    {
        Copy first(folder, "shown");
        ASSERT_TRUE(first.Said("outcome first"));
        first.Tell("spawn");
        ASSERT_TRUE(first.SaidStartingWith("spawned "));
        for (const QByteArray& line : first.lines()) {
            // "spawned " is 8 characters long; the process id follows.
            if (line.startsWith("spawned ")) child = line.mid(8).toLongLong();
        }
        // Killed rather than asked to quit, so no code of the copy can release the lock; only the
        // end of its process does.
        first.Signal(SIGKILL);
        first.Ended();
    }
    // A process id of 0 in the kill call below would signal the test's own process group.
    ASSERT_GT(child, 0);
    Copy next(folder, "shown");
    // The answer is kept until the spawned program has been killed, so it does not outlive a
    // failed check.
    const bool becameFirst = next.Said("outcome first");
    ::kill(pid_t(child), SIGKILL);
    EXPECT_TRUE(becameFirst) << next.lines().join('|').toStdString();
}

TEST(SingleInstanceFolder, FolderOfAnotherUserIsNotUsed) {
    // Only root may give a folder away with chown.
    if (::geteuid() != 0) GTEST_SKIP() << "needs root to hand a folder to another user";
    test::TempDir temp;
    const fs::path folder = temp.path() / "foreign";
    fs::create_directories(folder);
    ASSERT_EQ(::chown(folder.c_str(), 4242, 4242), 0);
    SingleInstance instance(InstancePaths::InFolder(folder));
    // The instance runs without a guard and says why, and the last check shows that it put no lock
    // file into the foreign folder.
    EXPECT_EQ(instance.Start(), SingleInstance::Outcome::Unguarded);
    EXPECT_FALSE(instance.Error().isEmpty());
    EXPECT_FALSE(instance.HoldsLock());
    EXPECT_FALSE(fs::exists(InstancePaths::InFolder(folder).lockFile));
}

TEST(SingleInstanceFolder, LinkInPlaceOfTheFolderIsNotFollowed) {
    test::TempDir temp;
    fs::create_directories(temp / "target");
    fs::create_symlink(temp / "target", temp / "link");
    SingleInstance instance(InstancePaths::InFolder(temp / "link"));
    EXPECT_EQ(instance.Start(), SingleInstance::Outcome::Unguarded);
    // Had the link been followed, a lock or socket file would now lie in its target.
    EXPECT_TRUE(fs::is_empty(temp / "target"));
}

TEST(SingleInstanceFolder, RuntimeFolderFollowsTheXdgRules) {
    const char* saved = std::getenv("XDG_RUNTIME_DIR");
    // Copied before setenv can invalidate the pointer, which afterwards only tells whether the
    // variable was set.
    const std::string kept = saved ? saved : "";
    ::setenv("XDG_RUNTIME_DIR", "/run/user/77", 1);
    EXPECT_EQ(DefaultRuntimeFolder(), fs::path("/run/user/77"));
    ::unsetenv("XDG_RUNTIME_DIR");
    // The user id in the name keeps the folders of different users apart in the shared /tmp.
    EXPECT_EQ(DefaultRuntimeFolder(), fs::path("/tmp/lkv-" + std::to_string(::getuid())));
    saved ? ::setenv("XDG_RUNTIME_DIR", kept.c_str(), 1) : ::unsetenv("XDG_RUNTIME_DIR");

    const InstancePaths paths = InstancePaths::InFolder("/run/user/77");
    EXPECT_EQ(paths.lockFile, fs::path("/run/user/77/CDVRPlayer_Event.lock"));
    EXPECT_EQ(paths.socketPath, QStringLiteral("/run/user/77/CDVRPlayer_Event.socket"));
}

// A peer that sends something else, or never finishes, is dropped and the running copy goes on answering.
TEST_F(SingleInstanceTest, StrangePeersDoNotDisturbTheRunningCopy) {
    int argc = 1;
    char name[] = "test";
    char* argv[] = {name, nullptr};
    // The test opens local sockets itself and needs an application object for them. It refers to
    // argc and argv, which are declared first and so outlive it.
    QCoreApplication app(argc, argv);
    Copy first(folder, "shown");
    ASSERT_TRUE(first.Said("outcome first"));

    const QString socketPath = InstancePaths::InFolder(folder).socketPath;
    QLocalSocket junk;
    junk.connectToServer(socketPath);
    ASSERT_TRUE(junk.waitForConnected(30000));
    // A complete line that does not begin a valid request, so it can be refused without waiting
    // for more.
    junk.write("GET / HTTP/1.0\r\n\r\n");
    junk.waitForBytesWritten();
    EXPECT_TRUE(junk.waitForDisconnected(30000)) << "dropped without an answer";
    EXPECT_TRUE(junk.readAll().isEmpty());

    // Stays connected while the next copy starts, so the running copy has to serve that one
    // without waiting for this one to finish.
    QLocalSocket silent;  // connected and never speaks
    silent.connectToServer(socketPath);
    ASSERT_TRUE(silent.waitForConnected(30000));
    Copy later(folder, "shown");
    EXPECT_EQ(later.Ended(), 0);
    EXPECT_TRUE(first.Said("raised"));
}

TEST(InstanceProtocol, RequestsParseOnlyWhenWholeAndWellFormed) {
    namespace p = instance_protocol;
    // A Linux name need not be UTF-8: its bytes arrive as they were.
    const QByteArrayList sent{"a\nb", QByteArray(), "/media/caf\xe9 card", "100%"};
    // The list holds a line break, an empty path, a byte that is not UTF-8 and a percent sign, and
    // must come back byte for byte.
    const QByteArray whole = p::EncodeRequest(sent);
    EXPECT_EQ(p::ParseRequest(whole).state, p::RequestState::Complete);
    EXPECT_EQ(p::ParseRequest(whole).paths, sent);
    // Every shorter piece, from 0 bytes to all but the last, must read as Incomplete. The receiver
    // can then add bytes as they arrive and parse again, without taking a cut path for a whole
    // one.
    for (qsizetype cut = 0; cut < whole.size(); ++cut) {
        EXPECT_EQ(p::ParseRequest(whole.left(cut)).state, p::RequestState::Incomplete) << cut;
    }
    // Wrong from the first line on, so it is Invalid at once; more bytes could not make it right.
    EXPECT_EQ(p::ParseRequest("hello\n").state, p::RequestState::Invalid);
    // The encoded request's own first line followed by an unknown one: a good start does not
    // excuse a bad line later.
    EXPECT_EQ(p::ParseRequest(whole.left(whole.indexOf('\n') + 1) + "other\n").state, p::RequestState::Invalid);
    // A good first line and then path lines without an end, until the size passes
    // kMaxRequestBytes. Such a request must turn Invalid instead of staying Incomplete, which
    // bounds what the receiver has to collect.
    QByteArray endless = whole.left(whole.indexOf('\n') + 1);
    while (endless.size() <= p::kMaxRequestBytes) endless += "path x\n";
    EXPECT_EQ(p::ParseRequest(endless).state, p::RequestState::Invalid);
}

}  // namespace
}  // namespace lkv
