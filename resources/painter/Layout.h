// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// The two skin layouts: 297 for the password dialog, 298 for every other
// window. Each window's pieces are placed in that window's own space; a
// control inside a background piece is placed in the same space, so the
// window takes it relative to the background's rectangle.

#include <QString>

namespace lkv::skinpaint {

QString LayoutText(int number);  // 297 or 298

}  // namespace lkv::skinpaint
