// SPDX-License-Identifier: GPL-3.0-or-later
#include "panels/sensor/ToolTipWidth.h"

#include <QFontMetrics>
#include <QToolTip>

namespace lkv {

QString ToolTipWithMaxWidth(const QString& text, int maxWidth) {
    if (QFontMetrics(QToolTip::font()).horizontalAdvance(text) <= maxWidth) return text;
    // A table of fixed width is the one width rich-text labels keep to.
    return QStringLiteral("<table width=\"%1\"><tr><td>%2</td></tr></table>").arg(maxWidth).arg(text.toHtmlEscaped());
}

}  // namespace lkv
