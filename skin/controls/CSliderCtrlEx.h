// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// Horizontal picture slider: a thumb of four states over a fill picture that
// reaches the thumb's centre. Reports movement as WM_HSCROLL.

#include <array>
#include <cstdint>
#include <vector>

#include "skin/controls/CBaseWnd.h"
#include "skin/common/SkinPicture.h"

namespace lkv {

struct Insets {
    int left = 0, top = 0, right = 0, bottom = 0;
};

// Slider arithmetic, free of any window.
struct SliderGeometry {
    Rect client;
    int thumbWidth = 0;  // of the normal thumb picture
    int thumbHeight = 0;
    Insets thumbInsets;
    Insets trackInsets;
    int rangeMin = 0;
    int rangeMax = 100;

    int Half() const;
    int TravelStart() const;
    int TravelLength() const;
    // An empty range or no travel keeps the thumb at the travel's start.
    Rect ThumbRect(int position) const;
    // Not clamped; an empty range or no travel gives rangeMin.
    int PositionFromX(int x) const;
};

// A tick drawn on the track at a slider position, such as an event or a
// clip's start or end.
struct SliderMark {
    int position = 0;
    std::uint32_t rgb = 0xFF4040;
};

class CSliderCtrlEx : public CBaseWnd {
    Q_OBJECT

  public:
    explicit CSliderCtrlEx(QWidget* parent = nullptr);

    // thumb_normal, thumb_hover, thumb_press, thumb_disable, blank.
    void SetImages(const SkinPicture& thumbNormal, const SkinPicture& thumbHover, const SkinPicture& thumbPress,
                   const SkinPicture& thumbDisable, const SkinPicture& blank);
    void SetRangeMax(int n);
    void SetPos(int p);
    int GetPos() const { return position_; }
    int rangeMin() const { return rangeMin_; }
    int rangeMax() const { return rangeMax_; }
    bool thumbHover() const { return thumbHover_; }
    // The slider shows faint while it still works (a muted volume keeps its
    // position).
    void SetDimmed(bool dimmed);
    bool dimmed() const { return dimmed_; }

    Insets thumbInsets;
    Insets trackInsets;

    SliderGeometry Geometry() const;

    void SetMarks(std::vector<SliderMark> marks);
    const std::vector<SliderMark>& marks() const { return marks_; }

  protected:
    void Draw(QPainter& dc) override;
    void OnLeave() override;
    void mousePressEvent(QMouseEvent* e) override;
    void mouseMoveEvent(QMouseEvent* e) override;
    void mouseReleaseEvent(QMouseEvent* e) override;

  private:
    int Clamp(int p) const;
    void Notify(unsigned code);
    void DrawMarks(QPainter& dc, const SliderGeometry& g) const;

    std::array<SkinPicture, 5> pictures_;
    int rangeMin_ = 0;
    int rangeMax_ = 100;
    int position_ = 0;
    bool thumbHover_ = false;
    bool dimmed_ = false;
    std::vector<SliderMark> marks_;
};

}  // namespace lkv
