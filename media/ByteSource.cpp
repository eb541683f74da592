// SPDX-License-Identifier: GPL-3.0-or-later
#include "ByteSource.h"

#include <algorithm>
#include <cerrno>
#include <cstring>
#include <fcntl.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>

namespace lkv {

// Reads bytes at any offset from memory or from a locked file. FileSource's constructor opens,
// checks and locks the file before it records the size; a failure leaves no descriptor and a
// reason in failure_, and later reads return 0. Reads near the end may come back short, which
// ReadExact reports as false.
std::size_t MemorySource::ReadAt(std::uint64_t offset, std::span<std::byte> out) const {
    if (offset >= data_.size()) return 0;
    const std::size_t n = std::min<std::uint64_t>(out.size(), data_.size() - offset);
    std::memcpy(out.data(), data_.data() + offset, n);
    return n;
}

namespace {

OpenFailure FailureFromErrno(int err) {
    switch (err) {
        case ENOENT:
        case ENOTDIR: return OpenFailure::NotFound;
        case EBUSY:
        case ETXTBSY:
        case EWOULDBLOCK: return OpenFailure::SharingViolation;
        default: return OpenFailure::Other;
    }
}

}  // namespace

FileSource::FileSource(const std::filesystem::path& path, FileLock lock) {
    // A FIFO or device named like a recording would block a plain open until
    // someone writes to it; open without waiting, and keep regular files only.
    fd_ = ::open(path.c_str(), O_RDONLY | O_CLOEXEC | O_NOCTTY | O_NONBLOCK);
    if (fd_ < 0) {
        failure_ = FailureFromErrno(errno);
        return;
    }
    struct stat st {};
    const bool regular = ::fstat(fd_, &st) == 0 && S_ISREG(st.st_mode);
    // Non-blocking mode was only for the open; it is cleared once the file is known to be regular.
    const int flags = regular ? ::fcntl(fd_, F_GETFL) : -1;
    const bool blocking = flags != -1 && ::fcntl(fd_, F_SETFL, flags & ~O_NONBLOCK) == 0;
    const int lockOp = (lock == FileLock::Exclusive ? LOCK_EX : LOCK_SH) | LOCK_NB;
    // EISDIR stands for every failed check here, and FailureFromErrno maps it to Other.
    int err = regular && blocking ? 0 : EISDIR;
    // Only a conflicting lock refuses the file. Other flock errors, such as a file system without
    // locks, let it open unlocked.
    if (err == 0 && ::flock(fd_, lockOp) != 0 && errno == EWOULDBLOCK) err = EWOULDBLOCK;
    if (err != 0) {
        failure_ = FailureFromErrno(err);
        ::close(fd_);
        fd_ = -1;
        return;
    }
    size_ = static_cast<std::uint64_t>(st.st_size);
}

FileSource::~FileSource() {
    if (fd_ >= 0) ::close(fd_);  // closing drops the lock
}

std::size_t FileSource::ReadAt(std::uint64_t offset, std::span<std::byte> out) const {
    if (fd_ < 0 || offset >= size_) return 0;
    std::size_t done = 0;
    while (done < out.size()) {
        // pread leaves the descriptor's file position alone, so reads do not depend on each
        // other's order.
        const ssize_t got = ::pread(fd_, out.data() + done, out.size() - done, static_cast<off_t>(offset + done));
        if (got < 0 && errno == EINTR) continue;
        // End of file or an error ends the loop, and the bytes read so far still count.
        if (got <= 0) break;
        done += static_cast<std::size_t>(got);
    }
    return done;
}

}  // namespace lkv
