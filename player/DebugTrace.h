#pragma once
// The debug channel: lines on standard error when LKV_DEBUG=1, else silent.

#include <cstdio>
#include <cstdlib>
#include <cstring>

namespace lkv {

inline void DebugTrace(const char* line) {
    const char* flag = std::getenv("LKV_DEBUG");
    if (flag && std::strcmp(flag, "1") == 0) std::fputs(line, stderr);
}

}  // namespace lkv
