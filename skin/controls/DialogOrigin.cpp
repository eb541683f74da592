// SPDX-License-Identifier: GPL-3.0-or-later
#include "skin/controls/DialogOrigin.h"

#include <QGuiApplication>
#include <QScreen>

#include <algorithm>

namespace lkv {
namespace {

// Integer division truncates toward zero, so negative values take their own branch to round down:
// -3 gives -(4 / 2) = -2, where -3 / 2 would give -1.
int FloorHalf(int value) { return value >= 0 ? value / 2 : -((1 - value) / 2); }

int Centred(int start, int room, int extent) {
    const int centred = start + FloorHalf(room - extent);
    // The outer max is applied last, so start wins for an oversized dialog: start 0, room 100,
    // extent 130 gives -15, then min -30, then 0.
    return std::max(start, std::min(centred, start + room - extent));
}

}  // namespace

QPoint OriginOnReference(const DialogCentringReference& reference, QSize dialog) {
    // The reference is already doubled, so subtracting the size once and halving gives the corner:
    // h 600 and width 200 give x = 200. Nothing here clamps the result to a screen.
    return {FloorHalf(reference.h - dialog.width()), FloorHalf(reference.v - dialog.height())};
}

QPoint OriginOnWorkArea(const QRect& workArea, QSize dialog) {
    return {Centred(workArea.x(), workArea.width(), dialog.width()),
            Centred(workArea.y(), workArea.height(), dialog.height())};
}

QPoint CentredDialogOrigin(QSize dialog, std::optional<DialogCentringReference> reference, const QRect& workArea) {
    return reference ? OriginOnReference(*reference, dialog) : OriginOnWorkArea(workArea, dialog);
}

QPoint CentredDialogOrigin(QSize dialog) {
    return CentredDialogOrigin(dialog, CurrentDialogCentringReference(), PrimaryWorkArea());
}

QRect PrimaryWorkArea() {
    const QScreen* screen = QGuiApplication::primaryScreen();
    return screen ? screen->availableGeometry() : QRect();
}

}  // namespace lkv
