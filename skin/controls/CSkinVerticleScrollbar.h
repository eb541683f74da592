// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// Skinned vertical scroll bar beside the list: caps, arrows, span and thumb
// pictures. A thumb drag scrolls the list from a zero-delay timer, whole
// rows at a time.

#include "skin/common/SkinPicture.h"
#include "skin/controls/SkinScrollbar.h"

namespace lkv {

class CSkinVerticleScrollbar : public SkinScrollbar {
    Q_OBJECT

  public:
    explicit CSkinVerticleScrollbar(QWidget* parent = nullptr);

    void SetImages(const SkinPicture& top, const SkinPicture& bottom, const SkinPicture& up, const SkinPicture& down,
                   const SkinPicture& span, const SkinPicture& thumb);
    int thumbTop() const { return thumbPos(); }
    int topCapWidth() const { return top_.width(); }
    BarGeometry Geometry() const override;

  protected:
    void paintEvent(QPaintEvent* e) override;
    int ListPos() const override;
    int ListLimit() const override;
    void ListScroll(unsigned code) override;
    void ScrollForDrag(int position) override;
    QRect StartArrow() const override { return {0, top_.height(), up_.width(), up_.height()}; }
    QRect EndArrow() const override {
        return {0, height() - bottom_.height() - down_.height(), down_.width(), down_.height()};
    }
    QSize ThumbSize() const override { return {thumb_.width(), thumb_.height()}; }
    void OnTimer(int id) override;

  private:
    SkinPicture top_, bottom_, up_, down_, span_, thumb_;
    int pendingScroll_ = 0;
};

}  // namespace lkv
