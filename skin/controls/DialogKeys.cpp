// SPDX-License-Identifier: GPL-3.0-or-later
#include "skin/controls/DialogKeys.h"

#include <QKeyEvent>
#include <QWidget>

namespace lkv {

DialogKeys::DialogKeys(QWidget* dialog, std::function<void()> confirm, std::function<void()> cancel)
    : QObject(dialog), confirm_(std::move(confirm)), cancel_(std::move(cancel)) {
    Watch(dialog);
    for (QWidget* child : dialog->findChildren<QWidget*>()) Watch(child);
}

void DialogKeys::Watch(QWidget* widget) { widget->installEventFilter(this); }

bool DialogKeys::eventFilter(QObject* watched, QEvent* e) {
    if (e->type() != QEvent::KeyPress && e->type() != QEvent::KeyRelease) return QObject::eventFilter(watched, e);
    const auto* key = static_cast<QKeyEvent*>(e);
    const bool enter = key->key() == Qt::Key_Return || key->key() == Qt::Key_Enter;
    const bool escape = key->key() == Qt::Key_Escape;
    if (!enter && !escape) return QObject::eventFilter(watched, e);
    // Acting on the press; a held key's repeats and its release do nothing
    // more, so one press never saves twice.
    if (e->type() == QEvent::KeyPress && !key->isAutoRepeat()) {
        const std::function<void()>& action = enter ? confirm_ : cancel_;
        if (action) action();
    }
    return true;
}

}  // namespace lkv
