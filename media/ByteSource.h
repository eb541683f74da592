// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// Random-access reading of a recording, from a file or from memory.

#include <cstddef>
#include <cstdint>
#include <filesystem>
#include <span>
#include <vector>

namespace lkv {

class ByteSource {
  public:
    virtual ~ByteSource() = default;
    virtual std::uint64_t Size() const = 0;
    // Reads up to out.size() bytes at offset; returns how many were read.
    virtual std::size_t ReadAt(std::uint64_t offset, std::span<std::byte> out) const = 0;

    // True only when all of out could be filled.
    bool ReadExact(std::uint64_t offset, std::span<std::byte> out) const { return ReadAt(offset, out) == out.size(); }
};

class MemorySource final : public ByteSource {
  public:
    explicit MemorySource(std::span<const std::byte> data) : data_(data) {}
    std::uint64_t Size() const override { return data_.size(); }
    std::size_t ReadAt(std::uint64_t offset, std::span<std::byte> out) const override;

  private:
    std::span<const std::byte> data_;
};

enum class OpenFailure { None, NotFound, SharingViolation, Other };

// Lock taken while the file is open. Exclusive mirrors a reader that denies
// other readers; Shared mirrors an ordinary reader that still fails while
// another process holds the file exclusively.
enum class FileLock { Shared, Exclusive };

class FileSource final : public ByteSource {
  public:
    FileSource(const std::filesystem::path& path, FileLock lock);
    ~FileSource() override;
    FileSource(const FileSource&) = delete;
    FileSource& operator=(const FileSource&) = delete;

    bool IsOpen() const { return fd_ >= 0; }
    OpenFailure Failure() const { return failure_; }

    std::uint64_t Size() const override { return size_; }
    std::size_t ReadAt(std::uint64_t offset, std::span<std::byte> out) const override;

  private:
    int fd_ = -1;
    std::uint64_t size_ = 0;
    OpenFailure failure_ = OpenFailure::None;
};

// Big- and little-endian integers from raw bytes.
inline std::uint32_t LoadBE32(const std::byte* p) {
    return (std::uint32_t(p[0]) << 24) | (std::uint32_t(p[1]) << 16) | (std::uint32_t(p[2]) << 8) | std::uint32_t(p[3]);
}
inline std::uint64_t LoadBE64(const std::byte* p) { return (std::uint64_t(LoadBE32(p)) << 32) | LoadBE32(p + 4); }
inline std::uint32_t LoadLE32(const std::byte* p) {
    return (std::uint32_t(p[3]) << 24) | (std::uint32_t(p[2]) << 16) | (std::uint32_t(p[1]) << 8) | std::uint32_t(p[0]);
}

}  // namespace lkv
