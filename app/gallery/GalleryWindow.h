// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// Developer window that shows every skinned control, in each of its states,
// drawn from a skin source.

#include <QImage>
#include <QWidget>

#include "skin/controls/SkinSource.h"

namespace lkv {
class CSkinComboBox;
}

namespace lkv::gallery {

class GalleryWindow : public QWidget {
  public:
    explicit GalleryWindow(const SkinSource& skin, QWidget* parent = nullptr);

    // Opens the combo box's list so that the picture shows it.
    void OpenComboList();
    // The window as shown, with the open combo list drawn in.
    QImage Screenshot();

  private:
    void BuildButtons(QWidget* host, int y);
    void BuildSliders(QWidget* host, int y);
    void BuildStatics(QWidget* host, int y);
    void BuildList(QWidget* host, int x, int y);
    void BuildCombos(QWidget* host, int x, int y);
    void BuildGraph(QWidget* host, int x, int y);

    const SkinSource& skin_;
    CSkinComboBox* openCombo_ = nullptr;
};

}  // namespace lkv::gallery
