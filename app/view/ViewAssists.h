#pragma once
// What the main view offers beyond its Parts' controls, fitted on once the
// view's controls and panels exist: the speedometer's needle, the wheel and
// the hover time over the sliders, the picture's menu, the prompt of an
// empty video area and the prompt of a camera card inserted while running.

#include <memory>

namespace lkv {

class CChildView;
class SpeedGauge;

class ViewAssists {
  public:
    explicit ViewAssists(CChildView& view);
    ~ViewAssists();
    ViewAssists(const ViewAssists&) = delete;
    ViewAssists& operator=(const ViewAssists&) = delete;

  private:
    CChildView& view_;
};

}  // namespace lkv
