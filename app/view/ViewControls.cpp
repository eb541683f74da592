// SPDX-License-Identifier: GPL-3.0-or-later
#include "app/view/ViewControls.h"

#include <array>

#include "skin/controls/CSliderCtrlEx.h"
#include "skin/controls/CStaticEx.h"
#include "skin/controls/SkinStyle.h"

namespace lkv::view {
namespace {

using K = ControlKind;
// Flag sets that many rows have in common, so that a change here reaches each row naming the set.
// A row may add to its set by OR, as the home page button does with SKS_HAND_CURSOR; the title
// bar, the control bar, the adjustment group and the text rows spell out their own flags.
constexpr std::uint32_t kButton = SKS_SHAPED | SKS_TRACK_HOVER;
constexpr std::uint32_t kSlider = SKS_BUFFERED | SKS_PARENT_BKGND;
constexpr std::uint32_t kBorder = SKS_TILE_VERT | SKS_FRAME;
// Indices into kRows, counted from 0, not control ids. The title bar is row 0, its seven buttons
// are rows 1 to 7, the four border pieces rows 8 to 11, and the control bar row 12. Twelve buttons
// follow as rows 13 to 24, which puts the adjustment group at 25. A row put in or taken out above
// one of these shifts it, and the number must follow.
constexpr int kTitleRow = 0, kControlBarRow = 12, kGroupRow = 25;

// Each style ends with the text its control starts with. This one sets neither kTextCenter nor
// kTextRight, unlike the two below, and its text carries four leading spaces. The two unit labels
// name no style in their rows and keep the default of ControlRow.
constexpr TextStyle kSpeedFont{"Arial Bold", 190, 141, 236, 255, kTextVCenter | kTextSingleLine, "    ---"};
constexpr TextStyle kTimeFont{"Arial", 90, 141, 236, 255, kTextRight | kTextVCenter | kTextSingleLine, "0:00 / 0:00"};
constexpr TextStyle kRateFont{"Arial Bold", 80, 141, 236, 255, kTextCenter | kTextVCenter | kTextSingleLine, "X 1.0"};

// The order of the rows matters: the third value of a row is the index of another row, or -1 for
// none, and each index used points to an earlier row. The volume, rate and brightness sliders name
// row 25, while the position slider names row 12. The fields are positional, so a row that gives a
// text style must also write out the values before it, even where they are plain defaults. The
// skin numbers need not ascend: Pause has 0x10000057 yet stands between 0x10000052 and 0x10000053,
// and only its place in the table counts as its row.
constexpr std::array kRows{
    ControlRow{kTitleBar, K::Static, -1, 0x10000010, 0, SKS_BUFFERED | SKS_THREE_PART | SKS_FRAME, 7},
    ControlRow{Button(cmd::kClose), K::Button, kTitleRow, 0x10000011, 193, kButton},
    ControlRow{Button(cmd::kMaximize), K::Button, kTitleRow, 0x10000012, 272, kButton},
    ControlRow{Button(cmd::kMinimize), K::Button, kTitleRow, 0x10000013, 192, kButton},
    ControlRow{Button(cmd::kCameraSettings), K::Button, kTitleRow, 0x10000014, 243, kButton},
    ControlRow{Button(cmd::kInformation), K::Button, kTitleRow, 0x10000015, 242, kButton},
    ControlRow{Button(cmd::kCardDialog), K::Button, kTitleRow, 0x10000016, 241, kButton},
    ControlRow{Button(cmd::kHomePage), K::Button, kTitleRow, 0x10000017, 244, kButton | SKS_HAND_CURSOR},
    ControlRow{kLeftBorder, K::Static, -1, 0x10000020, 0, kBorder, 1},
    ControlRow{kRightBorderUpper, K::Static, -1, 0x10000030, 0, kBorder, 0x100000},
    ControlRow{kRightBorderLower, K::Static, -1, 0x10000031, 0, kBorder, 0x100000},
    ControlRow{kRightStrip, K::Static, -1, 0x10000040, 0, kBorder, 2},
    ControlRow{kControlBar, K::Static, -1, 0x10000050, 0, SKS_BUFFERED | SKS_THREE_PART | SKS_FRAME, 11, false},
    ControlRow{Button(cmd::kPrevious), K::Button, kControlBarRow, 0x10000051, 181, kButton},
    ControlRow{Button(cmd::kPlay), K::Button, kControlBarRow, 0x10000052, 183, kButton},
    ControlRow{Button(cmd::kPause), K::Button, kControlBarRow, 0x10000057, 182, kButton, 0, true, true},
    ControlRow{Button(cmd::kStop), K::Button, kControlBarRow, 0x10000053, 184, kButton},
    ControlRow{Button(cmd::kStepFrame), K::Button, kControlBarRow, 0x10000054, 185, kButton},
    ControlRow{Button(cmd::kNext), K::Button, kControlBarRow, 0x10000055, 186, kButton},
    ControlRow{Button(cmd::kCaptureMenu), K::Button, kControlBarRow, 0x10000056, 187, kButton},
    ControlRow{Button(cmd::kToggleMapPanel), K::Button, kControlBarRow, 0x10000058, 188, kButton},
    ControlRow{Button(cmd::kToggleSensorPanel), K::Button, kControlBarRow, 0x1000005a, 190, kButton},
    ControlRow{Button(cmd::kAccidentReport), K::Button, kControlBarRow, 0x10000069, 239, kButton},
    ControlRow{Button(cmd::kToggleLargeMap), K::Button, kControlBarRow, 0x1000006a, 271, kButton},
    ControlRow{Button(cmd::kShowPlaylist), K::Button, kControlBarRow, 0x1000005b, 197, kButton},
    ControlRow{kControlBar, K::Static, kControlBarRow, 0x1000005c, 0, SKS_BUFFERED, 0, false},
    ControlRow{Button(cmd::kResetVolume), K::Button, kControlBarRow, 0x10000064, 265, kButton},
    ControlRow{Button(cmd::kResetRate), K::Button, kControlBarRow, 0x10000065, 266, kButton},
    ControlRow{Button(cmd::kResetBrightness), K::Button, kControlBarRow, 0x10000068, 270, kButton},
    ControlRow{kVolumeSlider, K::Slider, kGroupRow, 0x1000005d, 0, kSlider, 0, false},
    ControlRow{kRateSlider, K::Slider, kGroupRow, 0x1000005e, 0, kSlider, 0, false},
    ControlRow{kBrightnessSlider, K::Slider, kGroupRow, 0x10000066, 0, kSlider, 0, false},
    ControlRow{kPositionSlider, K::Slider, kControlBarRow, 0x1000005f, 0, kSlider, 0, false},
    ControlRow{kSpeedText, K::Static, kControlBarRow, 0x10000060, 0, SKS_TEXT, 0, true, false, kSpeedFont},
    ControlRow{kUnitLabel, K::Static, kControlBarRow, 0x10000061, 0, SKS_TEXT},
    ControlRow{kSecondUnitLabel, K::Static, kControlBarRow, 0x10000062, 0, SKS_TEXT, 0, true, true},
    ControlRow{kRateText, K::Static, kControlBarRow, 0x10000063, 0, SKS_TEXT, 0, true, false, kRateFont},
    ControlRow{kTimeText, K::Static, kControlBarRow, 0x1000006b, 0, SKS_TEXT | SKS_BUFFERED | SKS_PARENT_BKGND, 0,
               false, false, kTimeFont},
};

// Stops the build when a row is added or moved without its index being adjusted. Rows 12 and 25
// both have the id kControlBar, so an id could not tell them apart and their skin numbers are
// compared instead. The last term keeps the index in the header, which other code uses to find the
// group, equal to the one used in this table.
static_assert(kRows[kTitleRow].id == kTitleBar && kRows[kControlBarRow].skin == 0x10000050 &&
              kRows[kGroupRow].skin == 0x1000005c && kGroupRow == kAdjustmentGroupRow);

}  // namespace

// The span refers to a constant with static storage, so it stays valid for the whole run and the
// caller frees nothing. Rows come in table order, so kAdjustmentGroupRow can be used as an index
// into it.
std::span<const ControlRow> MainViewRows() { return kRows; }

// qobject_cast gives null both for a null pointer and for a widget of another class, so either one
// leaves the function without effect.
void StartSlider(QWidget* slider, SliderStart start) {
    if (auto* s = qobject_cast<CSliderCtrlEx*>(slider)) {
        // The range comes first, so that the position is set against the new end and not the one
        // the slider had before: kVolumeStart sets the end to 128 and then the position to 64.
        s->SetRangeMax(start.rangeMax);
        s->SetPos(start.position);
    }
}

// Turns the layout's own names into the ids used in kRows. For a button that is its command
// number, so Control::BigMap gives the number of kToggleLargeMap. The switch has no default, which
// lets a compiler warn when a new Control has no case here.
int ControlIdOf(Control control) {
    switch (control) {
        case Control::Close: return Button(cmd::kClose);
        case Control::Maximise: return Button(cmd::kMaximize);
        case Control::Minimise: return Button(cmd::kMinimize);
        case Control::CameraSettings: return Button(cmd::kCameraSettings);
        case Control::Information: return Button(cmd::kInformation);
        case Control::CardFormatting: return Button(cmd::kCardDialog);
        case Control::HomePage: return Button(cmd::kHomePage);
        case Control::Previous: return Button(cmd::kPrevious);
        case Control::Play: return Button(cmd::kPlay);
        case Control::Pause: return Button(cmd::kPause);
        case Control::Stop: return Button(cmd::kStop);
        case Control::Step: return Button(cmd::kStepFrame);
        case Control::Next: return Button(cmd::kNext);
        case Control::Capture: return Button(cmd::kCaptureMenu);
        case Control::MapPanel: return Button(cmd::kToggleMapPanel);
        case Control::SensorPanel: return Button(cmd::kToggleSensorPanel);
        case Control::Report: return Button(cmd::kAccidentReport);
        case Control::BigMap: return Button(cmd::kToggleLargeMap);
        // This id belongs to two rows, the bar itself and the group, so a search by id alone
        // cannot settle which one is meant. A caller that wants the group has to go by
        // kAdjustmentGroupRow.
        case Control::AdjustmentGroup: return kControlBar;
        case Control::VolumeReset: return Button(cmd::kResetVolume);
        case Control::RateReset: return Button(cmd::kResetRate);
        case Control::BrightnessReset: return Button(cmd::kResetBrightness);
        case Control::SpeedValue: return kSpeedText;
        case Control::UnitLabel: return kUnitLabel;
        case Control::SecondUnitLabel: return kSecondUnitLabel;
        case Control::RateText: return kRateText;
        case Control::PlaylistButton: return Button(cmd::kShowPlaylist);
        case Control::PositionSlider: return kPositionSlider;
        case Control::TimeText: return kTimeText;
    }
    // Reached only with a value that has no case above.
    return 0;
}

}  // namespace lkv::view
