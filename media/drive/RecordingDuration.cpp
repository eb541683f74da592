// SPDX-License-Identifier: GPL-3.0-or-later
#include "RecordingDuration.h"

#include "media/BoxHeader.h"

#include <array>

namespace lkv {

namespace {

// Walks the container's boxes from the start of the file, skips whole boxes until "moov", steps
// inside it and takes the length from "mvhd". The path overload opens the file and hands it to the
// source overload. Both levels draw on one budget of kMaxBoxesLooked, as the count is not reset on
// the way in.
constexpr int kMaxBoxesLooked = 64;  // a camera file has a handful at each level

std::optional<double> DurationOfMvhd(const ByteSource& source, std::uint64_t pos, const BoxHeader& box) {
    const std::uint64_t body = pos + box.headerLength;
    std::array<std::byte, 4> versionAndFlags{};
    if (!source.ReadExact(body, versionAndFlags)) return std::nullopt;
    const bool longForm = std::to_integer<int>(versionAndFlags[0]) == 1;
    // Version 0: created, modified (32 bits each), then time scale and length;
    // version 1: 64-bit times and a 64-bit length.
    std::array<std::byte, 12> fields{};
    // Skips version and flags (4 bytes) and both times, so fields begins at the time scale: body +
    // 12 for version 0, body + 20 for version 1.
    const std::uint64_t at = body + 4 + (longForm ? 16 : 8);
    const std::size_t need = longForm ? 12 : 8;
    if (!source.ReadExact(at, std::span(fields).first(need))) return std::nullopt;
    const std::uint32_t timeScale = LoadBE32(fields.data());
    const std::uint64_t length = longForm ? LoadBE64(fields.data() + 4) : LoadBE32(fields.data() + 4);
    if (timeScale == 0) return std::nullopt;
    // A time scale of 1000 and a length of 60500 give 60.5 seconds.
    return double(length) / timeScale;
}

}  // namespace

std::optional<double> ReadRecordingDuration(const ByteSource& source) {
    std::uint64_t pos = 0;
    std::uint64_t end = source.Size();
    for (int looked = 0; looked < kMaxBoxesLooked && pos < end; ++looked) {
        auto box = ReadBoxHeader(source, pos);
        if (!box) return std::nullopt;
        if (box->size == 0) box->size = end - pos;  // the last box runs to the end
        // Compared with end - pos, not by adding to pos, so a huge stated size cannot wrap around.
        if (box->size < box->headerLength || box->size > end - pos) return std::nullopt;
        if (box->type == MakeFourCC("moov")) {
            // From here end is that of "moov", so no child may reach past it. The walk does not
            // come back out: a "moov" without "mvhd" yields nothing.
            end = pos + box->size;
            pos += box->headerLength;
            continue;
        }
        if (box->type == MakeFourCC("mvhd")) return DurationOfMvhd(source, pos, *box);
        pos += box->size;
    }
    return std::nullopt;
}

std::optional<double> ReadRecordingDuration(const std::filesystem::path& path) {
    const FileSource file(path, FileLock::Shared);
    if (!file.IsOpen()) return std::nullopt;
    return ReadRecordingDuration(file);
}

}  // namespace lkv
