#include "app/view/ViewAssists.h"

#include "app/view/CChildView.h"
#include "app/view/ViewControls.h"
#include "app/view/widgets/SpeedGauge.h"

namespace lkv {

using namespace view;

ViewAssists::ViewAssists(CChildView& view) : view_(view) {
    // The needle lives on the dial's picture; Qt's parent ownership frees it.
    if (QWidget* dial = view_.Control(kRightBorderUpper)) new SpeedGauge(dial);
}

ViewAssists::~ViewAssists() = default;

}  // namespace lkv
