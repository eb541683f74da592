// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// Playable recordings made by the ffmpeg tool from its lavfi test sources: a
// moving test picture and a 440 Hz tone.

#include <cstdint>
#include <filesystem>
#include <optional>
#include <string>
#include <vector>

namespace lkv::test {

struct ClipOptions {
    int width = 640, height = 360, fps = 30;
    double seconds = 3;
    bool video = true;
    bool audio = true;
    int audioChannels = 1;
    std::string audioBitrate = "96k";
    // A short higher tone once a second, so that positions can be heard.
    bool beeps = true;
    std::string preset = "ultrafast";
    int keyInterval = 0;                   // pictures between key frames; 0: one a second
    std::optional<int> bFrames{};          // the preset's choice when unset
    std::vector<std::string> extraArgs{};  // before the output file, e.g. {"-movflags", "+faststart"}
    // Burns this clock (seconds since 1970, shown as UTC) into the picture.
    std::optional<std::int64_t> clock{};
};

// The ffmpeg command line that writes the clip to out.
std::vector<std::string> FfmpegClipCommand(const std::filesystem::path& out, const ClipOptions& options);

// Runs the ffmpeg tool; throws with its message when it fails.
void MakeFfmpegClip(const std::filesystem::path& out, const ClipOptions& options);

}  // namespace lkv::test
