/*
 * Computes a dialog's top-left corner from its size and a screen's work area, treating each axis
 * alike.
 */
#include "tools/password/DialogPlacement.h"

#include <QGuiApplication>
#include <QScreen>

#include <algorithm>

namespace lkv {
namespace {

// Plain division rounds towards zero; this rounds down, so -3 gives -(4 / 2) = -2.
int FloorHalf(int value) { return value >= 0 ? value / 2 : -((1 - value) / 2); }

int Centred(int start, int room, int extent) {
    const int centred = start + FloorHalf(room - extent);
    // With room 100 and extent 151 from start 0, centring gives -26 and the far limit -51; the
    // outer max brings it back to 0.
    return std::max(start, std::min(centred, start + room - extent));
}

}  // namespace

QPoint CentreOnWorkArea(QSize size, const QRect& workArea) {
    return {Centred(workArea.x(), workArea.width(), size.width()),
            Centred(workArea.y(), workArea.height(), size.height())};
}

QRect PrimaryWorkArea() {
    const QScreen* screen = QGuiApplication::primaryScreen();
    return screen ? screen->availableGeometry() : QRect();
}

}  // namespace lkv
