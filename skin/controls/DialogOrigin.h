// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// Where a modal dialog of the main view goes: centred on the dialog centring
// reference the main view keeps up to date, or, before the main view has set
// one, centred on the primary screen's work area.

#include <QPoint>
#include <QRect>
#include <QSize>

#include <optional>

#include "skin/controls/DialogCentring.h"

namespace lkv {

// Halves round down, as the reference's sums are halved.
QPoint OriginOnReference(const DialogCentringReference& reference, QSize dialog);
// Centred on the work area and kept inside it (its top-left corner wins when
// the dialog is larger).
QPoint OriginOnWorkArea(const QRect& workArea, QSize dialog);
// The reference when there is one, else the primary screen's work area.
QPoint CentredDialogOrigin(QSize dialog, std::optional<DialogCentringReference> reference, const QRect& workArea);
QPoint CentredDialogOrigin(QSize dialog);
// The primary screen's work area; empty without a screen.
QRect PrimaryWorkArea();

}  // namespace lkv
