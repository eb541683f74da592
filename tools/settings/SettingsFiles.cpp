// SPDX-License-Identifier: GPL-3.0-or-later
#include "tools/settings/SettingsFiles.h"

#include "tools/settings/ClockText.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <array>
#include <span>
#include <cerrno>
#include <cstring>

namespace lkv::camera {
namespace {

class Descriptor {
  public:
    explicit Descriptor(int fd) : fd_(fd) {}
    ~Descriptor() {
        if (fd_ >= 0) ::close(fd_);
    }
    Descriptor(const Descriptor&) = delete;
    Descriptor& operator=(const Descriptor&) = delete;

    int get() const { return fd_; }
    bool valid() const { return fd_ >= 0; }
    // Close reports what a delayed write-back on the card could not do.
    bool Close() {
        const int fd = fd_;
        fd_ = -1;
        return ::close(fd) == 0;
    }

  private:
    int fd_;
};

FileFailure Failed(const char* step, int error = errno) { return {step, error}; }

// O_NONBLOCK keeps a FIFO in the file's place from stalling the dialog.
constexpr int kOpenFlags = O_CLOEXEC | O_NONBLOCK | O_NOCTTY;

bool WriteAll(int fd, const std::uint8_t* data, std::size_t size, off_t offset) {
    while (size > 0) {
        const ssize_t n = ::pwrite(fd, data, size, offset);
        if (n < 0 && errno == EINTR) continue;
        if (n <= 0) {
            if (n == 0) errno = EIO;
            return false;
        }
        data += n, size -= std::size_t(n), offset += n;
    }
    return true;
}

bool ReadAll(int fd, std::uint8_t* data, std::size_t size) {
    off_t offset = 0;
    while (size > 0) {
        const ssize_t n = ::pread(fd, data, size, offset);
        if (n < 0 && errno == EINTR) continue;
        if (n <= 0) {
            if (n == 0) errno = EIO;  // shorter than it said
            return false;
        }
        data += n, size -= std::size_t(n), offset += n;
    }
    return true;
}

// The open descriptor's size, or why it cannot be used: not opened, or not
// a regular file (a folder, a device, a FIFO in the file's place).
std::optional<FileFailure> CheckRegular(const Descriptor& fd, off_t& size) {
    if (!fd.valid()) return Failed("open");
    struct stat info {};
    if (::fstat(fd.get(), &info) != 0) return Failed("stat");
    if (!S_ISREG(info.st_mode)) return FileFailure{"open: not a regular file", 0};
    size = info.st_size;
    return std::nullopt;
}

int Open(const std::filesystem::path& path, int flags, mode_t mode = 0) {
    return ::open(path.c_str(), flags | kOpenFlags, mode);
}

std::optional<FileFailure> Finish(Descriptor& fd) {
    if (::fsync(fd.get()) != 0) return Failed("sync");
    if (!fd.Close()) return Failed("close");
    return std::nullopt;
}

// A new entry is durable only once its folder is; failure here loses nothing
// already written, so it is not reported.
void SyncFolder(const std::filesystem::path& path) {
    const std::filesystem::path folder = path.has_parent_path() ? path.parent_path() : ".";
    Descriptor dir(::open(folder.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC));
    if (dir.valid()) ::fsync(dir.get());
}

// A file this save created and could not finish (a full card fails the
// write, or only its flush) must not stay behind empty or cut.
void RemoveCreated(const std::filesystem::path& path) {
    const int saved = errno;
    ::unlink(path.c_str());
    errno = saved;
}

std::optional<FileFailure> CreateSettingsFile(const std::filesystem::path& path, const CameraSettings& settings) {
    std::array<std::uint8_t, kCreatedLength> bytes{};
    const auto values = SettingsBytes(settings);
    std::copy(values.begin(), values.end(), bytes.begin() + kSettingsOffset);
    Descriptor fd(Open(path, O_WRONLY | O_CREAT | O_EXCL, 0644));
    if (!fd.valid()) return Failed("create");
    std::optional<FileFailure> failure;
    if (!WriteAll(fd.get(), bytes.data(), bytes.size(), 0))
        failure = Failed("write");
    else
        failure = Finish(fd);
    if (failure) {
        RemoveCreated(path);
        return failure;
    }
    SyncFolder(path);
    return std::nullopt;
}

// A short file that could not be padded goes back to its own bytes and
// length: nothing half-written stays.
void RestoreShort(int fd, std::span<const std::uint8_t> original, std::size_t from) {
    const int saved = errno;
    if (::ftruncate(fd, off_t(original.size())) == 0 && original.size() > from)
        WriteAll(fd, original.data() + from, original.size() - from, off_t(from));
    ::fsync(fd);
    errno = saved;
}

}  // namespace

std::string FileFailure::Describe() const { return error ? step + ": " + std::strerror(error) : step; }

CameraSettings ReadSettingsFile(const std::filesystem::path& path) {
    Descriptor fd(Open(path, O_RDONLY));
    off_t size = 0;
    if (CheckRegular(fd, size) || size < off_t(kMinimumReadable)) return {};
    std::array<std::uint8_t, kMinimumReadable> head{};
    if (!ReadAll(fd.get(), head.data(), head.size())) return {};
    return SettingsFromFile(head);
}

std::optional<FileFailure> SaveSettingsFile(const std::filesystem::path& path, const CameraSettings& settings) {
    Descriptor fd(Open(path, O_RDWR));
    off_t size = 0;
    if (auto failure = CheckRegular(fd, size)) {
        // Only a file that is not there is created; any other failure
        // leaves the card as it is.
        if (failure->error == ENOENT) return CreateSettingsFile(path, settings);
        return failure;
    }
    // Bytes before `from` stay as they are; a short file is read (it is
    // under 45 bytes) so that its tail is padded, not lost.
    std::array<std::uint8_t, kCreatedLength> bytes{};
    const std::size_t length = std::size_t(size);
    const std::size_t from = std::min(length, kSettingsOffset);
    std::size_t to = kSettingsOffset + kSettingsCount;
    const bool grows = length < kCreatedLength;
    if (grows) {
        if (!ReadAll(fd.get(), bytes.data(), length)) return Failed("read");
        to = kCreatedLength;
    }
    const std::array<std::uint8_t, kCreatedLength> original = bytes;
    const auto values = SettingsBytes(settings);
    std::copy(values.begin(), values.end(), bytes.begin() + kSettingsOffset);
    // Growing needs room on the card; rewriting bytes already there does not.
    std::optional<FileFailure> failure;
    if (!WriteAll(fd.get(), bytes.data() + from, to - from, off_t(from)))
        failure = Failed("write");
    else if (::fsync(fd.get()) != 0)
        failure = Failed("sync");
    if (failure && grows) RestoreShort(fd.get(), std::span(original).first(length), from);
    if (failure) return failure;
    if (!fd.Close()) return Failed("close");
    return std::nullopt;
}

std::optional<FileFailure> SaveClockFile(const std::filesystem::path& path, std::string_view text) {
    if (!IsClockText(text)) return FileFailure{"format the clock text", 0};
    std::error_code ec;
    const bool existed = std::filesystem::symlink_status(path, ec).type() != std::filesystem::file_type::not_found;
    // A new file is created exclusively: never through a link left in its place.
    Descriptor fd(Open(path, existed ? O_WRONLY : O_WRONLY | O_CREAT | O_EXCL, 0644));
    off_t size = 0;
    if (auto failure = CheckRegular(fd, size)) return failure;
    const auto* data = reinterpret_cast<const std::uint8_t*>(text.data());
    // An old text shorter than the new one grows, which can fail on a full
    // card; its bytes are kept to be put back then.
    std::array<std::uint8_t, kClockTextLength> old{};
    const bool grows = size < off_t(text.size());
    if (grows && size > 0 && !ReadAll(fd.get(), old.data(), std::size_t(size))) return Failed("read");
    std::optional<FileFailure> failure;
    // A longer old text is cut only after the new one is in place.
    if (!WriteAll(fd.get(), data, text.size(), 0))
        failure = Failed("write");
    else if (size > off_t(text.size()) && ::ftruncate(fd.get(), off_t(text.size())) != 0)
        failure = Failed("truncate");
    else
        failure = Finish(fd);
    if (failure && existed && grows && fd.valid())
        RestoreShort(fd.get(), std::span(old).first(std::size_t(size)), 0);
    if (failure && !existed) RemoveCreated(path);
    if (failure) return failure;
    if (!existed) SyncFolder(path);
    return std::nullopt;
}

}  // namespace lkv::camera
