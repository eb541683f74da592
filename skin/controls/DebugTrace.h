// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// Traces of the skinned controls. Each line carries its source as
// "$$@@file(line)$$@@level$$@@text" and is at most 255 characters long.

#include <string>

namespace lkv {

struct TraceSource {
    const char* file;
    int line;
    int level;
};

inline constexpr int kSkinTraceLevel = 4096;

// Formats like printf and hands the line to the debug channel. Returns it.
std::string DebugTrace(const TraceSource& source, const char* format, ...) __attribute__((format(printf, 2, 3)));

}  // namespace lkv
