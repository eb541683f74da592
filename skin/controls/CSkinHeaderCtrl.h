// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// The list's column header drawn from three pictures. Its clicks go to the
// main view: right press = filter menu (10005), left press = sort (10006).

#include <QHeaderView>

#include "skin/common/SkinPicture.h"

namespace lkv {

inline const QColor kHeaderText(195, 195, 195);
inline constexpr int kMinimumColumnWidth = 30;

class CSkinHeaderCtrl : public QHeaderView {
    Q_OBJECT

  public:
    explicit CSkinHeaderCtrl(QWidget* parent = nullptr);

    void SetImages(const SkinPicture& start, const SkinPicture& span, const SkinPicture& end);
    // Lets the user drag the column dividers; a press on a divider then
    // resizes and does not sort.
    void SetColumnsResizable(bool resizable);
    bool OnDivider(QPoint viewportPoint) const;

  protected:
    void paintEvent(QPaintEvent* e) override;
    void mousePressEvent(QMouseEvent* e) override;
    void mouseDoubleClickEvent(QMouseEvent* e) override;

  private:
    SkinPicture start_, span_, end_;
};

}  // namespace lkv
