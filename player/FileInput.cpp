// SPDX-License-Identifier: GPL-3.0-or-later
#include "player/FileInput.h"

extern "C" {
#include <libavutil/error.h>
#include <libavutil/mem.h>
}

#include <fcntl.h>
#include <poll.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>

namespace lkv {

namespace {
// Feeds libavformat from a non-blocking descriptor. Open wraps the descriptor in an AVIOContext
// whose callbacks, Read and Seek, get this object back through opaque. Read loops until it has
// data, an end, an error or a set abort flag. The context keeps a raw pointer to the object, so it
// must not be used after Close.
constexpr int kBufferSize = 32768;
constexpr int kPollMs = 10;
}  // namespace

FileInput::~FileInput() { Close(); }

bool FileInput::Open(const std::string& path, const std::atomic<int>* abort) {
    Close();
    abort_ = abort;
    // With O_NONBLOCK an empty pipe answers EAGAIN instead of blocking inside read, which lets the
    // loop in Read look at the abort flag again.
    fd_ = ::open(path.c_str(), O_RDONLY | O_CLOEXEC | O_NONBLOCK);
    if (fd_ < 0) return false;
    struct stat st {};
    if (::fstat(fd_, &st) != 0 || S_ISDIR(st.st_mode)) {
        Close();
        return false;
    }
    regular_ = S_ISREG(st.st_mode);
    openedSize_ = regular_ ? std::int64_t(st.st_size) : -1;
    auto* buffer = static_cast<std::uint8_t*>(av_malloc(kBufferSize));
    if (!buffer) {
        Close();
        return false;
    }
    context_ = avio_alloc_context(buffer, kBufferSize, 0, this, Read, nullptr, regular_ ? Seek : nullptr);
    if (!context_) {
        av_free(buffer);
        Close();
        return false;
    }
    return true;
}

void FileInput::Close() {
    if (context_) {
        // The buffer is freed through the context because libavformat may have replaced the one
        // Open allocated, and avio_context_free leaves it alone.
        av_freep(&context_->buffer);
        avio_context_free(&context_);
    }
    if (fd_ >= 0) ::close(fd_);
    fd_ = -1;
}

int FileInput::Read(void* opaque, std::uint8_t* buffer, int size) {
    auto* self = static_cast<FileInput*>(opaque);
    for (;;) {
        if (self->abort_ && self->abort_->load()) return AVERROR_EXIT;
        const ssize_t n = ::read(self->fd_, buffer, std::size_t(size));
        if (n > 0) return int(n);
        if (n == 0) {
            if (self->regular_) {
                struct stat st {};
                // Opened at 1000 bytes and since cut to 600, the file gives 0 at offset 600; both
                // 600s are below 1000, so EIO is returned.
                const off_t at = ::lseek(self->fd_, 0, SEEK_CUR);
                // Reading stops short of the length the file had when opened.
                if (::fstat(self->fd_, &st) == 0 && st.st_size < self->openedSize_ && at < self->openedSize_)
                    return AVERROR(EIO);
            }
            return AVERROR_EOF;
        }
        if (errno == EINTR) continue;
        if (errno != EAGAIN && errno != EWOULDBLOCK) return AVERROR(errno);
        pollfd waiting{self->fd_, POLLIN, 0};
        ::poll(&waiting, 1, kPollMs);
    }
}

std::int64_t FileInput::Seek(void* opaque, std::int64_t offset, int whence) {
    auto* self = static_cast<FileInput*>(opaque);
    if (whence & AVSEEK_SIZE) {
        struct stat st {};
        return ::fstat(self->fd_, &st) == 0 ? std::int64_t(st.st_size) : AVERROR(errno);
    }
    // AVSEEK_FORCE is a libavformat flag mixed into whence; lseek knows only the plain SEEK
    // values.
    const off_t at = ::lseek(self->fd_, off_t(offset), whence & ~AVSEEK_FORCE);
    return at < 0 ? AVERROR(errno) : std::int64_t(at);
}

}  // namespace lkv
