// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// Saving the shown picture as a JPEG, BMP or PNG file the user names. The
// format follows the name's extension; a name without one takes the
// extension of the file type chosen in the dialog. An existing file is never
// replaced, not even one that appears while the picture is being saved.

#include <QString>

#include <filesystem>
#include <functional>
#include <memory>
#include <optional>

#include "tools/capture/FrameTools.h"

class QFileDialog;

namespace lkv {

inline constexpr char kCaptureFilters[] = "JPEG File (*.jpg);;Bitmap File (*.bmp);;PNG File (*.png)";

enum class CaptureOutcome { kCancelled, kExists, kNoPicture, kSaved, kFailed };

// Empty when the user cancels. suggestedName fills the name field (empty:
// the field starts empty).
using ChooseImagePath =
    std::function<std::optional<std::filesystem::path>(QWidget* parent, const QString& suggestedName)>;

// The save dialog: the three file types, "jpg" by default, no overwrite
// prompt (an existing name is refused afterwards).
std::unique_ptr<QFileDialog> MakeCaptureDialog(QWidget* parent);
std::optional<std::filesystem::path> ChooseCapturePath(QWidget* parent, const QString& suggestedName);
// The name suggested for a capture: none for the whole picture; for a zoomed
// one a name that says it holds the zoomed part ("zoom-2.5x").
QString SuggestedCaptureName(double zoomFactor);
// The extension a file-type filter names ("PNG File (*.png)" -> "png").
QString SuffixOfFilter(const QString& filter);

// The main view pauses playback first and calls this only with a player.
CaptureOutcome CaptureFrame(const FrameToolContext& context, const ChooseImagePath& choose = ChooseCapturePath);

}  // namespace lkv
