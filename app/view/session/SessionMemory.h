// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// What the player remembers from one run to the next, in the settings file:
// the volume and mute, the brightness, the main window's place and size and
// whether it was maximised, which docked panels were shown, the folder last
// opened and the last cards or folders opened. The playback rate is not
// kept: every run starts at 1.0. A value that is missing, damaged or out of
// range reads as its start value.

#include <QRect>
#include <QSize>

#include <filesystem>
#include <optional>
#include <span>
#include <vector>

#include "platform/settings/SettingsStore.h"

namespace lkv {

struct SessionState {
    int volume = 64;
    bool muted = false;
    int brightness = 15;
    std::optional<QRect> window;  // the normal (not maximised) frame rectangle
    bool maximised = false;
    bool mapShown = true, sensorShown = true, playlistShown = true;
    std::filesystem::path lastFolder;
    std::vector<std::filesystem::path> recent;  // newest first

    bool operator==(const SessionState&) const = default;
};

inline constexpr std::size_t kRecentFolders = 8;

// folder first, an earlier mention of it dropped, at most kRecentFolders.
std::vector<std::filesystem::path> WithRecentFolder(std::vector<std::filesystem::path> recent,
                                                    const std::filesystem::path& folder);

// A remembered frame rectangle on the screens there are now: on the screen
// it overlaps most (else the first one, centred), no larger than that
// screen's work area and no smaller than minimum, and wholly inside it.
QRect ClampToScreens(const QRect& saved, std::span<const QRect> workAreas, QSize minimum);

class SessionMemory {
  public:
    explicit SessionMemory(const SettingsStore& store) : store_(store) {}

    SessionState Load() const;
    // Everything but the folders, which RememberFolder writes as they are opened.
    SettingsWriteResult Save(const SessionState& state) const;
    // The folder becomes the last folder and the newest recent one.
    SettingsWriteResult RememberFolder(const std::filesystem::path& folder) const;

  private:
    const SettingsStore& store_;
};

}  // namespace lkv
