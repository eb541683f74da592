// SPDX-License-Identifier: GPL-3.0-or-later
#include "tests/e2e/DiskAudio.h"

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <fstream>

namespace lkv::test {

// A failed query, such as for a missing file, gives 0 instead of throwing.
std::size_t DiskAudio::Size() const {
    std::error_code ec;
    const auto size = std::filesystem::file_size(file_, ec);
    return ec ? 0 : std::size_t(size);
}

std::vector<std::int16_t> DiskAudio::Samples(std::size_t from, std::size_t until) const {
    std::ifstream in(file_, std::ios::binary);
    if (!in) return {};
    const std::size_t end = std::min(until, Size());
    // Samples start at even offsets: 7 becomes 6, so no value is built from halves of two samples.
    from -= from % 2;
    if (end <= from) return {};
    // An odd last byte is dropped: 6 to 11 gives two samples.
    std::vector<std::int16_t> samples((end - from) / 2);
    in.seekg(std::streamoff(from));
    in.read(reinterpret_cast<char*>(samples.data()), std::streamsize(samples.size() * 2));
    // The file may have shrunk since its size was taken; only samples really read are kept.
    samples.resize(std::size_t(in.gcount()) / 2);
    return samples;
}

double Rms(const std::vector<std::int16_t>& samples) {
    if (samples.empty()) return 0;
    double sum = 0;
    for (const std::int16_t s : samples) sum += double(s) * double(s);
    return std::sqrt(sum / double(samples.size()));
}

int Peak(const std::vector<std::int16_t>& samples) {
    int peak = 0;
    // As an int, -32768 has the magnitude 32768, which 16 bits cannot hold.
    for (const std::int16_t s : samples) peak = std::max(peak, std::abs(int(s)));
    return peak;
}

}  // namespace lkv::test
