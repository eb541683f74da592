// SPDX-License-Identifier: GPL-3.0-or-later
#include "platform/rubberband/RubberBandWindow.h"

#include <QPainter>
#include <QRegion>

namespace lkv {

RubberBandWindow::RubberBandWindow()
    : QWidget(nullptr, Qt::ToolTip | Qt::FramelessWindowHint | Qt::X11BypassWindowManagerHint |
                           Qt::WindowTransparentForInput | Qt::WindowDoesNotAcceptFocus) {
    setAttribute(Qt::WA_ShowWithoutActivating);
    setAttribute(Qt::WA_TransparentForMouseEvents);
    setFocusPolicy(Qt::NoFocus);
}

void RubberBandWindow::ShowOutline(const QRect& rect) {
    // With a side of 2 or less the one-pixel frame has no inside left to cut out.
    if (rect.width() <= 2 || rect.height() <= 2) {
        hide();
        return;
    }
    setGeometry(rect);
    const QRegion outer(0, 0, rect.width(), rect.height());
    // The mask is in window coordinates: a 100 by 50 window loses the 98 by 48 area at (1, 1).
    setMask(outer.subtracted(QRegion(1, 1, rect.width() - 2, rect.height() - 2)));
    show();
    raise();
    update();
}

void RubberBandWindow::paintEvent(QPaintEvent*) {
    QPainter painter(this);
    // Fills the whole window; the mask set in ShowOutline leaves just the frame visible.
    painter.fillRect(rect(), QColor(125, 125, 125));
}

}  // namespace lkv
