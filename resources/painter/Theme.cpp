// SPDX-License-Identifier: GPL-3.0-or-later
#include "Theme.h"

#include <QFont>
#include <QFontMetricsF>
#include <QLinearGradient>

namespace lkv::skinpaint {

// Painting helpers for the skin's pictures: callers draw gradients and fitted text on a
// transparent canvas, then flatten it to opaque RGB with one key colour marking the see-through
// pixels. Flatten reads raw scan lines as premultiplied ARGB, the format Canvas makes, so an image
// in another format would give wrong colours. DrawText either fits its text or throws before it
// paints anything.
QFont UiFont(Lang lang, double pixelSize, bool bold) {
    // DejaVu carries Latin and Cyrillic; the CJK faces the kana, kanji and
    // hangul, each with its own language's glyph forms.
    const QString family = lang == Lang::Japanese ? QStringLiteral("Noto Sans CJK JP")
                           : lang == Lang::Korean ? QStringLiteral("Noto Sans CJK KR")
                                                  : QStringLiteral("DejaVu Sans");
    QFont font(family);
    font.setPixelSize(static_cast<int>(pixelSize));
    font.setBold(bold);
    font.setHintingPreference(QFont::PreferNoHinting);
    font.setStyleStrategy(QFont::PreferAntialias);
    return font;
}

QImage Canvas(int width, int height) {
    QImage image(width, height, QImage::Format_ARGB32_Premultiplied);
    image.fill(Qt::transparent);
    return image;
}

QImage Flatten(const QImage& argb, const QColor& matte) {
    QImage out(argb.size(), QImage::Format_RGB32);
    const QRgb key = theme::kKey.rgb();
    for (int y = 0; y < argb.height(); ++y) {
        const QRgb* in = reinterpret_cast<const QRgb*>(argb.constScanLine(y));
        QRgb* line = reinterpret_cast<QRgb*>(out.scanLine(y));
        for (int x = 0; x < argb.width(); ++x) {
            const int a = qAlpha(in[x]);
            // Alpha 0 to 39 becomes the key, 40 and up an opaque blend. A premultiplied channel of
            // 100 at alpha 128 over a matte of 30 gives 100 + 30 * 127 / 255 = 114.
            if (a < 40) {
                line[x] = key;
                continue;
            }
            // Premultiplied: the colour already carries its alpha.
            auto mix = [a](int fg, int bg) { return qMin(255, fg + bg * (255 - a) / 255); };
            QRgb c =
                qRgb(mix(qRed(in[x]), matte.red()), mix(qGreen(in[x]), matte.green()), mix(qBlue(in[x]), matte.blue()));
            if (c == key) c = qRgb(254, 0, 254);  // never key by accident
            line[x] = c;
        }
    }
    return out;
}

void FillGradient(QPainter& p, const QRectF& r, const QColor& top, const QColor& bottom) {
    QLinearGradient g(r.topLeft(), r.bottomLeft());
    g.setColorAt(0, top);
    g.setColorAt(1, bottom);
    p.fillRect(r, g);
}

// The font must be sized in pixels, as UiFont does, because the shrinking works on pixelSize(). A
// 13 pixel font has the floor int(10.4) = 10, so 13, 12, 11 and 10 are tried, and a text still too
// wide at 10 throws.
void DrawText(QPainter& p, const QRectF& r, const QString& text, const QFont& font, const QColor& color, int flags) {
    QFont fitted = font;
    const int floor = static_cast<int>(font.pixelSize() * kMinFontScale);
    while (QFontMetricsF(fitted).horizontalAdvance(text) > r.width()) {
        if (fitted.pixelSize() <= floor)
            throw TextDoesNotFit(QStringLiteral("\"%1\" is %2 pixels wide, the picture has room for %3")
                                     .arg(text)
                                     .arg(QFontMetricsF(fitted).horizontalAdvance(text))
                                     .arg(r.width())
                                     .toStdString());
        fitted.setPixelSize(fitted.pixelSize() - 1);
    }
    // Save and restore keep the fitted font and the colour from leaking into the caller's later
    // drawing.
    p.save();
    p.setFont(fitted);
    p.setPen(color);
    p.drawText(r, flags, text);
    p.restore();
}

}  // namespace lkv::skinpaint
