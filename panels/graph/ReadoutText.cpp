// SPDX-License-Identifier: GPL-3.0-or-later
#include "panels/graph/ReadoutText.h"

#include <QFont>
#include <QPainter>

#include <algorithm>
#include <cmath>
#include <cstdio>

namespace lkv {
namespace {

// Formats and paints the three read-outs in colours that stay legible on the given background.
// DrawReadouts takes each axis colour through ReadoutColour, which tries ever stronger mixes and
// measures each with ContrastRatio.
QFont ReadoutFont() {
    QFont font(QStringLiteral("Arial"));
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

double ContrastRatio(const QColor& a, const QColor& b) {
    // Relative luminance: each sRGB channel is made linear before weighting, since the stored
    // values are gamma-encoded.
    const auto luminance = [](const QColor& c) {
        const auto linear = [](double v) { return v <= 0.04045 ? v / 12.92 : std::pow((v + 0.055) / 1.055, 2.4); };
        return 0.2126 * linear(c.redF()) + 0.7152 * linear(c.greenF()) + 0.0722 * linear(c.blueF());
    };
    const double la = luminance(a), lb = luminance(b);
    return (std::max(la, lb) + 0.05) / (std::min(la, lb) + 0.05);
}

QColor ReadoutColour(const QColor& axis, const QColor& background) {
    const QColor towards = background.lightnessF() > 0.5 ? QColor(Qt::black) : QColor(Qt::white);
    const auto mixed = [&](double t) {
        return QColor::fromRgbF(float(axis.redF() + (towards.redF() - axis.redF()) * t),
                                float(axis.greenF() + (towards.greenF() - axis.greenF()) * t),
                                float(axis.blueF() + (towards.blueF() - axis.blueF()) * t));
    };
    // Step 0 is the axis colour itself, so a colour with enough contrast stays unmixed. On black,
    // red (about 5.3) and green (about 15.3) pass at once, while blue (about 2.4) is lightened in
    // steps of one percent.
    for (int step = 0; step <= 100; ++step) {
        const QColor colour = mixed(step / 100.0);
        if (ContrastRatio(colour, background) >= kReadoutContrast) return colour;
    }
    // Reached when even the full mix falls short: on a grey of 127, white gives only about 4.0.
    return towards;
}

void DrawReadouts(QPainter& p, const std::array<Rect, 3>& rects, const std::array<float, 3>& values,
                  const QColor& background) {
    static const QColor colours[3] = {QColor(0, 255, 0), QColor(255, 0, 0), QColor(0, 0, 255)};
    p.setFont(ReadoutFont());
    for (std::size_t i = 0; i < 3; ++i) {
        p.setPen(ReadoutColour(colours[i], background));
        p.drawText(rects[i].toQRect(), Qt::AlignLeft | Qt::AlignTop, ReadoutText(values[i]));
    }
}

}  // namespace lkv
