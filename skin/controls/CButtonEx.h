// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// Picture button: normal, hover, pressed and disabled pictures, an optional
// shape mask and an optional toggle. A click posts WM_COMMAND to the
// notification target.

#include <array>

#include "skin/controls/CBaseWnd.h"
#include "skin/common/SkinPicture.h"

namespace lkv {

class CButtonEx : public CBaseWnd {
    Q_OBJECT

  public:
    enum State { kNormal = 1, kHover = 2, kPressed = 3, kDisabled = 4 };

    explicit CButtonEx(QWidget* parent = nullptr);

    // hover, press, disable and mask may be null; an empty source rectangle
    // means the whole normal picture.
    void SetImages(const SkinPicture& normal, const SkinPicture& hover, const SkinPicture& press,
                   const SkinPicture& disable, const SkinPicture& mask, const Rect& source = {});
    void SetChecked(bool value);
    bool checked() const { return checked_; }
    // The picture the next paint shows.
    State CurrentState() const;
    const Rect& sourceRect() const { return sourceRect_; }

    void Redraw() override;

  protected:
    void Draw(QPainter& dc) override;
    void mouseReleaseEvent(QMouseEvent* e) override;
    void mouseMoveEvent(QMouseEvent* e) override;

  private:
    void ApplyImages();
    void ApplyShape();

    enum Slot { kNormalPic, kHoverPic, kPressPic, kDisablePic, kMaskPic };
    std::array<SkinPicture, 5> given_;
    std::array<SkinPicture, 5> pictures_;
    Rect sourceRect_;
    bool checked_ = false;
};

}  // namespace lkv
