// SPDX-License-Identifier: GPL-3.0-or-later
#include "platform/settings/AtomicFile.h"

#include <fcntl.h>
#include <stdlib.h>
#include <sys/stat.h>
#include <unistd.h>
#include <cerrno>
#include <cstdio>
#include <cstring>
#include <string>

namespace lkv {

namespace {

// The error number is passed in because building the message may itself change errno.
QString ErrnoText(const char* what, const std::filesystem::path& path, int error) {
    return QStringLiteral("%1 %2: %3")
        .arg(QString::fromUtf8(what), QString::fromStdString(path.string()), QString::fromUtf8(std::strerror(error)));
}

// Closes the descriptor and removes the temporary file unless it was renamed.
class TemporaryFile {
  public:
    // For "app.conf" the pattern is ".app.conf.XXXXXX" in the same folder, as rename(2) cannot
    // cross file systems. mkostemp replaces the X's in name_ itself, so name() then gives the real
    // file name.
    explicit TemporaryFile(const std::filesystem::path& target)
        : name_((target.parent_path() / ("." + target.filename().string() + ".XXXXXX")).string()) {
        fd_ = ::mkostemp(name_.data(), O_CLOEXEC);
        if (fd_ < 0) error_ = errno;
        // Kept apart from fd_, which Close resets: a closed file that was never renamed must still
        // be removed.
        created_ = fd_ >= 0;
    }
    ~TemporaryFile() {
        if (fd_ >= 0) ::close(fd_);
        if (created_ && !renamed_) ::unlink(name_.c_str());
    }
    TemporaryFile(const TemporaryFile&) = delete;
    TemporaryFile& operator=(const TemporaryFile&) = delete;

    int CreateError() const { return fd_ < 0 ? error_ : 0; }
    int fd() const { return fd_; }
    const std::string& name() const { return name_; }
    int Close() {
        const int result = ::close(fd_);
        // Reset even when close fails, or the destructor would close the number again, by then
        // perhaps another thread's descriptor.
        fd_ = -1;
        return result;
    }
    void MarkRenamed() { renamed_ = true; }

  private:
    std::string name_;
    int fd_ = -1;
    int error_ = 0;
    bool created_ = false;
    bool renamed_ = false;
};

bool WriteAll(int fd, QByteArrayView bytes) {
    const char* data = bytes.data();
    qsizetype left = bytes.size();
    while (left > 0) {
        const ssize_t written = ::write(fd, data, static_cast<size_t>(left));
        if (written < 0) {
            // A signal arrived before anything was written, so the same bytes are tried again. A
            // short write is no error either; the loop goes on with the rest.
            if (errno == EINTR) continue;
            return false;
        }
        data += written;
        left -= written;
    }
    return true;
}

// The process's umask without changing it (umask(2) can only swap it, which
// races other threads creating files).
mode_t CurrentUmask() {
    FILE* status = std::fopen("/proc/self/status", "re");
    // The fallback when the status file cannot be opened or has no Umask line.
    mode_t mask = 022;
    if (!status) return mask;
    char line[256];
    while (std::fgets(line, sizeof line, status)) {
        unsigned value = 0;
        // The blank in the format also matches the tab in the file; %o reads the digits as octal.
        if (std::sscanf(line, "Umask: %o", &value) == 1) {
            mask = static_cast<mode_t>(value & 0777);
            break;
        }
    }
    std::fclose(status);
    return mask;
}

mode_t ModeFor(const std::filesystem::path& target, ReplacedFileMode mode) {
    if (mode == ReplacedFileMode::kOwnerOnly) return 0600;
    struct stat existing {};
    // Only a regular file passes on its mode; a missing target gets the default below.
    if (::stat(target.c_str(), &existing) == 0 && S_ISREG(existing.st_mode)) return existing.st_mode & 07777;
    // With a umask of 022 this gives 0644.
    return 0666 & ~CurrentUmask();
}

}  // namespace

QString ReplaceFileAtomically(const std::filesystem::path& target, QByteArrayView bytes, ReplacedFileMode mode) {
    TemporaryFile temp(target);
    if (int error = temp.CreateError(); error != 0)
        return ErrnoText("cannot create a file in", target.parent_path(), error);
    // mkostemp creates the file as 0600 and fchmod ignores the umask, which is why ModeFor applies
    // it. The mode is set before any content is written.
    if (::fchmod(temp.fd(), ModeFor(target, mode)) != 0) return ErrnoText("cannot set the mode of", temp.name(), errno);
    if (!WriteAll(temp.fd(), bytes)) return ErrnoText("cannot write", temp.name(), errno);
    // Must come before the rename; otherwise a crash could leave the target's name on a file whose
    // content never reached the disk.
    if (::fsync(temp.fd()) != 0) return ErrnoText("cannot flush", temp.name(), errno);
    // Closing can report a late write error, so it is checked while the old target is still in
    // place.
    if (temp.Close() != 0) return ErrnoText("cannot close", temp.name(), errno);
    if (::rename(temp.name().c_str(), target.c_str()) != 0) return ErrnoText("cannot replace", target, errno);
    temp.MarkRenamed();

    // The rename itself is durable only once the folder is flushed.
    const int folder = ::open(target.parent_path().c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    // Failures from here on are not reported: the target already has its new content, and an error
    // would tell the caller that it is unchanged.
    if (folder >= 0) {
        ::fsync(folder);
        ::close(folder);
    }
    return {};
}

}  // namespace lkv
