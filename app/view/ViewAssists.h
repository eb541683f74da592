// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// What the main view offers beyond its Parts' controls, fitted on once the
// view's controls and panels exist: the speedometer's needle, the wheel and
// the hover time over the sliders, the picture's menu, the prompt of an
// empty video area, the prompt of a camera card inserted while the program
// runs, and what is remembered from one run to the next.

#include <QObject>
#include <QRect>
#include <QTimer>

#include <filesystem>
#include <memory>
#include <optional>
#include <vector>

#include "app/view/session/SessionMemory.h"
#include "platform/MessageIds.h"
#include "platform/messages/PlayerKeys.h"

namespace lkv {

class CChildView;
class CardOffers;
class CardPrompt;
class EmptyAreaPrompt;
class MountWatch;
class PictureMenu;
class ScreenInfo;
class SettingsStore;

class ViewAssists : public QObject {
    Q_OBJECT
  public:
    // settings may be null: nothing is then remembered. screens may be null:
    // Qt's screens then.
    ViewAssists(CChildView& view, const SettingsStore* settings, const ScreenInfo* screens);
    ~ViewAssists() override;

    // The state to keep, as the window and playback stand now.
    SessionState Capture() const;
    void SaveSession() const;
    // The recent folders, newest first, with whether each still exists.
    std::vector<std::filesystem::path> RecentFolders() const;
    PictureMenu* pictureMenu() const { return pictureMenu_; }
    EmptyAreaPrompt* emptyAreaPrompt() const { return emptyPrompt_; }
    CardPrompt* cardPrompt() const { return cardPrompt_; }

  protected:
    bool eventFilter(QObject* watched, QEvent* e) override;

  private:
    void FitSliders();
    void FitPictureMenu();
    void FitEmptyAreaPrompt();
    void FitCardPrompt();
    void RestoreWindow();
    void RestorePanels();
    void OpenFolder(const std::filesystem::path& folder);
    void Command(cmd::CommandId id);
    void Key(PlayerKey key);

    CChildView& view_;
    const ScreenInfo* screens_;
    std::unique_ptr<SessionMemory> memory_;
    SessionState restored_;  // as read at the start; the folders kept up to date since
    mutable std::optional<SessionState> saved_;  // as last written
    // A run may end without a close (a signal, a lost session): what changed
    // is written a moment after.
    QTimer keep_;
    QRect normalFrame_;  // the frame's last rectangle while neither maximised nor full screen
    PictureMenu* pictureMenu_ = nullptr;
    EmptyAreaPrompt* emptyPrompt_ = nullptr;
    CardPrompt* cardPrompt_ = nullptr;
    std::unique_ptr<CardOffers> offers_;
    std::unique_ptr<MountWatch> mountWatch_;
};

}  // namespace lkv
