// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// The title bar and control bar controls that move when the main window
// changes size, with the rule each one follows. One table drives both the
// reading of their skin rectangles and the layout.

#include <array>
#include <cstddef>
#include <cstdint>

namespace lkv::view {

using SkinId = std::uint32_t;

namespace skin {
inline constexpr SkinId kMainWindow = 0x10000001;
inline constexpr SkinId kVideoArea = 0x10000002;
inline constexpr SkinId kBackdropArea = 0x10000003;
inline constexpr SkinId kTitleBar = 0x10000010;
inline constexpr SkinId kLeftBorder = 0x10000020;
inline constexpr SkinId kRightBorderUpper = 0x10000030;
inline constexpr SkinId kRightBorderLower = 0x10000031;
inline constexpr SkinId kRightEdgeStrip = 0x10000040;
inline constexpr SkinId kControlBar = 0x10000050;
inline constexpr SkinId kSensorPanel = 0x10000100;
inline constexpr SkinId kMapPanel = 0x10000110;
inline constexpr SkinId kControlPanel = 0x10000120;
inline constexpr SkinId kPlaylistPanel = 0x10000140;
}  // namespace skin

enum class Control : std::uint8_t {
    Close,
    Maximise,
    Minimise,
    CameraSettings,
    Information,
    CardFormatting,
    HomePage,
    Previous,
    Play,
    Pause,
    Stop,
    Step,
    Next,
    Capture,
    MapPanel,
    SensorPanel,
    Report,
    BigMap,
    AdjustmentGroup,
    VolumeReset,
    RateReset,
    BrightnessReset,
    SpeedValue,
    UnitLabel,
    SecondUnitLabel,
    RateText,
    PlaylistButton,
    PositionSlider,
    TimeText,
};
inline constexpr std::size_t kControlCount = static_cast<std::size_t>(Control::TimeText) + 1;

enum class Bar : std::uint8_t { Title, Control };

enum class Shift : std::uint8_t {
    None,          // keeps its skin position
    WithRightEnd,  // moves by (width - minimum width): stays at the right end
    CentredGroup,  // moves by half of that: the playback group stays centred
    CentredAlone,  // centred on the window width by itself
    StretchRight,  // left edge fixed, right edge follows the window's
};

struct ControlRule {
    Control control;
    SkinId skinId;  // rectangle relative to the bar's skin rectangle
    Bar bar;
    Shift shift;
};

inline constexpr std::array<ControlRule, kControlCount> kControlRules = {{
    {Control::Close, 0x10000011, Bar::Title, Shift::WithRightEnd},
    {Control::Maximise, 0x10000012, Bar::Title, Shift::WithRightEnd},
    {Control::Minimise, 0x10000013, Bar::Title, Shift::WithRightEnd},
    {Control::CameraSettings, 0x10000014, Bar::Title, Shift::WithRightEnd},
    {Control::Information, 0x10000015, Bar::Title, Shift::WithRightEnd},
    {Control::CardFormatting, 0x10000016, Bar::Title, Shift::WithRightEnd},
    {Control::HomePage, 0x10000017, Bar::Title, Shift::None},
    {Control::Previous, 0x10000051, Bar::Control, Shift::CentredGroup},
    {Control::Play, 0x10000052, Bar::Control, Shift::CentredGroup},
    // Pause shares the play button's place; only one of the two is shown.
    {Control::Pause, 0x10000052, Bar::Control, Shift::CentredGroup},
    {Control::Stop, 0x10000053, Bar::Control, Shift::CentredGroup},
    {Control::Step, 0x10000054, Bar::Control, Shift::CentredGroup},
    {Control::Next, 0x10000055, Bar::Control, Shift::CentredGroup},
    {Control::Capture, 0x10000056, Bar::Control, Shift::CentredGroup},
    {Control::MapPanel, 0x10000058, Bar::Control, Shift::CentredGroup},
    {Control::SensorPanel, 0x1000005a, Bar::Control, Shift::CentredGroup},
    {Control::Report, 0x10000069, Bar::Control, Shift::CentredGroup},
    {Control::BigMap, 0x1000006a, Bar::Control, Shift::CentredGroup},
    {Control::AdjustmentGroup, 0x1000005c, Bar::Control, Shift::CentredGroup},
    {Control::VolumeReset, 0x10000064, Bar::Control, Shift::CentredGroup},
    {Control::RateReset, 0x10000065, Bar::Control, Shift::CentredGroup},
    {Control::BrightnessReset, 0x10000068, Bar::Control, Shift::CentredGroup},
    {Control::SpeedValue, 0x10000060, Bar::Control, Shift::CentredGroup},
    {Control::UnitLabel, 0x10000061, Bar::Control, Shift::CentredGroup},
    {Control::SecondUnitLabel, 0x10000062, Bar::Control, Shift::CentredGroup},
    {Control::RateText, 0x10000063, Bar::Control, Shift::CentredGroup},
    {Control::PlaylistButton, 0x1000005b, Bar::Control, Shift::CentredAlone},
    {Control::PositionSlider, 0x1000005f, Bar::Control, Shift::StretchRight},
    // The time read-out ends the slider's row, at the window's right end.
    {Control::TimeText, 0x1000006b, Bar::Control, Shift::WithRightEnd},
}};

constexpr std::size_t IndexOf(Control c) { return static_cast<std::size_t>(c); }

// The layout indexes the table by Control.
constexpr bool RulesInControlOrder() {
    for (std::size_t i = 0; i < kControlRules.size(); ++i)
        if (IndexOf(kControlRules[i].control) != i) return false;
    return true;
}
static_assert(RulesInControlOrder());

constexpr SkinId BarSkinId(Bar bar) { return bar == Bar::Title ? skin::kTitleBar : skin::kControlBar; }

}  // namespace lkv::view
