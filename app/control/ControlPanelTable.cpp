// SPDX-License-Identifier: GPL-3.0-or-later
#include "app/control/ControlPanelTable.h"

#include <array>

#include "skin/controls/CStaticEx.h"
#include "skin/controls/SkinStyle.h"

namespace lkv {
namespace {

using K = ControlKind;
// Holds the control panel's layout as data: one table of the controls to create and one that maps
// panel buttons to main view commands. PlaybackControlDialog builds its controls from the first
// and looks up each click in the second. The two are joined only by the kPanel ids, so a new
// button needs a row in both and an id between kPanelFirst and kPanelLast.
constexpr std::uint32_t kButton = SKS_SHAPED | SKS_TRACK_HOVER;
constexpr std::uint32_t kSlider = SKS_BUFFERED | SKS_PARENT_BKGND;
// This is an index into kRows, so kPanelBackground has to stay the first entry; its own row has -1
// here because it sits on no other.
constexpr int kBg = 0;  // row of the background every other control sits on

// These three styles carry the text shown until the first real value arrives; kPanelUnit and
// kPanelSecondUnit have no style of their own.
constexpr TextStyle kSpeedFont{"Arial Bold", 190, 141, 236, 255, kTextVCenter | kTextSingleLine, "    ---"};
constexpr TextStyle kTimeFont{"Arial", 90, 141, 236, 255, kTextRight | kTextVCenter | kTextSingleLine, "0:00 / 0:00"};
constexpr TextStyle kRateFont{"Arial Bold", 80, 141, 236, 255, kTextCenter | kTextVCenter | kTextSingleLine, "1x"};

// Order matters, as the controls are created from top to bottom and the background must exist
// before what sits on it.
constexpr std::array kRows{
    ControlRow{kPanelBackground, K::Static, -1, kControlPanelSkin, 0, SKS_BUFFERED, 0, false},
    ControlRow{kPanelPrevious, K::Button, kBg, 0x10000121, 181, kButton},
    ControlRow{kPanelPlay, K::Button, kBg, 0x10000122, 183, kButton},
    ControlRow{kPanelPause, K::Button, kBg, 0x10000123, 182, kButton},
    ControlRow{kPanelStop, K::Button, kBg, 0x10000124, 184, kButton},
    ControlRow{kPanelStep, K::Button, kBg, 0x10000125, 185, kButton},
    ControlRow{kPanelNext, K::Button, kBg, 0x10000126, 186, kButton},
    ControlRow{kPanelCapture, K::Button, kBg, 0x10000127, 187, kButton},
    ControlRow{kPanelReport, K::Button, kBg, 0x10000135, 239, kButton},
    ControlRow{kPanelResetVolume, K::Button, kBg, 0x10000130, 265, kButton},
    ControlRow{kPanelResetRate, K::Button, kBg, 0x10000131, 266, kButton},
    ControlRow{kPanelResetBrightness, K::Button, kBg, 0x10000134, 0, kButton},
    ControlRow{kPanelVolume, K::Slider, kBg, 0x10000129, 0, kSlider, 0, false},
    ControlRow{kPanelRate, K::Slider, kBg, 0x1000012a, 0, kSlider, 0, false},
    ControlRow{kPanelBrightness, K::Slider, kBg, 0x10000132, 0, kSlider, 0, false},
    ControlRow{kPanelPosition, K::Slider, kBg, 0x1000012b, 0, kSlider, 0, false},
    ControlRow{kPanelSpeedText, K::Static, kBg, 0x1000012c, 0, SKS_TEXT, 0, false, false, kSpeedFont},
    ControlRow{kPanelUnit, K::Static, kBg, 0x1000012d, 0, SKS_TEXT, 0, false},
    ControlRow{kPanelSecondUnit, K::Static, kBg, 0x1000012e, 0, SKS_TEXT, 0, false, true},
    ControlRow{kPanelRateText, K::Static, kBg, 0x1000012f, 0, SKS_TEXT, 0, false, false, kRateFont},
    ControlRow{kPanelTimeText, K::Static, kBg, 0x10000136, 0, SKS_TEXT | SKS_BUFFERED | SKS_PARENT_BKGND, 0, false,
               false, kTimeFont},
};

struct ButtonCommand {
    int button;
    cmd::CommandId command;
};
// Covers the eleven button rows of kRows. A button left out would still restart the hide timer
// when clicked, but send nothing.
constexpr ButtonCommand kButtonCommands[] = {
    {kPanelPrevious, cmd::kPrevious},       {kPanelPlay, cmd::kPlay},
    {kPanelPause, cmd::kPause},             {kPanelStop, cmd::kStop},
    {kPanelStep, cmd::kStepFrame},          {kPanelNext, cmd::kNext},
    {kPanelCapture, cmd::kCaptureMenu},     {kPanelResetVolume, cmd::kResetVolume},
    {kPanelResetRate, cmd::kResetRate},     {kPanelResetBrightness, cmd::kResetBrightness},
    {kPanelReport, cmd::kAccidentReport},
};

}  // namespace

// The span points at a constant with static storage, so callers may keep it.
std::span<const ControlRow> ControlPanelRows() { return kRows; }

// A plain search by id: 23004 (kPanelPlay) gives cmd::kPlay, while 23012 (kPanelVolume) is a
// slider, matches no entry and gives nullopt.
std::optional<cmd::CommandId> ViewCommandOf(int panelButton) {
    for (const ButtonCommand& b : kButtonCommands)
        if (b.button == panelButton) return b.command;
    return std::nullopt;
}

}  // namespace lkv
