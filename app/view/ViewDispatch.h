// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// The main view's two route tables: its private messages and its command
// identifiers, each to the one operation that handles it. Numbers nobody
// listed do nothing. A command onto an existing operation is one line here
// and its identifier in platform/MessageIds.h.
//
// The tables are written over a set of targets so that tests can route into
// recorders; the view routes into itself, its playback, its tools and its
// player keys (CChildView.cpp). Targets has the members
//   view     the view's own window and panel operations
//   playing  playback() and playlist(), the two controllers, and OnSlider()
//   tools    the tool commands (ViewTools.h)
//   keys     the player keys (PlayerKeyCommands.h)

#include <algorithm>
#include <array>
#include <filesystem>
#include <optional>
#include <span>

#include "media/DataDirStruct.h"
#include "platform/MessageIds.h"
#include "platform/messages/WindowMessage.h"

namespace lkv {

template <class Targets>
struct MessageRoute {
    msg::MessageId number;
    LResult (*handle)(Targets&, const WindowMessage&);
};

template <class Targets>
struct CommandRoute {
    cmd::CommandId id;
    void (*run)(Targets&);
};

template <class T>
constexpr auto MainViewMessageRoutes() {
    using R = MessageRoute<T>;
    using M = const WindowMessage&;
    return std::array{
        R{msg::WM_VIEW_OPEN_FOLDER,
          [](T& t, M m) -> LResult {
              const char* path = reinterpret_cast<const char*>(m.lParam);
              t.playing.playlist().OpenFolderPath(path ? std::filesystem::path(path) : std::filesystem::path());
              return 0;
          }},
        R{msg::WM_VIEW_FILTER_MENU,
          [](T& t, M m) -> LResult {
              t.playing.playlist().FilterMenu({SignedLoWord(WParam(m.lParam)), SignedHiWord(WParam(m.lParam))});
              return 0;
          }},
        R{msg::WM_VIEW_SORT_LIST,
          [](T& t, M m) -> LResult {
              t.playing.playlist().Sort(SignedLoWord(WParam(m.lParam)), SignedHiWord(WParam(m.lParam)));
              return 0;
          }},
        R{msg::WM_VIEW_RESET_RENDERERS,
          [](T& t, M) -> LResult {
              t.playing.playback().OnResetRenderers();
              return 0;
          }},
        R{msg::WM_VIEW_READ_ERROR,
          [](T& t, M m) -> LResult {
              t.playing.playback().OnReadError(m.wParam, m.lParam);
              return 0;
          }},
        R{msg::WM_VIEW_GRAPH_SEEK,
          [](T& t, M m) -> LResult {
              t.playing.playback().OnGraphSeek(int(m.lParam));
              return 0;
          }},
        R{msg::WM_VIEW_TOGGLE_PLAY,
          [](T& t, M) -> LResult {
              t.playing.playback().TogglePlay();
              return 0;
          }},
        R{msg::WM_VIEW_DROP_BEGIN,
          [](T& t, M) -> LResult {
              t.view.TakeFocus();
              t.playing.playlist().DropBegin();
              return 0;
          }},
        R{msg::WM_VIEW_DROP_ITEM,
          [](T& t, M m) -> LResult {
              if (const char* path = reinterpret_cast<const char*>(m.lParam))
                  t.playing.playlist().DropItem(path, m.wParam == 1);
              return 0;
          }},
        R{msg::WM_VIEW_DROP_END,
          [](T& t, M) -> LResult {
              t.playing.playlist().DropEnd();
              return 0;
          }},
        R{msg::WM_VIEW_MAXIMIZE,
          [](T& t, M) -> LResult {
              t.view.ToggleMaximized();
              return 0;
          }},
        // The control panel's sliders report as the view's own (lParam).
        R{msg::WM_HSCROLL,
          [](T& t, M m) -> LResult {
              t.playing.OnSlider(reinterpret_cast<const void*>(m.lParam), m.wParam);
              return 0;
          }},
        R{msg::WM_VIEW_PLAYER_KEY,
          [](T& t, M m) -> LResult {
              t.keys.OnKeyMessage(m.wParam);
              return 0;
          }},
        // A frame-style static forwards the mouse while one of its edges is dragged.
        R{msg::WM_MOUSEMOVE, [](T& t, M m) -> LResult { return t.view.EdgeDragMessage(m); }},
        R{msg::WM_LBUTTONUP, [](T& t, M m) -> LResult { return t.view.EdgeReleaseMessage(m); }},
    };
}

template <class T>
constexpr auto MainViewCommandRoutes() {
    using R = CommandRoute<T>;
    return std::array{
        R{cmd::kClose, [](T& t) { t.view.CloseProgram(); }},
        R{cmd::kMaximize, [](T& t) { t.view.ToggleMaximized(); }},
        R{cmd::kMinimize, [](T& t) { t.view.Minimize(); }},
        R{cmd::kToggleSensorPanel, [](T& t) { t.view.ToggleSensorPanel(); }},
        R{cmd::kShowPlaylist, [](T& t) { t.view.ShowPlaylist(); }},
        R{cmd::kToggleMapPanel, [](T& t) { t.view.ToggleMapPanel(); }},
        R{cmd::kToggleLargeMap, [](T& t) { t.view.ToggleLargeMap(); }},
        R{cmd::kAccidentReport, [](T& t) { t.view.AccidentReport(); }},

        R{cmd::kPrevious, [](T& t) { t.playing.playback().Previous(); }},
        R{cmd::kPlay, [](T& t) { t.playing.playback().Play(); }},
        R{cmd::kPause, [](T& t) { t.playing.playback().Pause(); }},
        R{cmd::kStop, [](T& t) { t.playing.playback().Stop(); }},
        R{cmd::kNext, [](T& t) { t.playing.playback().Next(); }},
        R{cmd::kStepFrame, [](T& t) { t.playing.playback().Step(); }},
        R{cmd::kResetVolume, [](T& t) { t.playing.playback().ResetVolume(); }},
        R{cmd::kResetRate, [](T& t) { t.playing.playback().ResetRate(); }},
        R{cmd::kResetBrightness, [](T& t) { t.playing.playback().ResetBrightness(); }},

        R{cmd::kFilterNormal, [](T& t) { t.playing.playlist().SetFilter(KindNormal); }},
        R{cmd::kFilterEvent, [](T& t) { t.playing.playlist().SetFilter(KindEvent); }},
        R{cmd::kFilterAll, [](T& t) { t.playing.playlist().SetFilter(kKindMaskAll); }},
        R{cmd::kOpenFolder, [](T& t) { t.playing.playlist().OpenFolderCommand(); }},
        R{cmd::kOpenFiles, [](T& t) { t.playing.playlist().OpenFilesCommand(); }},

        R{cmd::kCaptureMenu, [](T& t) { t.tools.CaptureMenu(); }},
        R{cmd::kCaptureFrame, [](T& t) { t.tools.CaptureFrame(); }},
        R{cmd::kPrintFrame, [](T& t) { t.tools.PrintFrame(); }},
        R{cmd::kHomePage, [](T& t) { t.tools.HomePage(); }},
        R{cmd::kCardDialog, [](T& t) { t.tools.CardDialog(); }},
        R{cmd::kInformation, [](T& t) { t.tools.Information(); }},
        R{cmd::kCameraSettings, [](T& t) { t.tools.CameraSettings(); }},
        R{cmd::kExportGpx, [](T& t) { t.tools.ExportGpx(); }},
        R{cmd::kExportKml, [](T& t) { t.tools.ExportKml(); }},
        R{cmd::kExportCsv, [](T& t) { t.tools.ExportCsv(); }},
    };
}

// The handler's result; empty when the number is not one of the view's.
template <class T>
std::optional<LResult> DispatchViewMessage(T& targets, const WindowMessage& message) {
    static constexpr auto kRoutes = MainViewMessageRoutes<T>();
    const auto route = std::ranges::find(kRoutes, message.number, &MessageRoute<T>::number);
    if (route == kRoutes.end()) return std::nullopt;
    return route->handle(targets, message);
}

// True when the command is one of the view's (including the accepted range
// that does nothing); false when another window should have it.
template <class T>
bool DispatchViewCommand(T& targets, cmd::CommandId id) {
    static constexpr auto kRoutes = MainViewCommandRoutes<T>();
    const auto route = std::ranges::find(kRoutes, id, &CommandRoute<T>::id);
    if (route != kRoutes.end()) {
        route->run(targets);
        return true;
    }
    return id >= cmd::kMainViewFirst && id <= cmd::kMainViewLast;
}

}  // namespace lkv
