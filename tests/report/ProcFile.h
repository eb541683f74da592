// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// Reads a small file under /proc. The process behind it may end while it is
// read, which a stream reports by throwing; here it reads as empty text.

#include <fcntl.h>
#include <unistd.h>

#include <filesystem>
#include <string>

namespace lkv::test {

inline std::string ReadProcFile(const std::filesystem::path& file) {
    const int fd = open(file.c_str(), O_RDONLY | O_CLOEXEC);
    if (fd < 0) return {};
    std::string text;
    char chunk[4096];
    ssize_t got;
    while ((got = read(fd, chunk, sizeof chunk)) > 0) text.append(chunk, static_cast<std::size_t>(got));
    close(fd);
    return got < 0 ? std::string() : text;
}

}  // namespace lkv::test
