// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// The skin's palette and drawing helpers. Pictures are drawn with alpha and
// then flattened: fully transparent pixels become the magenta key, the rest
// are blended over the colour the picture will sit on.

#include <QColor>
#include <QImage>
#include <QPainter>
#include <QPainterPath>
#include <QString>

#include <functional>
#include <stdexcept>

namespace lkv::skinpaint {

namespace theme {
inline const QColor kKey(255, 0, 255);
inline const QColor kWindow(18, 21, 26);  // deepest background
inline const QColor kPanel(30, 34, 41);   // dialog and panel faces
inline const QColor kBar(38, 43, 51);     // title and control bars
inline const QColor kBarTop(48, 54, 64);
inline const QColor kEdge(10, 12, 15);
inline const QColor kHairline(62, 70, 82);
inline const QColor kButton(44, 50, 60);
inline const QColor kButtonHover(58, 66, 79);
inline const QColor kAccent(47, 181, 232);
inline const QColor kAccentDark(24, 128, 176);
inline const QColor kDanger(214, 69, 69);
inline const QColor kText(216, 221, 228);
inline const QColor kTextDim(138, 146, 156);
inline const QColor kGroove(16, 18, 22);
}  // namespace theme

// English pictures are the module's language-neutral ones; Japanese copies
// take other numbers; Korean and Russian copies share the English number
// under their own resource language.
enum class Lang { English, Japanese, Korean, Russian };

// The sans-serif face for the language, bold or not.
QFont UiFont(Lang lang, double pixelSize, bool bold = false);

// A transparent ARGB canvas of the given size.
QImage Canvas(int width, int height);
// Magenta where alpha is below the threshold, otherwise blended over matte.
QImage Flatten(const QImage& argb, const QColor& matte);

// Vertical gradient fill of a rectangle.
void FillGradient(QPainter& p, const QRectF& r, const QColor& top, const QColor& bottom);
// Draws the text in one line, its font shrunk as far as kMinFontScale so that
// it fits the rectangle's width; throws TextDoesNotFit when even that is too
// wide, so a long translation fails the build instead of being cut.
void DrawText(QPainter& p, const QRectF& r, const QString& text, const QFont& font, const QColor& color,
              int flags = Qt::AlignCenter);
inline constexpr double kMinFontScale = 0.8;

class TextDoesNotFit : public std::runtime_error {
  public:
    using std::runtime_error::runtime_error;
};

}  // namespace lkv::skinpaint
