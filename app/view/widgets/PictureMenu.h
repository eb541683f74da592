// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// The picture's context menu: what the main view offers on a right click on
// the video. The items come from one list the view makes at each click, so
// adding an item is adding one line there.

#include <QObject>
#include <QPoint>
#include <QString>

#include <functional>
#include <vector>

class QAction;
class QMenu;

namespace lkv {

struct PictureMenuItem {
    QString text;
    std::function<void()> act;
    bool enabled = true;
};

class PictureMenu : public QObject {
    Q_OBJECT
  public:
    PictureMenu(QWidget* picture, std::function<std::vector<PictureMenuItem>()> items);

    // Shows the menu at a screen point and runs the chosen item.
    void Show(const QPoint& at);
    // How the menu is run; tests pick an item instead.
    std::function<QAction*(QMenu&, const QPoint&)> exec;

  protected:
    bool eventFilter(QObject* watched, QEvent* e) override;

  private:
    std::function<std::vector<PictureMenuItem>()> items_;
};

}  // namespace lkv
