// SPDX-License-Identifier: GPL-3.0-or-later
#include "app/view/widgets/SliderMouse.h"

#include <QMouseEvent>
#include <QToolTip>
#include <QWheelEvent>

#include <algorithm>

#include "skin/controls/CSliderCtrlEx.h"

namespace lkv {
namespace {

// How far above the slider's top the tip is asked for; Qt puts it a little
// lower than asked.
constexpr int kTipRise = 44;

}  // namespace

int WheelNotches::Take(int delta) {
    pending_ += delta;
    const int whole = pending_ / kNotch;
    pending_ -= whole * kNotch;
    return whole;
}

SliderWheel::SliderWheel(QWidget* slider, std::function<void(int)> onNotches)
    : QObject(slider), onNotches_(std::move(onNotches)) {
    slider->installEventFilter(this);
}

bool SliderWheel::eventFilter(QObject* watched, QEvent* e) {
    if (e->type() != QEvent::Wheel || watched != parent()) return QObject::eventFilter(watched, e);
    const auto* wheel = static_cast<QWheelEvent*>(e);
    // A sideways wheel counts as well: right is on, as up is.
    const QPoint angle = wheel->angleDelta();
    const int delta = angle.y() != 0 ? angle.y() : -angle.x();
    const int whole = notches_.Take(wheel->inverted() ? -delta : delta);
    if (whole != 0 && onNotches_) onNotches_(whole);
    e->accept();
    return true;
}

SliderHoverTip::SliderHoverTip(CSliderCtrlEx* slider, std::function<std::optional<QString>(int)> textAt)
    : QObject(slider), slider_(slider), textAt_(std::move(textAt)) {
    slider->setMouseTracking(true);
    slider->installEventFilter(this);
}

bool SliderHoverTip::eventFilter(QObject* watched, QEvent* e) {
    if (watched != slider_.data()) return QObject::eventFilter(watched, e);
    if (e->type() == QEvent::MouseMove) {
        const auto* mouse = static_cast<QMouseEvent*>(e);
        const int position = std::clamp(slider_->Geometry().PositionFromX(mouse->position().toPoint().x()),
                                        slider_->rangeMin(), slider_->rangeMax());
        const std::optional<QString> text = textAt_ ? textAt_(position) : std::nullopt;
        shown_ = text.value_or(QString());
        if (shown_.isEmpty())
            QToolTip::hideText();
        else
            // Well above the slider: a tip under the pointer would take it
            // from the slider, whose leave hides the tip again.
            QToolTip::showText(QPoint(mouse->globalPosition().toPoint().x(), slider_->mapToGlobal(QPoint(0, 0)).y() -
                                                                                 kTipRise),
                               shown_, slider_);
    } else if (e->type() == QEvent::Leave) {
        shown_.clear();
        QToolTip::hideText();
    } else if (e->type() == QEvent::ToolTip) {
        // The slider's own tool tip would replace the time.
        return true;
    }
    return QObject::eventFilter(watched, e);
}

}  // namespace lkv
