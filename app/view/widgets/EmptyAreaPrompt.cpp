// SPDX-License-Identifier: GPL-3.0-or-later
#include "app/view/widgets/EmptyAreaPrompt.h"

#include <QEvent>
#include <QHBoxLayout>
#include <QLabel>
#include <QMenu>
#include <QPushButton>
#include <QVBoxLayout>

namespace lkv {
namespace {

// A timer keeps asking the shouldShow callback whether the prompt belongs on screen, and Refresh
// turns the answer into visibility. The buttons forward to the callbacks in actions_, and the
// recent button builds its menu afresh from recentFolders at each click. Place centres the prompt
// on its parent, both when it appears and when the parent resizes. An unset callback is tolerated:
// its button does nothing, or the prompt stays hidden.
constexpr int kPollMs = 250;
constexpr QSize kSize{420, 132};

const char* const kStyle =
    "QWidget#emptyAreaPrompt { background: rgba(20, 26, 32, 230); border: 1px solid #2fb5e8; border-radius: 8px; }"
    "QLabel { color: #e6eef4; font-size: 15px; }"
    "QPushButton { color: white; background: #23303a; border: 1px solid #3b4a56; border-radius: 4px;"
    "  padding: 6px 12px; }"
    "QPushButton:hover { background: #2fb5e8; }"
    "QPushButton:disabled { color: #6b7780; }";

}  // namespace

EmptyAreaPrompt::EmptyAreaPrompt(QWidget* picture, EmptyAreaActions actions, const QStringList& texts)
    : QWidget(picture), actions_(std::move(actions)) {
    setObjectName(QStringLiteral("emptyAreaPrompt"));
    setAttribute(Qt::WA_StyledBackground);
    setStyleSheet(QString::fromLatin1(kStyle));
    // A card dropped on the prompt reaches the picture window below.
    setAcceptDrops(false);

    text_ = new QLabel(texts.value(0), this);
    text_->setAlignment(Qt::AlignCenter);
    openFolder_ = new QPushButton(texts.value(1), this);
    openFiles_ = new QPushButton(texts.value(2), this);
    recent_ = new QPushButton(texts.value(3), this);
    for (QPushButton* b : {openFolder_, openFiles_, recent_}) b->setFocusPolicy(Qt::NoFocus);
    connect(openFolder_, &QPushButton::clicked, this, [this] {
        if (actions_.openFolder) actions_.openFolder();
    });
    connect(openFiles_, &QPushButton::clicked, this, [this] {
        if (actions_.openFiles) actions_.openFiles();
    });
    connect(recent_, &QPushButton::clicked, this, &EmptyAreaPrompt::ShowRecentMenu);

    auto* buttons = new QHBoxLayout;
    buttons->addWidget(openFolder_);
    buttons->addWidget(openFiles_);
    buttons->addWidget(recent_);
    auto* column = new QVBoxLayout(this);
    column->addWidget(text_);
    column->addLayout(buttons);

    picture->installEventFilter(this);
    poll_.setInterval(kPollMs);
    connect(&poll_, &QTimer::timeout, this, &EmptyAreaPrompt::Refresh);
    poll_.start();
    Place();
    Refresh();
}

void EmptyAreaPrompt::Refresh() {
    const bool show = actions_.shouldShow && actions_.shouldShow();
    // This comes before the early return so that the button follows the recent list even while the
    // prompt stays shown.
    if (show) recent_->setEnabled(actions_.recentFolders && !actions_.recentFolders().empty());
    // isHidden tells whether this widget itself was hidden, whereas isVisible is also false while
    // an ancestor is hidden. With isVisible, each poll under a hidden window would place and raise
    // the prompt again.
    if (show == !isHidden()) return;
    if (show) {
        Place();
        raise();
    }
    setVisible(show);
}

void EmptyAreaPrompt::Place() {
    const QWidget* picture = parentWidget();
    // A 1000 by 600 picture puts the full 420 by 132 prompt at 290, 234. A picture 300 wide
    // narrows it to 300 at x 0.
    const QSize size = kSize.boundedTo(picture->size());
    move((picture->width() - size.width()) / 2, (picture->height() - size.height()) / 2);
    resize(size);
}

void EmptyAreaPrompt::ShowRecentMenu() {
    if (!actions_.recentFolders) return;
    QMenu menu(this);
    for (const std::filesystem::path& folder : actions_.recentFolders()) {
        QAction* action = menu.addAction(QString::fromStdString(folder.string()));
        // The folder is captured by value because the action fires inside exec, after the loop and
        // the list it walked are gone.
        connect(action, &QAction::triggered, this, [this, folder] {
            if (actions_.openRecent) actions_.openRecent(folder);
        });
    }
    // exec blocks until the menu closes, so the menu can live on the stack. It opens at the
    // button's lower left corner.
    menu.exec(recent_->mapToGlobal(QPoint(0, recent_->height())));
}

bool EmptyAreaPrompt::eventFilter(QObject* watched, QEvent* e) {
    if (watched == parent() && e->type() == QEvent::Resize) Place();
    return QWidget::eventFilter(watched, e);
}

}  // namespace lkv
