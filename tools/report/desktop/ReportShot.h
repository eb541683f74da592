// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// The player's captured window as the report's picture.

#include "tools/report/SpreadsheetEngine.h"

class QImage;

namespace lkv {

// PNG-encoded at the image's own size; empty when the image is null.
ReportPicture ReportPictureFromImage(const QImage& image);

}  // namespace lkv
