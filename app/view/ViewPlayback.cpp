#include "app/view/ViewPlayback.h"

#include <QTimer>

#include "app/video/MovieWndDlg.h"
#include "app/view/CChildView.h"
#include "panels/playlist/PlaylistDlg.h"
#include "player/Player.h"

namespace lkv {

ViewPlayback::ViewPlayback(CChildView& view, PlaybackWidgets widgets)
    : view_(view),
      catalogue_(strings_, *this),
      recordings_(catalogue_),
      ports_(
          std::move(widgets), [this] { playback_->OnTick(); }, [this] { playback_->OnKeepAlive(); }),
      dialogs_(&view, [&view](ids::StringId id) { return view.UiText(id); }) {
    catalogue_.languageId = view.language();
    playlist_ = std::make_unique<PlaylistController>(
        catalogue_, view.playlistPanel()->rows(), dialogs_, *this, now_,
        [&view](std::function<void()> task) { QTimer::singleShot(0, &view, std::move(task)); });
    playback_ =
        std::make_unique<PlaybackController>(PlaybackPorts{engine_, ports_, *this, recordings_, ports_, ports_}, now_);
}

// The player closes before the engine goes; the view shuts the engine down after.
ViewPlayback::~ViewPlayback() {
    playback_->Stop();
    playback_.reset();
    playlist_.reset();
}

std::optional<std::string> ViewPlayback::RowName(int row) const {
    std::string name = playlist_->RowName(row);
    if (name.empty()) return std::nullopt;
    return name;
}

void ViewPlayback::OnSlider(const void* sender, WParam wParam) {
    if (const auto slider = ports_.SliderOf(sender))
        playback_->OnSlider(*slider, ScrollCode(wParam), ScrollPosition(wParam));
}

bool ViewPlayback::FullScreen() const { return video::FullScreenSlot(FullScreenState().load()).has_value(); }

void ViewPlayback::ShowMessage(const std::string& text) { view_.ShowMessageText(QString::fromStdString(text)); }

}  // namespace lkv
