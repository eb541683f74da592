// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// A tiny file system of the test's own (tmpfs), to be filled up or made
// read-only as a memory card can be. Mounting needs root; without it
// Available() is false and the test skips.

#include <sys/mount.h>

#include <cerrno>
#include <cstring>
#include <fstream>
#include <string>
#include <vector>

#include "tests/support/TempDir.h"

namespace lkv::test {

class ScratchMedium {
  public:
    explicit ScratchMedium(std::size_t bytes = 64 * 1024) {
        const std::string options = "size=" + std::to_string(bytes) + ",mode=0755";
        if (::mount("tmpfs", folder_.path().c_str(), "tmpfs", MS_NOSUID | MS_NODEV, options.c_str()) == 0)
            mounted_ = true;
        else
            why_ = std::strerror(errno);
    }
    ~ScratchMedium() {
        if (mounted_) ::umount2(folder_.path().c_str(), MNT_DETACH);
    }
    ScratchMedium(const ScratchMedium&) = delete;
    ScratchMedium& operator=(const ScratchMedium&) = delete;

    bool Available() const { return mounted_; }
    const std::string& Why() const { return why_; }
    const std::filesystem::path& path() const { return folder_.path(); }
    std::filesystem::path operator/(const std::string& name) const { return folder_.path() / name; }

    // Takes every free byte with one file; true once a write met ENOSPC.
    bool Fill() {
        std::ofstream out(folder_ / "filler", std::ios::binary);
        const std::vector<char> block(4096, 'f');
        for (int i = 0; i < 1 << 16 && out; ++i) out.write(block.data(), std::streamsize(block.size()));
        out.flush();
        return !out;
    }
    // No writes from now on: every change fails with EROFS.
    bool MakeReadOnly() {
        return ::mount(nullptr, folder_.path().c_str(), nullptr, MS_REMOUNT | MS_RDONLY, nullptr) == 0;
    }

  private:
    TempDir folder_;
    bool mounted_ = false;
    std::string why_;
};

}  // namespace lkv::test
