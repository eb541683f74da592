// SPDX-License-Identifier: GPL-3.0-or-later
#include "skin/controls/DebugTrace.h"

#include <cstdarg>
#include <cstdio>

#include "platform/messages/DebugChannel.h"

namespace lkv {

namespace {
constexpr std::size_t kMaxTrace = 255;
}

std::string DebugTrace(const TraceSource& source, const char* format, ...) {
    // The source is formatted on its own so that a '%' in a file name can never
    // act as a conversion of the caller's arguments.
    char prefix[kMaxTrace + 1];
    std::snprintf(prefix, sizeof prefix, "$$@@%s(%d)$$@@%d$$@@", source.file ? source.file : "", source.line,
                  source.level);
    char body[kMaxTrace + 1];
    va_list args;
    va_start(args, format);
    std::vsnprintf(body, sizeof body, format, args);
    va_end(args);
    std::string line = std::string(prefix) + body;
    if (line.size() > kMaxTrace) line.resize(kMaxTrace);
    DebugLine(line);
    return line;
}

}  // namespace lkv
