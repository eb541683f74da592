// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// The needle of the speedometer picture beside the video: drawn over the
// picture (which carries the dial and its ticks) at the speed the read-out
// shows, resting at zero while there is none.

#include <QWidget>

namespace lkv {

namespace gauge {
// The dial of the side column's picture: its centre, the needle's length and
// the sweep from 0 to the top of the scale, in degrees clockwise from
// straight up.
inline constexpr double kCentreX = 114, kCentreY = 110, kNeedleLength = 48;
inline constexpr double kZeroDegrees = -110, kSweepDegrees = 220;
inline constexpr int kScaleTop = 200;  // km/h at the last tick
// The needle's angle for a shown speed; below zero (no speed) rests at zero,
// above the scale stays at its end.
double NeedleDegrees(int shownSpeed);
}  // namespace gauge

class SpeedGauge : public QWidget {
    Q_OBJECT
  public:
    // Covers its parent (the picture) and lets every mouse event through to it.
    explicit SpeedGauge(QWidget* picture);

    void SetSpeed(int shownSpeed);
    int speed() const { return speed_; }

  protected:
    bool eventFilter(QObject* watched, QEvent* e) override;
    void paintEvent(QPaintEvent* e) override;

  private:
    int speed_ = -1;
};

}  // namespace lkv
