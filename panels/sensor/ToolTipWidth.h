// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// A tool tip no wider than a given width: longer texts wrap at word breaks.

#include <QString>

namespace lkv {

// text itself when it fits in one line of maxWidth pixels (the tool tip
// font), otherwise rich text laid out at that width.
QString ToolTipWithMaxWidth(const QString& text, int maxWidth);

}  // namespace lkv
