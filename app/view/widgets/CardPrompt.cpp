// SPDX-License-Identifier: GPL-3.0-or-later
#include "app/view/widgets/CardPrompt.h"

#include <QEvent>
#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>

#include "platform/messages/DebugChannel.h"

namespace lkv {
namespace {

// Two parts work together here: CardOffers decides whether a mount deserves an offer, and
// CardPrompt shows that offer as a child bar of the picture. Offer fills in the card, places the
// bar, shows it and starts the expiry timer. The bar goes away through either button or the timer,
// and the Open button then hands the stored path to the callback. Resizes reach the bar through an
// event filter on its parent.
constexpr int kHeight = 40, kMargin = 8, kWidest = 560;

const char* const kStyle =
    "QWidget#cardPrompt { background: rgba(20, 26, 32, 235); border: 1px solid #2fb5e8; border-radius: 6px; }"
    "QLabel { color: #e6eef4; }"
    "QPushButton { color: white; background: #23303a; border: 1px solid #3b4a56; border-radius: 4px;"
    "  padding: 3px 10px; }"
    "QPushButton:hover { background: #2fb5e8; }";

}  // namespace

// An identity is recorded only after the check accepts its mount, so a card turned down now is
// checked again at its next mount. Without a check function nothing is offered.
bool CardOffers::ShouldOffer(const std::string& identity, const std::filesystem::path& mountPoint) {
    if (offered_.contains(identity)) return false;
    if (!isCameraCard_ || !isCameraCard_(mountPoint)) return false;
    offered_.insert(identity);
    return true;
}

CardPrompt::CardPrompt(QWidget* picture, const QStringList& texts,
                       std::function<void(const std::filesystem::path&)> open)
    : QWidget(picture), onOpen_(std::move(open)), lead_(texts.value(0)) {
    setObjectName(QStringLiteral("cardPrompt"));
    setAttribute(Qt::WA_StyledBackground);
    setStyleSheet(QString::fromLatin1(kStyle));
    setFocusPolicy(Qt::NoFocus);
    text_ = new QLabel(this);
    open_ = new QPushButton(texts.value(1), this);
    notNow_ = new QPushButton(texts.value(2), this);
    for (QPushButton* b : {open_, notNow_}) b->setFocusPolicy(Qt::NoFocus);
    auto* row = new QHBoxLayout(this);
    row->setContentsMargins(10, 4, 6, 4);
    row->addWidget(text_, 1);
    row->addWidget(open_);
    row->addWidget(notNow_);
    connect(open_, &QPushButton::clicked, this, [this] {
        hide();
        DebugLine("card prompt: open " + card_.string());
        if (onOpen_) onOpen_(card_);
    });
    connect(notNow_, &QPushButton::clicked, this, &QWidget::hide);
    // Hiding by a button leaves this timer running, and its later timeout just hides a hidden bar.
    // A new Offer restarts it, so an older offer's remaining time can't cut the new one short.
    expiry_.setSingleShot(true);
    connect(&expiry_, &QTimer::timeout, this, &QWidget::hide);
    picture->installEventFilter(this);
    hide();
}

void CardPrompt::Offer(const std::filesystem::path& mountPoint) {
    card_ = mountPoint;
    // A path ending in a separator has an empty filename, so the whole path is shown: /media/CARD
    // gives CARD, /media/CARD/ stays as it is.
    const QString name = QString::fromStdString(mountPoint.filename().empty() ? mountPoint.string()
                                                                               : mountPoint.filename().string());
    text_->setText(lead_ + QLatin1Char(' ') + name);
    text_->setToolTip(QString::fromStdString(mountPoint.string()));
    // The event filter ignores resizes while the bar is hidden, so its geometry may be stale and
    // must be set before showing.
    Place();
    show();
    raise();
    expiry_.start(kShownMs);
    const QPoint button = open_->mapToGlobal(open_->rect().center());
    DebugLine("card prompt: offers " + mountPoint.string() + " open at " + std::to_string(button.x()) + "," +
              std::to_string(button.y()));
}

void CardPrompt::Place() {
    const QWidget* picture = parentWidget();
    // A picture 1000 wide gives a bar of 560 at x 220; one 400 wide gives 384 at x 8.
    const int width = std::min(kWidest, picture->width() - 2 * kMargin);
    setGeometry((picture->width() - width) / 2, kMargin + 15, width, kHeight);
}

bool CardPrompt::eventFilter(QObject* watched, QEvent* e) {
    if (watched == parent() && e->type() == QEvent::Resize && isVisible()) Place();
    return QWidget::eventFilter(watched, e);
}

}  // namespace lkv
