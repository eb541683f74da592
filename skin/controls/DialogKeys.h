// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// Enter confirms and Escape cancels a skinned dialog, whichever of its
// controls has the keyboard: the drawn controls swallow both keys for
// themselves, so the dialog watches them first.

#include <QObject>

#include <functional>

class QWidget;

namespace lkv {

class DialogKeys : public QObject {
  public:
    // Watches the dialog and every child it has now; a child made later is
    // added with Watch. Lives as the dialog's child.
    DialogKeys(QWidget* dialog, std::function<void()> confirm, std::function<void()> cancel);
    void Watch(QWidget* widget);

  protected:
    bool eventFilter(QObject* watched, QEvent* e) override;

  private:
    std::function<void()> confirm_;
    std::function<void()> cancel_;
};

}  // namespace lkv
