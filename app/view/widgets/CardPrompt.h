// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// The offer to open a camera card mounted while the program runs: a slim bar
// at the top of the picture that takes no focus and goes away by itself
// after a while; each card is offered once per run.

#include <QTimer>
#include <QWidget>

#include <filesystem>
#include <functional>
#include <set>
#include <string>

class QLabel;
class QPushButton;

namespace lkv {

// Which mounts to offer: a card with the camera's folders, once.
class CardOffers {
  public:
    explicit CardOffers(std::function<bool(const std::filesystem::path&)> isCameraCard)
        : isCameraCard_(std::move(isCameraCard)) {}
    // True the first time a camera card of this identity is mounted.
    bool ShouldOffer(const std::string& identity, const std::filesystem::path& mountPoint);

  private:
    std::function<bool(const std::filesystem::path&)> isCameraCard_;
    std::set<std::string> offered_;
};

class CardPrompt : public QWidget {
    Q_OBJECT
  public:
    static constexpr int kShownMs = 30000;

    // texts: "A camera card was inserted:", "Open", "Not now".
    CardPrompt(QWidget* picture, const QStringList& texts, std::function<void(const std::filesystem::path&)> open);

    // Shows the offer for the card at mountPoint (a later card replaces an
    // earlier offer still shown).
    void Offer(const std::filesystem::path& mountPoint);
    const std::filesystem::path& offered() const { return card_; }
    QPushButton* openButton() const { return open_; }
    QPushButton* notNowButton() const { return notNow_; }

  protected:
    bool eventFilter(QObject* watched, QEvent* e) override;

  private:
    void Place();

    std::function<void(const std::filesystem::path&)> onOpen_;
    std::filesystem::path card_;
    QString lead_;
    QLabel* text_ = nullptr;
    QPushButton* open_ = nullptr;
    QPushButton* notNow_ = nullptr;
    QTimer expiry_;
};

}  // namespace lkv
