// SPDX-License-Identifier: GPL-3.0-or-later
#include "platform/settings/SettingsStore.h"

#include "platform/settings/AtomicFile.h"
#include "platform/settings/PrivateFolder.h"

#include <fcntl.h>
#include <pwd.h>
#include <sys/file.h>
#include <unistd.h>
#include <cerrno>
#include <chrono>
#include <cstdlib>
#include <cstring>
#include <thread>

namespace lkv {

namespace {

// Keeps the settings in one file and turns each read into a fresh load and parse, and each change
// into a full load, edit and rewrite. WriteString, WriteDword and Remove wrap a single
// SettingsChange and hand it to Apply, so that is the one path that alters the file. Apply works
// in a fixed order: check the changes, prepare the folder, take the lock, load, edit in memory,
// replace the file. Failures come back as text in SettingsWriteResult, and an empty text means
// success.
constexpr char kProgramFolder[] = "lkv20-player";
constexpr char kFileName[] = "settings.ini";
constexpr char kLockName[] = ".settings.lock";
// Another copy holds the lock only while it rewrites a small file.
constexpr auto kLockWait = std::chrono::seconds(2);

QString ErrnoText(const char* what, const std::filesystem::path& path, int error) {
    return QStringLiteral("%1 %2: %3")
        .arg(QString::fromUtf8(what), QString::fromStdString(path.string()), QString::fromUtf8(std::strerror(error)));
}

// Owns one descriptor and closes it on scope exit, so the early returns below need no cleanup. A
// negative value from a failed open is accepted and not closed. Copying is disabled because two
// owners would close the same number twice.
class FileDescriptor {
  public:
    explicit FileDescriptor(int fd) : fd_(fd) {}
    ~FileDescriptor() {
        if (fd_ >= 0) ::close(fd_);
    }
    FileDescriptor(const FileDescriptor&) = delete;
    FileDescriptor& operator=(const FileDescriptor&) = delete;
    int get() const { return fd_; }

  private:
    int fd_;
};

struct LoadedFile {
    QByteArray bytes;
    int error = 0;  // errno of a failed open or read; ENOENT for a missing file
    bool truncated = false;
};

// Reads until end of file. An interrupted read is retried; another error keeps the bytes gathered
// so far and records errno, so a caller that must have the whole file has to check both error and
// truncated.
LoadedFile Load(const std::filesystem::path& path) {
    LoadedFile loaded;
    FileDescriptor fd(::open(path.c_str(), O_RDONLY | O_CLOEXEC));
    if (fd.get() < 0) {
        loaded.error = errno;
        return loaded;
    }
    char buffer[16384];
    while (true) {
        const ssize_t got = ::read(fd.get(), buffer, sizeof buffer);
        if (got < 0) {
            if (errno == EINTR) continue;
            loaded.error = errno;
            return loaded;
        }
        if (got == 0) return loaded;
        // Space left under the limit. A file of exactly 1048576 bytes fills it to 0 and then reads
        // 0 bytes, so it counts as complete; one byte more gives got = 1 > room = 0 and marks it
        // truncated.
        const qsizetype room = SettingsStore::kMaxFileBytes - loaded.bytes.size();
        loaded.bytes.append(buffer, std::min<qsizetype>(room, got));
        if (got > room) {
            loaded.truncated = true;
            return loaded;
        }
    }
}

// Returns an empty string for a valid change, otherwise the text that Apply reports.
QString ValidateChange(const SettingsChange& change) {
    if (!IsValidKeyPath(change.keyPath)) return QStringLiteral("invalid settings key \"%1\"").arg(change.keyPath);
    return {};
}

}  // namespace

SettingsChange SettingsChange::String(QString keyPath, QString name, QString text) {
    return {std::move(keyPath), std::move(name), std::move(text)};
}
SettingsChange SettingsChange::Dword(QString keyPath, QString name, std::uint32_t number) {
    return {std::move(keyPath), std::move(name), number};
}
SettingsChange SettingsChange::Removal(QString keyPath, QString name) {
    return {std::move(keyPath), std::move(name), std::monostate{}};
}

std::filesystem::path SettingsStore::DefaultConfigRoot() {
    // A relative path is ignored, as the XDG base directory rules require; it would otherwise
    // depend on the working directory.
    if (const char* config = std::getenv("XDG_CONFIG_HOME"); config && config[0] == '/') return config;
    if (const char* home = std::getenv("HOME"); home && home[0] == '/') return std::filesystem::path(home) / ".config";
    // Without a usable HOME, the user database supplies the home directory.
    if (const passwd* user = ::getpwuid(::getuid()); user && user->pw_dir) {
        return std::filesystem::path(user->pw_dir) / ".config";
    }
    return std::filesystem::path("/tmp") / ("lkv-" + std::to_string(::getuid())) / "config";
}

SettingsStore::SettingsStore(const std::filesystem::path& configRoot)
    : folder_(configRoot / kProgramFolder), file_(folder_ / kFileName) {}

// Takes no lock. A missing file loads as empty bytes, so it ends in the same null result as a
// missing value.
std::optional<QString> SettingsStore::ReadString(QStringView keyPath, QStringView name) const {
    const SettingsData data = ParseSettings(Load(file_).bytes);
    const SettingsValue* value = data.Find(keyPath, name);
    if (!value || !std::holds_alternative<QString>(*value)) return std::nullopt;
    return std::get<QString>(*value);
}

std::optional<std::uint32_t> SettingsStore::ReadDword(QStringView keyPath, QStringView name) const {
    const SettingsData data = ParseSettings(Load(file_).bytes);
    const SettingsValue* value = data.Find(keyPath, name);
    // The stored type must match: a number written as text is not converted and gives null.
    if (!value || !std::holds_alternative<std::uint32_t>(*value)) return std::nullopt;
    return std::get<std::uint32_t>(*value);
}

SettingsWriteResult SettingsStore::WriteString(QStringView keyPath, QStringView name, const QString& text) const {
    const SettingsChange change = SettingsChange::String(keyPath.toString(), name.toString(), text);
    return Apply(std::span(&change, 1));
}

SettingsWriteResult SettingsStore::WriteDword(QStringView keyPath, QStringView name, std::uint32_t number) const {
    const SettingsChange change = SettingsChange::Dword(keyPath.toString(), name.toString(), number);
    return Apply(std::span(&change, 1));
}

SettingsWriteResult SettingsStore::Remove(QStringView keyPath, QStringView name) const {
    const SettingsChange change = SettingsChange::Removal(keyPath.toString(), name.toString());
    return Apply(std::span(&change, 1));
}

// Edits are made on an in-memory copy and written once at the end, so a return before that last
// step leaves the settings file as it was.
SettingsWriteResult SettingsStore::Apply(std::span<const SettingsChange> changes) const {
    // The whole batch is checked before the disk is touched, so one bad key path rejects the other
    // changes too.
    for (const SettingsChange& change : changes) {
        if (QString error = ValidateChange(change); !error.isEmpty()) return {error};
    }
    if (QString error = EnsurePrivateFolder(folder_, FolderLinks::Follow); !error.isEmpty()) return {error};

    // Two copies of the program may change values at once; each rewrite starts from the other's result.
    const std::filesystem::path lockPath = folder_ / kLockName;
    // The lock sits on a file of its own because the settings file gets replaced: a lock on the
    // old file would not hold back a process that opens the new one. O_CLOEXEC keeps a started
    // program from inheriting the descriptor and, with it, the lock.
    FileDescriptor lock(::open(lockPath.c_str(), O_RDWR | O_CREAT | O_CLOEXEC, 0600));
    if (lock.get() < 0) return {ErrnoText("cannot open", lockPath, errno)};
    const auto deadline = std::chrono::steady_clock::now() + kLockWait;
    // The non-blocking form is polled every 5 ms so that the wait can end at the deadline; a plain
    // LOCK_EX could block without limit. The lock is released when the descriptor closes on
    // return.
    while (::flock(lock.get(), LOCK_EX | LOCK_NB) != 0) {
        if (errno != EWOULDBLOCK && errno != EINTR) return {ErrnoText("cannot lock", lockPath, errno)};
        if (std::chrono::steady_clock::now() >= deadline) {
            return {QStringLiteral("settings are being changed by another process")};
        }
        std::this_thread::sleep_for(std::chrono::milliseconds(5));
    }

    // Must come after the lock is taken; content loaded earlier could miss another process's
    // change, and the rewrite would undo it. ENOENT is accepted below, so the first write starts
    // from empty settings.
    const LoadedFile current = Load(file_);
    // Rewriting what could not be read in full would drop the values it holds.
    if (current.error != 0 && current.error != ENOENT) return {ErrnoText("cannot read", file_, current.error)};
    if (current.truncated) return {QStringLiteral("settings file %1 is too large").arg(QString::fromStdString(file_))};

    SettingsData data = ParseSettings(current.bytes);
    // Changes apply in order, so for two changes to the same value the later one wins.
    for (const SettingsChange& change : changes) {
        if (const auto* text = std::get_if<QString>(&change.value)) {
            data.Set(change.keyPath, change.name, *text);
        } else if (const auto* number = std::get_if<std::uint32_t>(&change.value)) {
            data.Set(change.keyPath, change.name, *number);
        } else {
            data.Remove(change.keyPath, change.name);
        }
    }
    return {ReplaceFileAtomically(file_, SerialiseSettings(data))};
}

}  // namespace lkv
