// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// Picture panel: one picture, three parts side by side, or one picture tiled
// down; optionally a line of text; optionally a window frame whose body
// moves its target and whose edges forward the drag to the owner.

#include <QColor>
#include <QPoint>
#include <QRect>

#include <array>

#include "skin/controls/CBaseWnd.h"
#include "skin/controls/FrameHitTest.h"
#include "skin/common/SkinPicture.h"

namespace lkv {

// A frame target that adjusts where a drag moves it (the docked panels snap).
class FrameMoveFilter {
  public:
    virtual ~FrameMoveFilter() = default;
    virtual QPoint AdjustFrameMove(const QRect& proposed) = 0;
};

// Text drawing flags of the static (the system's DT_* values). Word break
// without single line wraps the text at word (or, in Japanese, character)
// boundaries; text that does not fit even so is cut with an ellipsis.
inline constexpr unsigned kTextCenter = 0x1, kTextRight = 0x2, kTextVCenter = 0x4, kTextBottom = 0x8,
                          kTextWordBreak = 0x10, kTextSingleLine = 0x20;

// Default text colour: hue 217, luminance 105, saturation 200 on 0-240 scales.
QColor DefaultStaticTextColor();
QColor ColorFromHls(int hue, int luminance, int saturation);

class CStaticEx : public CBaseWnd {
    Q_OBJECT

  public:
    explicit CStaticEx(QWidget* parent = nullptr);

    void SetImages(const SkinPicture& first, const SkinPicture& middle = {}, const SkinPicture& end = {});

    QString fontFace = QStringLiteral("Arial");
    int fontSize = 100;  // tenths of a point
    QColor textColor;
    unsigned textFormat = kTextCenter | kTextVCenter | kTextSingleLine;

    void SetText(const QString& text);
    const QString& text() const { return text_; }

    // Frame setup: the creator sets SKS_FRAME too when the mask is non-zero.
    void SetFrame(unsigned mask, QWidget* target);
    unsigned frameMask() const { return frameMask_; }
    QWidget* frameTarget() const { return frameTarget_.data(); }

  protected:
    void Draw(QPainter& dc) override;
    void mousePressEvent(QMouseEvent* e) override;
    void mouseMoveEvent(QMouseEvent* e) override;
    void mouseReleaseEvent(QMouseEvent* e) override;

  private:
    void UpdateCursor(int hit);

    std::array<SkinPicture, 3> pictures_;
    QString text_;
    unsigned frameMask_ = 0;
    QPointer<QWidget> frameTarget_;
    QPoint pressPoint_;
    int pressHit_ = kHitNowhere;
    QRect targetAtPress_;
};

}  // namespace lkv
