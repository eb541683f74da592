#pragma once
// The read-outs' texts, the same in every locale.

#include <QString>

namespace lkv {

// "    ---" without a speed, else the number after four spaces.
QString SpeedText(int number);
// "X 1.0", "X 0.5": one decimal, a point whatever the locale.
QString RateText(double rate);

}  // namespace lkv
