/*
 * Formats three floats with two decimals and draws them in fixed colours, the index pairing each
 * value with its rectangle and colour.
 */
#include "panels/graph/ReadoutText.h"

#include <QFont>
#include <QPainter>

#include <cstdio>

namespace lkv {
namespace {

QFont ReadoutFont() {
    QFont font(QStringLiteral("Arial"));
    // A pixel size keeps the text height independent of the screen's resolution, so it fits
    // pixel-based rectangles.
    font.setPixelSize(15);
    return font;
}

}  // namespace

QString ReadoutText(float value) {
    // Large enough for the widest float ("-3.4e38" written out in full).
    char text[64];
    std::snprintf(text, sizeof text, "%.2f", static_cast<double>(value));
    return QString::fromLatin1(text);
}

// Leaves its font and last pen set on the painter.
void DrawReadouts(QPainter& p, const std::array<Rect, 3>& rects, const std::array<float, 3>& values) {
    static const QColor colours[3] = {QColor(0, 255, 0), QColor(255, 0, 0), QColor(0, 0, 255)};
    p.setFont(ReadoutFont());
    for (std::size_t i = 0; i < 3; ++i) {
        p.setPen(colours[i]);
        p.drawText(rects[i].toQRect(), Qt::AlignLeft | Qt::AlignTop, ReadoutText(values[i]));
    }
}

}  // namespace lkv
