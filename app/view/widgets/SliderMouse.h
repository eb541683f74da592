// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// The mouse over a slider beyond dragging it: the wheel steps it (the volume
// up and down, the position on and back), and hovering over the position
// slider shows the time under the pointer.

#include <QObject>
#include <QPointer>
#include <QString>

#include <functional>
#include <optional>

namespace lkv {

class CSliderCtrlEx;

// Whole wheel notches out of the deltas a wheel or a touchpad sends (120 a
// notch); a part of a notch is kept for the next event.
class WheelNotches {
  public:
    static constexpr int kNotch = 120;
    // Positive: away from the user (up, louder, on).
    int Take(int delta);

  private:
    int pending_ = 0;
};

class SliderWheel : public QObject {
    Q_OBJECT
  public:
    // onNotches gets the whole notches of each wheel event over slider.
    SliderWheel(QWidget* slider, std::function<void(int notches)> onNotches);

  protected:
    bool eventFilter(QObject* watched, QEvent* e) override;

  private:
    WheelNotches notches_;
    std::function<void(int)> onNotches_;
};

class SliderHoverTip : public QObject {
    Q_OBJECT
  public:
    // textAt gets the slider position under the pointer; none shows no tip.
    SliderHoverTip(CSliderCtrlEx* slider, std::function<std::optional<QString>(int position)> textAt);
    const QString& shownText() const { return shown_; }

  protected:
    bool eventFilter(QObject* watched, QEvent* e) override;

  private:
    QPointer<CSliderCtrlEx> slider_;
    std::function<std::optional<QString>(int)> textAt_;
    QString shown_;
};

}  // namespace lkv
