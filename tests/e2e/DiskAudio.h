// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// The sound the program played, as SDL's disk driver writes it: raw signed
// 16-bit samples in the machine's order, in the format the program opened
// the device with, appended in real time while the device runs.

#include <cstddef>
#include <cstdint>
#include <filesystem>
#include <vector>

namespace lkv::test {

struct SoundFormat {
    int rate = 48000;
    int channels = 1;
    std::size_t BytesPerSecond() const { return std::size_t(rate) * std::size_t(channels) * 2; }
};

class DiskAudio {
  public:
    DiskAudio(std::filesystem::path file, SoundFormat format) : file_(std::move(file)), format_(format) {}

    const std::filesystem::path& File() const { return file_; }
    const SoundFormat& Format() const { return format_; }
    // Bytes written so far; 0 before the device opened.
    std::size_t Size() const;
    // The whole samples from byte offset from to the end (or to byte until).
    std::vector<std::int16_t> Samples(std::size_t from, std::size_t until = SIZE_MAX) const;
    double Seconds(std::size_t bytes) const { return double(bytes) / double(format_.BytesPerSecond()); }

  private:
    std::filesystem::path file_;
    SoundFormat format_;
};

// Root mean square and largest magnitude of samples; 0 for none.
double Rms(const std::vector<std::int16_t>& samples);
int Peak(const std::vector<std::int16_t>& samples);

}  // namespace lkv::test
