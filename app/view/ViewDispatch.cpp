/*
 * Sends the main view's messages and commands to member functions of MainViewActions, each found
 * by its number in a constant table. A message handler receives the whole message and its result
 * goes back to the caller; a command handler gets no arguments, and the caller learns only whether
 * the command was taken. The target comes in with each call and nothing is kept between calls, so
 * the order of calls does not matter here.
 */
#include "app/view/ViewDispatch.h"

#include <algorithm>
#include <array>

namespace lkv {
namespace {

using A = MainViewActions;

// The search stops at the first match, so a number listed twice would reach only its first
// handler. Apart from that the order of the rows is free.
constexpr std::array kMessageRoutes{
    MessageRoute{msg::WM_VIEW_OPEN_FOLDER, &A::OpenFolderMessage},
    MessageRoute{msg::WM_VIEW_FILTER_MENU, &A::FilterMenuMessage},
    MessageRoute{msg::WM_VIEW_SORT_LIST, &A::SortListMessage},
    MessageRoute{msg::WM_VIEW_RESET_RENDERERS, &A::ResetRenderersMessage},
    MessageRoute{msg::WM_VIEW_READ_ERROR, &A::ReadErrorMessage},
    MessageRoute{msg::WM_VIEW_GRAPH_SEEK, &A::GraphSeekMessage},
    MessageRoute{msg::WM_VIEW_TOGGLE_PLAY, &A::TogglePlayMessage},
    MessageRoute{msg::WM_VIEW_DROP_BEGIN, &A::DropBeginMessage},
    MessageRoute{msg::WM_VIEW_DROP_ITEM, &A::DropItemMessage},
    MessageRoute{msg::WM_VIEW_DROP_END, &A::DropEndMessage},
    MessageRoute{msg::WM_VIEW_MAXIMIZE, &A::MaximizeMessage},
    MessageRoute{msg::WM_HSCROLL, &A::SliderMessage},
    MessageRoute{msg::WM_VIEW_PLAYER_KEY, &A::PlayerKeyMessage},
    MessageRoute{msg::WM_MOUSEMOVE, &A::EdgeDragMessage},
    MessageRoute{msg::WM_LBUTTONUP, &A::EdgeReleaseMessage},
};

// These handlers take no arguments: an operation that needs to know more than which command was
// sent has to get it from the view itself.
constexpr std::array kCommandRoutes{
    CommandRoute{cmd::kClose, &A::CloseProgram},
    CommandRoute{cmd::kMaximize, &A::ToggleMaximized},
    CommandRoute{cmd::kMinimize, &A::Minimize},
    CommandRoute{cmd::kToggleSensorPanel, &A::ToggleSensorPanel},
    CommandRoute{cmd::kShowPlaylist, &A::ShowPlaylist},
    CommandRoute{cmd::kPrevious, &A::Previous},
    CommandRoute{cmd::kPlay, &A::Play},
    CommandRoute{cmd::kPause, &A::Pause},
    CommandRoute{cmd::kStop, &A::Stop},
    CommandRoute{cmd::kNext, &A::Next},
    CommandRoute{cmd::kStepFrame, &A::StepFrame},
    CommandRoute{cmd::kCaptureMenu, &A::CaptureMenu},
    CommandRoute{cmd::kToggleMapPanel, &A::ToggleMapPanel},
    CommandRoute{cmd::kHomePage, &A::HomePage},
    CommandRoute{cmd::kCardDialog, &A::CardDialog},
    CommandRoute{cmd::kInformation, &A::Information},
    CommandRoute{cmd::kCameraSettings, &A::CameraSettings},
    CommandRoute{cmd::kAccidentReport, &A::AccidentReport},
    CommandRoute{cmd::kResetVolume, &A::ResetVolume},
    CommandRoute{cmd::kResetRate, &A::ResetRate},
    CommandRoute{cmd::kResetBrightness, &A::ResetBrightness},
    CommandRoute{cmd::kToggleLargeMap, &A::ToggleLargeMap},
    CommandRoute{cmd::kFilterNormal, &A::FilterNormal},
    CommandRoute{cmd::kFilterEvent, &A::FilterEvent},
    CommandRoute{cmd::kFilterAll, &A::FilterAll},
    CommandRoute{cmd::kOpenFolder, &A::OpenFolder},
    CommandRoute{cmd::kOpenFiles, &A::OpenFiles},
    CommandRoute{cmd::kCaptureFrame, &A::CaptureFrame},
    CommandRoute{cmd::kPrintFrame, &A::PrintFrame},
    CommandRoute{cmd::kExportGpx, &A::ExportGpx},
    CommandRoute{cmd::kExportKml, &A::ExportKml},
    CommandRoute{cmd::kExportCsv, &A::ExportCsv},
};

// The title and control bar buttons use this range; ids in it that no button
// has are accepted and ignored.
constexpr cmd::CommandId kAcceptedFirst = 19999, kAcceptedLast = 20040;

}  // namespace

// The same tables the two dispatch functions search, in static storage, so the spans stay valid.
std::span<const MessageRoute> MainViewMessageRoutes() { return kMessageRoutes; }
std::span<const CommandRoute> MainViewCommandRoutes() { return kCommandRoutes; }

// An empty result means that no route exists, which differs from a handler that ran and returned
// 0. A caller must test for a value before it reads the result.
std::optional<LResult> DispatchViewMessage(MainViewActions& view, const WindowMessage& message) {
    const auto route = std::ranges::find(kMessageRoutes, message.number, &MessageRoute::number);
    if (route == kMessageRoutes.end()) return std::nullopt;
    // The outer parentheses are needed, because a call binds tighter than the .* operator.
    return (view.*(route->handler))(message);
}

// Routes are searched before the accepted range, so a listed command runs even when its number
// lies outside that range.
bool DispatchViewCommand(MainViewActions& view, cmd::CommandId id) {
    const auto route = std::ranges::find(kCommandRoutes, id, &CommandRoute::id);
    if (route != kCommandRoutes.end()) {
        (view.*(route->handler))();
        return true;
    }
    // Both ends are included: without a route, 20040 still gives true and 20041 gives false.
    return id >= kAcceptedFirst && id <= kAcceptedLast;
}

}  // namespace lkv
