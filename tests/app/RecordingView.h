// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// Route targets that record which operation ran, for tests of what reaches
// the main view: the view's own operations, playback, the playlist, the
// tools and the player keys, all written to one list.

#include <cstdint>
#include <filesystem>
#include <string>
#include <vector>

#include "panels/playlist/PlaylistPorts.h"
#include "platform/messages/WindowMessage.h"

namespace lkv::test {

using Calls = std::vector<std::string>;

// Writes each call that reaches a part of the main view as one line of text into a single shared
// list, so a test can check both which operation ran and the order across parts. Each recorder
// holds a reference to that list, which RecordingTargets owns, and starts its lines with the
// part's name. LKV_RECORD generates the operations without arguments: CloseProgram on the view
// adds "view.CloseProgram". Those written out by hand can add their arguments to the text.
#define LKV_RECORD(name) \
    void name() { calls.push_back(prefix + #name); }

struct RecordingOwnView {
    Calls& calls;
    std::string prefix = "view.";
    LKV_RECORD(CloseProgram)
    LKV_RECORD(ToggleMaximized)
    LKV_RECORD(Minimize)
    LKV_RECORD(ToggleSensorPanel)
    LKV_RECORD(ShowPlaylist)
    LKV_RECORD(ToggleMapPanel)
    LKV_RECORD(ToggleLargeMap)
    LKV_RECORD(AccidentReport)
    LKV_RECORD(TakeFocus)
    LResult EdgeDragMessage(const WindowMessage&) {
        // Both edge handlers return the same fixed result, so a test can see that it comes back
        // through the route; the recorded name tells which handler ran.
        calls.push_back(prefix + "EdgeDragMessage");
        return 7;
    }
    LResult EdgeReleaseMessage(const WindowMessage&) {
        calls.push_back(prefix + "EdgeReleaseMessage");
        return 7;
    }
};

struct RecordingPlayback {
    Calls& calls;
    std::string prefix = "playback.";
    LKV_RECORD(Previous)
    LKV_RECORD(Play)
    LKV_RECORD(Pause)
    LKV_RECORD(Stop)
    LKV_RECORD(Next)
    LKV_RECORD(Step)
    LKV_RECORD(TogglePlay)
    LKV_RECORD(ResetVolume)
    LKV_RECORD(ResetRate)
    LKV_RECORD(ResetBrightness)
    LKV_RECORD(OnResetRenderers)
    void OnReadError(std::uintptr_t wParam, std::intptr_t lParam) {
        // The first number is unsigned and the second signed, so arguments 5 and -1 give
        // "playback.OnReadError 5 -1".
        calls.push_back(prefix + "OnReadError " + std::to_string(wParam) + " " + std::to_string(lParam));
    }
    void OnGraphSeek(int value) { calls.push_back(prefix + "OnGraphSeek " + std::to_string(value)); }
};

struct RecordingPlaylist {
    Calls& calls;
    std::string prefix = "playlist.";
    LKV_RECORD(OpenFolderCommand)
    LKV_RECORD(OpenFilesCommand)
    LKV_RECORD(DropBegin)
    LKV_RECORD(DropEnd)
    void OpenFolderPath(const std::filesystem::path& folder) {
        calls.push_back(prefix + "OpenFolderPath " + folder.string());
    }
    void DropItem(const std::filesystem::path& path, bool isFolder) {
        // The flag becomes a word at the end, so a dropped folder and a dropped file with the same
        // path give different lines.
        calls.push_back(prefix + "DropItem " + path.string() + (isFolder ? " folder" : " file"));
    }
    void FilterMenu(ScreenPoint at) {
        calls.push_back(prefix + "FilterMenu " + std::to_string(at.x) + "," + std::to_string(at.y));
    }
    void Sort(int x, int y) { calls.push_back(prefix + "Sort " + std::to_string(x) + "," + std::to_string(y)); }
    void SetFilter(std::uint32_t mask) { calls.push_back(prefix + "SetFilter " + std::to_string(mask)); }
};

struct RecordingPlaying {
    Calls& calls;
    // Built from the reference above, so calls must stay declared before both nested recorders.
    RecordingPlayback playback_{calls};
    RecordingPlaylist playlist_{calls};
    RecordingPlayback& playback() { return playback_; }
    RecordingPlaylist& playlist() { return playlist_; }
    void OnSlider(const void* sender, WParam wParam) {
        // The sender is written as its address in decimal and is not dereferenced, so any pointer
        // value will do.
        calls.push_back("playing.OnSlider " + std::to_string(reinterpret_cast<std::uintptr_t>(sender)) + " " +
                        std::to_string(wParam));
    }
};

struct RecordingTools {
    Calls& calls;
    std::string prefix = "tools.";
    LKV_RECORD(CaptureMenu)
    LKV_RECORD(CaptureFrame)
    LKV_RECORD(PrintFrame)
    LKV_RECORD(HomePage)
    LKV_RECORD(CardDialog)
    LKV_RECORD(Information)
    LKV_RECORD(CameraSettings)
    LKV_RECORD(ExportGpx)
    LKV_RECORD(ExportKml)
    LKV_RECORD(ExportCsv)
};

struct RecordingKeys {
    Calls& calls;
    void OnKeyMessage(std::uintptr_t wParam) { calls.push_back("keys.OnKeyMessage " + std::to_string(wParam)); }
};

#undef LKV_RECORD

// The targets ViewDispatch.h routes into.
struct RecordingTargets {
    // Declared first because the recorders below bind to it as they are built. A copy of this
    // struct would still record into the original's list.
    Calls calls;
    RecordingOwnView view{calls};
    RecordingPlaying playing{calls};
    RecordingTools tools{calls};
    RecordingKeys keys{calls};
};

}  // namespace lkv::test
