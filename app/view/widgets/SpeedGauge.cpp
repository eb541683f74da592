// SPDX-License-Identifier: GPL-3.0-or-later
#include "app/view/widgets/SpeedGauge.h"

#include <QEvent>
#include <QPainter>

#include <algorithm>

namespace lkv {

namespace gauge {

// A transparent child widget covers the picture and paints only a needle and its hub. SetSpeed
// stores the speed and asks for a repaint, in which NeedleDegrees turns it into an angle. For
// example, 100 gives -110 + 220 * 100 / 200 = 0, straight up.
double NeedleDegrees(int shownSpeed) {
    const int clamped = std::clamp(shownSpeed, 0, kScaleTop);
    return kZeroDegrees + kSweepDegrees * clamped / kScaleTop;
}

}  // namespace gauge

SpeedGauge::SpeedGauge(QWidget* picture) : QWidget(picture) {
    setAttribute(Qt::WA_TransparentForMouseEvents);
    setAttribute(Qt::WA_NoSystemBackground);
    setGeometry(picture->rect());
    picture->installEventFilter(this);
    show();
}

bool SpeedGauge::eventFilter(QObject* watched, QEvent* e) {
    if (watched == parent() && e->type() == QEvent::Resize) setGeometry(parentWidget()->rect());
    return QWidget::eventFilter(watched, e);
}

void SpeedGauge::SetSpeed(int shownSpeed) {
    // Negative speeds all become -1, so changing between them causes no repaint.
    const int speed = std::max(shownSpeed, -1);
    if (speed == speed_) return;
    speed_ = speed;
    update();
}

void SpeedGauge::paintEvent(QPaintEvent*) {
    QPainter p(this);
    p.setRenderHint(QPainter::Antialiasing);
    p.translate(gauge::kCentreX, gauge::kCentreY);
    // The rotation applies to the needle alone; the hub is drawn afterwards, over its base.
    p.save();
    p.rotate(gauge::NeedleDegrees(speed_));
    p.setPen(QPen(Qt::white, 3, Qt::SolidLine, Qt::RoundCap));
    p.drawLine(QPointF(0, 0), QPointF(0, -gauge::kNeedleLength));
    p.restore();
    p.setPen(Qt::NoPen);
    p.setBrush(QColor(47, 181, 232));  // the dial's accent
    p.drawEllipse(QPointF(0, 0), 6, 6);
}

}  // namespace lkv
