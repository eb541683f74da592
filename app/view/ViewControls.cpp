#include "app/view/ViewControls.h"

#include <array>

#include "skin/controls/CSliderCtrlEx.h"
#include "skin/controls/CStaticEx.h"
#include "skin/controls/SkinStyle.h"

namespace lkv::view {
namespace {

using K = ControlKind;
constexpr std::uint32_t kButton = SKS_SHAPED | SKS_TRACK_HOVER;
constexpr std::uint32_t kSlider = SKS_BUFFERED | SKS_PARENT_BKGND;
constexpr std::uint32_t kBorder = SKS_TILE_VERT | SKS_FRAME;
constexpr int kTitleRow = 0, kControlBarRow = 12, kGroupRow = 25;

constexpr TextStyle kSpeedFont{"Arial Bold", 190, 141, 236, 255, kTextVCenter | kTextSingleLine, "    ---"};
constexpr TextStyle kTimeFont{"Arial", 90, 141, 236, 255, kTextRight | kTextVCenter | kTextSingleLine, "0:00 / 0:00"};
constexpr TextStyle kRateFont{"Arial Bold", 80, 141, 236, 255, kTextCenter | kTextVCenter | kTextSingleLine, "X 1.0"};

constexpr std::array kRows{
    ControlRow{kTitleBar, K::Static, -1, 0x10000010, 0, SKS_BUFFERED | SKS_THREE_PART | SKS_FRAME, 7},
    ControlRow{20000, K::Button, kTitleRow, 0x10000011, 193, kButton},
    ControlRow{20001, K::Button, kTitleRow, 0x10000012, 272, kButton},
    ControlRow{20002, K::Button, kTitleRow, 0x10000013, 192, kButton},
    ControlRow{20024, K::Button, kTitleRow, 0x10000014, 243, kButton},
    ControlRow{20023, K::Button, kTitleRow, 0x10000015, 242, kButton},
    ControlRow{20022, K::Button, kTitleRow, 0x10000016, 241, kButton},
    ControlRow{20021, K::Button, kTitleRow, 0x10000017, 244, kButton | SKS_HAND_CURSOR},
    ControlRow{kLeftBorder, K::Static, -1, 0x10000020, 0, kBorder, 1},
    ControlRow{kRightBorderUpper, K::Static, -1, 0x10000030, 0, kBorder, 0x100000},
    ControlRow{kRightBorderLower, K::Static, -1, 0x10000031, 0, kBorder, 0x100000},
    ControlRow{kRightStrip, K::Static, -1, 0x10000040, 0, kBorder, 2},
    ControlRow{kControlBar, K::Static, -1, 0x10000050, 0, SKS_BUFFERED | SKS_THREE_PART | SKS_FRAME, 11, false},
    ControlRow{20007, K::Button, kControlBarRow, 0x10000051, 181, kButton},
    ControlRow{20008, K::Button, kControlBarRow, 0x10000052, 183, kButton},
    ControlRow{kPauseButton, K::Button, kControlBarRow, 0x10000057, 182, kButton, 0, true, true},
    ControlRow{20010, K::Button, kControlBarRow, 0x10000053, 184, kButton},
    ControlRow{20012, K::Button, kControlBarRow, 0x10000054, 185, kButton},
    ControlRow{20011, K::Button, kControlBarRow, 0x10000055, 186, kButton},
    ControlRow{20013, K::Button, kControlBarRow, 0x10000056, 187, kButton},
    ControlRow{20015, K::Button, kControlBarRow, 0x10000058, 188, kButton},
    ControlRow{20005, K::Button, kControlBarRow, 0x1000005a, 190, kButton},
    ControlRow{20025, K::Button, kControlBarRow, 0x10000069, 239, kButton},
    ControlRow{20030, K::Button, kControlBarRow, 0x1000006a, 271, kButton},
    ControlRow{kPlaylistButton, K::Button, kControlBarRow, 0x1000005b, 197, kButton},
    ControlRow{kControlBar, K::Static, kControlBarRow, 0x1000005c, 0, SKS_BUFFERED, 0, false},
    ControlRow{20026, K::Button, kControlBarRow, 0x10000064, 265, kButton},
    ControlRow{20027, K::Button, kControlBarRow, 0x10000065, 266, kButton},
    ControlRow{20028, K::Button, kControlBarRow, 0x10000068, 270, kButton},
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

static_assert(kRows[kTitleRow].id == kTitleBar && kRows[kControlBarRow].skin == 0x10000050 &&
              kRows[kGroupRow].skin == 0x1000005c && kGroupRow == kAdjustmentGroupRow);

}  // namespace

std::span<const ControlRow> MainViewRows() { return kRows; }

void StartSlider(QWidget* slider, SliderStart start) {
    if (auto* s = qobject_cast<CSliderCtrlEx*>(slider)) {
        s->SetRangeMax(start.rangeMax);
        s->SetPos(start.position);
    }
}

int ControlIdOf(Control control) {
    switch (control) {
        case Control::Close: return 20000;
        case Control::Maximise: return 20001;
        case Control::Minimise: return 20002;
        case Control::CameraSettings: return 20024;
        case Control::Information: return 20023;
        case Control::CardFormatting: return 20022;
        case Control::HomePage: return 20021;
        case Control::Previous: return 20007;
        case Control::Play: return 20008;
        case Control::Pause: return kPauseButton;
        case Control::Stop: return 20010;
        case Control::Step: return 20012;
        case Control::Next: return 20011;
        case Control::Capture: return 20013;
        case Control::MapPanel: return 20015;
        case Control::SensorPanel: return 20005;
        case Control::Report: return 20025;
        case Control::BigMap: return 20030;
        case Control::AdjustmentGroup: return kControlBar;
        case Control::VolumeReset: return 20026;
        case Control::RateReset: return 20027;
        case Control::BrightnessReset: return 20028;
        case Control::SpeedValue: return kSpeedText;
        case Control::UnitLabel: return kUnitLabel;
        case Control::SecondUnitLabel: return kSecondUnitLabel;
        case Control::RateText: return kRateText;
        case Control::PlaylistButton: return kPlaylistButton;
        case Control::PositionSlider: return kPositionSlider;
        case Control::TimeText: return kTimeText;
    }
    return 0;
}

}  // namespace lkv::view
