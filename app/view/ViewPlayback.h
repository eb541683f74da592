// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// Everything that plays the playlist, owned by the main view once its panels
// exist: the catalogue, the playlist controller over the playlist panel, the
// playback controller over the engine, and the adapters between them.

#include <QObject>

#include <filesystem>
#include <memory>
#include <vector>

#include "app/view/playback/NowPlaying.h"
#include "app/view/playback/PlaybackCatalogue.h"
#include "app/view/playback/PlaybackController.h"
#include "app/view/playback/PlaybackEngine.h"
#include "app/view/playlist/PlaylistController.h"
#include "app/view/ViewPlaybackPorts.h"
#include "media/DataDirStruct.h"
#include "panels/playlist/PlaylistDialogs.h"
#include "platform/messages/WindowMessage.h"
#include "skin/adapter/ModuleStringSource.h"

namespace lkv {

// What playback borrows from the main view beside the widgets it drives;
// all of it outlives ViewPlayback.
struct PlaybackHost {
    QWidget* view = nullptr;  // parent of the playlist's dialogs; the scan's turns are posted to it
    PlaylistListView* rows = nullptr;  // the playlist panel's list
    LanguageId language = kLangEnglish;
    std::function<void(const QString&)> showMessage;  // an OK box
};

class ViewPlayback final : public PlaylistAccess, public PlaylistPlayback, public UserMessages {
  public:
    ViewPlayback(PlaybackHost host, PlaybackWidgets widgets);
    ~ViewPlayback() override;

    DataDirStruct& catalogue() { return catalogue_; }
    PlaylistController& playlist() { return *playlist_; }
    PlaybackController& playback() { return *playback_; }
    const NowPlaying& now() const { return now_; }
    QtPlaylistDialogs& dialogs() { return dialogs_; }
    // WM_HSCROLL from one of the view's sliders (or the control panel's
    // twin, which reports as the view's); others are not playback's.
    void OnSlider(const void* sender, WParam wParam);
    // The engine's player of the open recording; null when none.
    VideoState* CurrentPlayer() const { return engine_.Find(playback_->state().player); }

    // PlaylistAccess (asked by the playback controller)
    int RowCount() const override { return playlist_->RowCount(); }
    std::optional<std::string> RowName(int row) const override;
    int SelectionMark() const override { return playlist_->SelectionMark(); }
    int SelectedCount() const override { return playlist_->SelectedCount(); }
    void MarkPlayingRow(int row) override { playlist_->MarkRow(row); }
    void RepaintRows() override { playlist_->RepaintList(); }

    // PlaylistPlayback (asked by the playlist controller)
    void StopCommand() override { playback_->Stop(); }
    bool PlayRow(int row) override { return playback_->PlayRow(row); }
    bool FullScreen() const override;

    // UserMessages (the catalogue's boxes)
    void ShowMessage(const std::string& text) override;

  private:
    PlaybackHost host_;
    NowPlaying now_;
    ModuleStringSource strings_;
    DataDirStruct catalogue_;
    PlayerEngineControl engine_;
    CatalogueRecordings recordings_;
    ViewPlaybackPorts ports_;
    QtPlaylistDialogs dialogs_;
    std::unique_ptr<PlaylistController> playlist_;
    std::unique_ptr<PlaybackController> playback_;
};

}  // namespace lkv
