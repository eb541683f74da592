#include "app/view/ViewTexts.h"

#include <cstdio>

namespace lkv {

QString SpeedText(int number) {
    return number < 0 ? QStringLiteral("    ---") : QStringLiteral("    ") + QString::number(number);
}

QString RateText(double rate) {
    // QString::number ignores the C locale, unlike printf's %.1f.
    return QStringLiteral("X ") + QString::number(rate, 'f', 1);
}

}  // namespace lkv
