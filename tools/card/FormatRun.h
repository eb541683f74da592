// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// One format from start to end, on the worker thread. Progress positions are
// real stages: 1 disk found, 2 size known, 3 unmounted, 4 formatter started,
// 5 formatter succeeded, 6 file system verified, 7 mounted again; 200 only
// after a verified success. Cancel is looked at up to the formatter's start;
// once it runs, the run goes on to the end and the caller drops its result.

#include "tools/card/FormatBackend.h"
#include "tools/card/FormatSafety.h"

#include <atomic>
#include <functional>

namespace lkv {

inline constexpr int kProgressDone = 200;

struct FormatRequest {
    CardVolume volume;
    SystemRoots roots;
    FormatPolicy policy;
};

using ProgressReport = std::function<void(int position)>;

// backend may be null: no way to format here (not root, no disk service).
bool RunFormat(const FormatRequest& request, FormatBackend* backend, const ProgressReport& report,
               const std::atomic<bool>& cancel);

}  // namespace lkv
