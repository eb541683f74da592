// SPDX-License-Identifier: GPL-3.0-or-later
#include "bench/soak/DebugTrail.h"

#include <cstdlib>
#include <utility>

namespace lkv::bench {
namespace {

// The number after prefix at the start of line, and the text after ": ".
std::optional<std::pair<int, std::string>> Numbered(const std::string& line, const std::string& prefix) {
    if (!line.starts_with(prefix) || line.size() == prefix.size()) return std::nullopt;
    char* end = nullptr;
    const long number = std::strtol(line.c_str() + prefix.size(), &end, 10);
    if (end == line.c_str() + prefix.size()) return std::nullopt;
    // For "cannot play row 7: a.mp4" this gives 7 and "a.mp4". With no ": " right after the digits
    // the number still counts and the text is empty.
    std::string rest = *end == ':' && end[1] == ' ' ? std::string(end + 2) : std::string();
    return std::pair{int(number), std::move(rest)};
}

}  // namespace

int DebugTrail::Update(const std::string& errors) {
    int events = 0;
    // Only lines ended by a newline are taken. A half-written tail stays beyond parsed_ and is
    // read whole by a later call, so errors must keep its earlier text and only grow at the end.
    for (std::size_t end = errors.find('\n', parsed_); end != std::string::npos; end = errors.find('\n', parsed_)) {
        const std::string line = errors.substr(parsed_, end - parsed_);
        parsed_ = end + 1;
        if (Read(line)) ++events;
    }
    return events;
}

bool DebugTrail::Read(const std::string& line) {
    if (const auto listed = Numbered(line, "playlist: ")) {
        listed_ = listed->first;
    } else if (const auto start = Numbered(line, "playback: row ")) {
        started_.push_back(start->first);
        lastAttempt_ = start->first;
        lastFailed_ = false;
    } else if (const auto failure = Numbered(line, "cannot play row ")) {
        // The exchange hands the waiting box to this failure and clears it, so a later failure
        // without a box of its own gets nullopt and BoxPending() turns false.
        failures_.push_back({failure->first, failure->second, std::exchange(pendingBox_, std::nullopt)});
        lastAttempt_ = failure->first;
        lastFailed_ = true;
    } else if (const auto box = Numbered(line, "message box ")) {
        ++boxLines_;
        // A second box line before any failure replaces the first here, though boxLines_ counts
        // both.
        pendingBox_ = box->first;
    } else {
        return false;
    }
    return true;
}

}  // namespace lkv::bench
