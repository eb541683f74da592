// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// Skinned horizontal scroll bar below the list: arrows, span and thumb. A
// thumb drag scrolls the list at once.

#include "skin/common/SkinPicture.h"
#include "skin/controls/SkinScrollbar.h"

namespace lkv {

class CSkinHorizontalScrollbar : public SkinScrollbar {
    Q_OBJECT

  public:
    explicit CSkinHorizontalScrollbar(QWidget* parent = nullptr);

    void SetImages(const SkinPicture& left, const SkinPicture& right, const SkinPicture& thumb,
                   const SkinPicture& span);
    int thumbLeft() const { return thumbPos(); }
    int leftArrowHeight() const { return left_.height(); }
    BarGeometry Geometry() const override;

  protected:
    void paintEvent(QPaintEvent* e) override;
    int ListPos() const override;
    int ListLimit() const override;
    void ListScroll(unsigned code) override;
    void ScrollForDrag(int position) override;
    QRect StartArrow() const override { return {0, 0, left_.width(), left_.height()}; }
    QRect EndArrow() const override { return {width() - right_.width(), 0, right_.width(), right_.height()}; }
    QSize ThumbSize() const override { return {thumb_.width(), thumb_.height()}; }

  private:
    SkinPicture left_, right_, thumb_, span_;
};

}  // namespace lkv
