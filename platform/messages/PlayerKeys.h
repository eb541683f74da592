// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// The player's keys beyond Space and Escape, the same in every window of the
// program: each window offers its key presses here, and those that are player
// keys go to the main view as message 10020 with the key in wParam.

#include <Qt>

#include <cstdint>
#include <optional>

namespace lkv {

enum class PlayerKey : std::uintptr_t {
    kSeekBack = 1,     // Left: 5 s back
    kSeekForward = 2,  // Right: 5 s on
    kFullScreen = 3,   // F: into full screen or back, as a double click on the picture
    kStepFrame = 4,    // '.': one picture on, then paused
    kVolumeUp = 5,     // Up
    kVolumeDown = 6,   // Down
    kMute = 7,         // M: sound off or back on
    kNextRecording = 8,      // Page Down
    kPreviousRecording = 9,  // Page Up
    kToStart = 10,     // Home: the first picture
    kToEnd = 11,       // End: the last second
    // The moments of a trip.
    kPreviousEvent = 20,  // Ctrl+Left: 2 s before the previous G-sensor event
    kNextEvent = 21,      // Ctrl+Right: 2 s before the next one
    kMarkIn = 22,         // I: a clip's start
    kMarkOut = 23,        // O: a clip's end
    kSaveClip = 24,       // C: save a clip
    // The picture's zoom, wherever the keyboard is.
    kZoomIn = 30,     // '+' (or '='): about the picture's centre
    kZoomOut = 31,    // '-'
    kZoomReset = 32,  // '0': the whole picture
};

// The player key of a key press; none for any other key and for a key held
// with Ctrl, Alt, Shift or Meta (Ctrl only with the arrows, for the events).
std::optional<PlayerKey> PlayerKeyOf(int key, Qt::KeyboardModifiers modifiers);
// Whether a held key acts again at the keyboard's repeat rate.
bool RepeatsWhenHeld(PlayerKey key);
// The keys a list moves its selection with; the playlist keeps them.
bool MovesInAList(PlayerKey key);

// Sends the press to the main view when it is a player key; true when it was
// one (the window then takes the key as handled, also a repeat that does not
// act). A list's window passes keepListKeys so that its own keys stay its own.
bool ForwardPlayerKey(int key, Qt::KeyboardModifiers modifiers, bool autoRepeat, bool keepListKeys = false);

}  // namespace lkv
