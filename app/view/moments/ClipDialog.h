// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// The clip dialog: the stretch's start and end as the camera's clock shows
// them (seconds of the trip when its clock is unknown), and whether to burn
// the moment into the picture.

#include <QString>

#include <cstdint>
#include <functional>
#include <optional>

#include "platform/StringIds.h"

class QWidget;

namespace lkv {

struct ClipChoice {
    double fromSeconds = 0;  // trip time
    double toSeconds = 0;
    bool burnIn = false;
};

using ClipTexts = std::function<QString(ids::StringId)>;

// None when cancelled. tripClock: the camera's clock at the trip's start.
std::optional<ClipChoice> AskClipStretch(QWidget* parent, const ClipTexts& text, const ClipChoice& initial,
                                         double tripSeconds, std::optional<std::int64_t> tripClock);

}  // namespace lkv
