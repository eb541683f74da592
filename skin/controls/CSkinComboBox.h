// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// The skinned drop-down list: the closed box from three pictures, the open
// list framed by four pictures, items in the skin's four colours.

#include <QColor>
#include <QComboBox>
#include <QListView>

#include <array>
#include <span>

#include "skin/common/SkinPicture.h"

namespace lkv {

class CSkinComboBox;

// The combo box's drop-down list: fills, frames and lays out its items.
class CSkinListBox : public QListView {
    Q_OBJECT

  public:
    explicit CSkinListBox(CSkinComboBox* combo);

  protected:
    void paintEvent(QPaintEvent* e) override;

  private:
    CSkinComboBox* combo_;
};

class CSkinComboBox : public QComboBox {
    Q_OBJECT

  public:
    enum Slot { kComboLeft, kComboCenter, kComboRight, kListTop, kListLeft, kListRight, kListBottom, kSlotCount };

    explicit CSkinComboBox(QWidget* parent = nullptr);

    void SetImages(std::span<const SkinPicture> images);
    const SkinPicture& image(Slot slot) const { return images_[slot]; }

    QColor highlightBackground, highlightText, normalBackground, normalText;

    // x at which item texts start in the open list (left picture width + 5).
    int TextX() const;
    CSkinListBox* dropDown() const { return list_; }

    void showPopup() override;

  protected:
    void paintEvent(QPaintEvent* e) override;
    void focusInEvent(QFocusEvent* e) override;
    void focusOutEvent(QFocusEvent* e) override;

  private:
    std::array<SkinPicture, kSlotCount> images_;
    CSkinListBox* list_;
};

}  // namespace lkv
