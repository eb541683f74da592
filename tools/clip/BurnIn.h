// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// A clip with the moment's date and time, speed and position drawn into the
// picture: the picture is decoded, drawn on and encoded again as H.264; the
// sound is copied as it is.

#include "StreamCopy.h"

#include <QString>

#include <functional>

namespace lkv {

// The overlay's line for a moment of the clip (seconds from its start).
using OverlayText = std::function<QString(double clipSeconds)>;

// The first segment starts exactly at its start: a new encoding needs no key
// frame there. Needs a QGuiApplication for its fonts.
StreamCopyResult EncodeWithOverlay(std::span<const ClipSource> sources, std::span<const ClipSegment> segments,
                                   const std::filesystem::path& out, const OverlayText& text,
                                   const ClipProgress& progress = {});

}  // namespace lkv
