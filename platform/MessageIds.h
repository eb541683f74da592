// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// The program's private window messages and the main view's command
// identifiers. Every sender and receiver uses these; there are no copies.

#include <cstdint>

namespace lkv::msg {

using MessageId = std::uint32_t;

inline constexpr MessageId WM_SKIN_PAINTBKGND = 2026;
inline constexpr MessageId WM_VIEW_OPEN_FOLDER = 10002;
inline constexpr MessageId WM_VIEW_FILTER_MENU = 10005;
inline constexpr MessageId WM_VIEW_SORT_LIST = 10006;
inline constexpr MessageId WM_VIEW_RESET_RENDERERS = 10007;
inline constexpr MessageId WM_VIEW_READ_ERROR = 10009;
inline constexpr MessageId WM_VIEW_GRAPH_SEEK = 10010;
inline constexpr MessageId WM_VIEW_TOGGLE_PLAY = 10011;
inline constexpr MessageId WM_VIEW_DROP_BEGIN = 10014;
inline constexpr MessageId WM_VIEW_DROP_ITEM = 10015;
inline constexpr MessageId WM_VIEW_DROP_END = 10016;
inline constexpr MessageId WM_FORMAT_PROGRESS = 10017;
inline constexpr MessageId WM_VIEW_MAXIMIZE = 10019;
inline constexpr MessageId WM_VIEW_PLAYER_KEY = 10020;  // wParam: PlayerKey (platform/messages/PlayerKeys.h)

// Texts passed by address (10002, 10015) are NUL-terminated UTF-8 paths that
// live only during the call.

// Standard messages that carry a private meaning here.
inline constexpr MessageId WM_CLOSE = 0x0010;
inline constexpr MessageId WM_GETMINMAXINFO = 0x0024;
inline constexpr MessageId WM_MOUSEMOVE = 0x0200;
inline constexpr MessageId WM_LBUTTONDOWN = 0x0201;
inline constexpr MessageId WM_LBUTTONUP = 0x0202;
inline constexpr MessageId WM_COMMAND = 0x0111;
inline constexpr MessageId WM_HSCROLL = 0x0114;
inline constexpr std::uint32_t MK_LBUTTON = 1;
inline constexpr std::uint32_t SB_LINEUP = 0;
inline constexpr std::uint32_t SB_LINEDOWN = 1;
inline constexpr std::uint32_t SB_PAGEUP = 2;
inline constexpr std::uint32_t SB_PAGEDOWN = 3;
inline constexpr std::uint32_t SB_THUMBTRACK = 5;
inline constexpr std::uint32_t SB_ENDSCROLL = 8;

}  // namespace lkv::msg

namespace lkv::cmd {

using CommandId = std::uint32_t;

inline constexpr CommandId kClose = 20000;
inline constexpr CommandId kMaximize = 20001;
inline constexpr CommandId kMinimize = 20002;
inline constexpr CommandId kToggleSensorPanel = 20005;
inline constexpr CommandId kShowPlaylist = 20006;
inline constexpr CommandId kPrevious = 20007;
inline constexpr CommandId kPlay = 20008;
inline constexpr CommandId kPause = 20009;
inline constexpr CommandId kStop = 20010;
inline constexpr CommandId kNext = 20011;
inline constexpr CommandId kStepFrame = 20012;
inline constexpr CommandId kCaptureMenu = 20013;
inline constexpr CommandId kToggleMapPanel = 20015;
inline constexpr CommandId kHomePage = 20021;
inline constexpr CommandId kCardDialog = 20022;
inline constexpr CommandId kInformation = 20023;
inline constexpr CommandId kCameraSettings = 20024;
inline constexpr CommandId kAccidentReport = 20025;
inline constexpr CommandId kResetVolume = 20026;
inline constexpr CommandId kResetRate = 20027;
inline constexpr CommandId kResetBrightness = 20028;
inline constexpr CommandId kToggleLargeMap = 20030;
inline constexpr CommandId kFilterNormal = 32771;
inline constexpr CommandId kFilterEvent = 32772;
inline constexpr CommandId kFilterAll = 32775;
inline constexpr CommandId kOpenFolder = 32777;
inline constexpr CommandId kOpenFiles = 32778;
inline constexpr CommandId kCaptureFrame = 32779;
inline constexpr CommandId kPrintFrame = 32780;
inline constexpr CommandId kExportGpx = 32781;  // the playlist's add menu
inline constexpr CommandId kExportKml = 32800;  // the same menu
inline constexpr CommandId kExportCsv = 32801;
// The add menu's recent folders, newest first; handled by the panel itself.
inline constexpr CommandId kOpenRecentFirst = 32790;
inline constexpr int kRecentFolderCount = 8;

// The main view accepts this whole range; unlisted identifiers do nothing.
inline constexpr CommandId kMainViewFirst = 19999;
inline constexpr CommandId kMainViewLast = 20040;

}  // namespace lkv::cmd

namespace lkv::timer {

// Per-window timer ids (WindowTimers). Ids are unique within one window only.
using TimerId = int;

// The skinned scroll bars.
inline constexpr TimerId kBarRepeat = 1;          // one line every 50 ms
inline constexpr TimerId kBarDelay = 2;           // 250 ms before the repetition
inline constexpr TimerId kBarDeferredScroll = 3;  // thumb drag, 0 ms

}  // namespace lkv::timer
