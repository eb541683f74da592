// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// Recordings for the engine tests and benchmarks, made with the ffmpeg tool
// and cached in the build folder; reference decodes and PSNR.

#include "tests/support/FileBytes.h"
#include <cstdint>
#include <filesystem>
#include <string>
#include <vector>

#include "tests/support/FfmpegClip.h"

namespace lkv::test {

std::filesystem::path MediaDir();
// Makes name in MediaDir() once with ffmpeg; later calls reuse it. Empty when
// ffmpeg fails.
std::filesystem::path Media(const std::string& name, const ClipOptions& clip);

// 3 s, 320 x 240, 30 fps H.264 with B-frames and 1 s key frames; AAC 48 kHz stereo.
std::filesystem::path ShortClip();
// 2 s of pictures without sound.
std::filesystem::path SilentClip();
// 2 s of sound without pictures.
std::filesystem::path SoundOnlyClip();
// 60 s, 160 x 120, 30 fps with sound.
std::filesystem::path LongClip();

// ffmpeg's own decode of the picture at seconds, converted to 640 x 480 BGRA
// with the bicubic scaler; empty on failure.
std::vector<std::uint8_t> ReferenceFrame(const std::filesystem::path& file, double seconds, int width = 640,
                                         int height = 480);
// PSNR in dB over the colour bytes of two BGRA pictures of the same size.
double Psnr(const std::vector<std::uint8_t>& a, const std::vector<std::uint8_t>& b);

// Offset of the first box of type (4 characters) in an MP4 file's bytes, or npos.
std::size_t FindBox(const std::vector<std::uint8_t>& bytes, const char* type);

}  // namespace lkv::test
