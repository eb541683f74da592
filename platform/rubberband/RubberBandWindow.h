// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// The outline shown while the user drags an edge of the main window. The
// desktop cannot be drawn on under a compositor, so it is a window of its own:
// a one-pixel grey frame, shaped to its outline, that never takes input.

#include <QRect>
#include <QWidget>

namespace lkv {

class RubberBandWindow : public QWidget {
  public:
    RubberBandWindow();
    // An empty rectangle hides the outline. Screen coordinates, right and
    // bottom exclusive.
    void ShowOutline(const QRect& rect);

  protected:
    void paintEvent(QPaintEvent* e) override;
};

}  // namespace lkv
