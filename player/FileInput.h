// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// The engine reads recordings through its own I/O context over a file
// descriptor so that (1) a read waiting on a slow source (a pipe, a stalled
// mount) gives up as soon as the player closes, and (2) a file that gets
// shorter while it plays fails with an I/O error instead of a quiet end.

extern "C" {
#include <libavformat/avio.h>
}

#include <atomic>
#include <cstdint>
#include <string>

namespace lkv {

class FileInput {
  public:
    FileInput() = default;
    ~FileInput();
    FileInput(const FileInput&) = delete;
    FileInput& operator=(const FileInput&) = delete;

    // abort is polled while a read waits. False when the file cannot be opened.
    bool Open(const std::string& path, const std::atomic<int>* abort);
    void Close();
    AVIOContext* Context() const { return context_; }
    std::int64_t OpenedSize() const { return openedSize_; }

  private:
    static int Read(void* opaque, std::uint8_t* buffer, int size);
    static std::int64_t Seek(void* opaque, std::int64_t offset, int whence);

    int fd_ = -1;
    bool regular_ = false;
    std::int64_t openedSize_ = -1;
    const std::atomic<int>* abort_ = nullptr;
    AVIOContext* context_ = nullptr;
};

}  // namespace lkv
