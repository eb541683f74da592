// SPDX-License-Identifier: GPL-3.0-or-later
#include "app/view/ViewPlayback.h"

#include <QTimer>

#include "app/video/MovieWndDlg.h"
#include "player/Player.h"
#include "skin/store/UiText.h"

namespace lkv {

// Builds the playlist and playback controllers over one shared NowPlaying and hands each of them
// this object, which forwards their questions and commands to the other. The timer callbacks given
// to the ports go through playback_, still null at that point, so no timer may run before the
// constructor body has filled it.
ViewPlayback::ViewPlayback(PlaybackHost host, PlaybackWidgets widgets)
    : host_(std::move(host)),
      catalogue_(strings_, *this),
      recordings_(catalogue_),
      ports_(
          std::move(widgets), [this] { playback_->OnTick(); }, [this] { playback_->OnKeepAlive(); }),
      dialogs_(
          host_.view, [language = host_.language](ids::StringId id) { return LoadUiText(id, language); },
          [show = host_.showMessage](const QString& text) {
              if (show) show(text);
          }) {
    catalogue_.languageId = host_.language;
    // The poster queues each task for a later turn of the event loop. The view is the timer's
    // context object, so a task still waiting when the view is destroyed is dropped.
    playlist_ = std::make_unique<PlaylistController>(
        catalogue_, *host_.rows, dialogs_, *this, now_,
        [view = host_.view](std::function<void()> task) { QTimer::singleShot(0, view, std::move(task)); });
    playback_ =
        std::make_unique<PlaybackController>(PlaybackPorts{engine_, ports_, *this, recordings_, ports_, ports_}, now_);
}

// The player closes before the engine goes; the view shuts the engine down after.
ViewPlayback::~ViewPlayback() {
    // Stopping comes first because the controller asks for rows through this object, which
    // forwards to playlist_; playlist_ must therefore go last.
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

void ViewPlayback::ShowMessage(const std::string& text) {
    if (host_.showMessage) host_.showMessage(QString::fromStdString(text));
}

}  // namespace lkv
