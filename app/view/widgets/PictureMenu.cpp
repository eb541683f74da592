// SPDX-License-Identifier: GPL-3.0-or-later
#include "app/view/widgets/PictureMenu.h"

#include <QContextMenuEvent>
#include <QMenu>
#include <QWidget>

namespace lkv {

// A right click on the picture arrives through the event filter, which passes its screen position
// to Show and consumes the event. Show asks the callback for a fresh list, builds one action per
// item and runs the item whose action exec returns. An empty list opens no menu.
PictureMenu::PictureMenu(QWidget* picture, std::function<std::vector<PictureMenuItem>()> items)
    : QObject(picture), items_(std::move(items)) {
    exec = [](QMenu& menu, const QPoint& at) { return menu.exec(at); };
    picture->installEventFilter(this);
}

void PictureMenu::Show(const QPoint& at) {
    const std::vector<PictureMenuItem> items = items_ ? items_() : std::vector<PictureMenuItem>{};
    if (items.empty()) return;
    QMenu menu(qobject_cast<QWidget*>(parent()));
    std::vector<QAction*> actions;
    for (const PictureMenuItem& item : items) {
        QAction* action = menu.addAction(item.text);
        action->setEnabled(item.enabled);
        actions.push_back(action);
    }
    const QAction* chosen = exec(menu, at);
    // Actions and items share indexes. The enabled test matters because a replaced exec may return
    // a disabled action.
    for (std::size_t i = 0; i < actions.size(); ++i)
        if (chosen && chosen == actions[i] && items[i].enabled && items[i].act) items[i].act();
}

bool PictureMenu::eventFilter(QObject* watched, QEvent* e) {
    if (watched == parent() && e->type() == QEvent::ContextMenu) {
        Show(static_cast<QContextMenuEvent*>(e)->globalPos());
        return true;
    }
    return QObject::eventFilter(watched, e);
}

}  // namespace lkv
