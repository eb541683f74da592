// SPDX-License-Identifier: GPL-3.0-or-later
#include "ContainerProbe.h"

#include "BoxHeader.h"

#include <algorithm>
#include <array>
#include <cstring>

namespace lkv {

namespace {

// Decides from a few box headers whether a file looks like a recording. ProbeContainerLayout looks
// at the top-level boxes only, while ProbeCameraFile walks into some boxes to find a vendor tag.
// The path overloads open the file and pass it to the ByteSource overloads, where the rules are; a
// file that does not open is rejected, even a ".mov", whose content is not looked at.
constexpr std::uint64_t kMinLayoutFileSize = 1024;
constexpr int kLayoutBoxes = 3;
constexpr int kCameraWalkBoxes = 10;
constexpr std::uint64_t kVendorTagOffset = 51;
constexpr std::uint64_t kMinTagBoxSize = 64;
constexpr char kVendorTag[] = "Corelogic";  // compared with its zero byte

bool IsCameraWalkType(FourCC type) {
    static constexpr std::array kTypes = {
        MakeFourCC("ftyp"), MakeFourCC("moov"), MakeFourCC("mvhd"), MakeFourCC("udta"),
        MakeFourCC("free"), MakeFourCC("EMTO"), MakeFourCC("AMBA"),
    };
    return std::find(kTypes.begin(), kTypes.end(), type) != kTypes.end();
}

bool HasVendorTag(const ByteSource& source, std::uint64_t boxPos) {
    // Bytes 51 to 62 of the box are read, which fits inside the 64 bytes the caller asks of a box
    // with a plain size. Ten of them are compared: nine letters and the zero.
    std::array<std::byte, 12> raw{};
    if (!source.ReadExact(boxPos + kVendorTagOffset, raw)) return false;
    return std::memcmp(raw.data(), kVendorTag, sizeof kVendorTag) == 0;
}

}  // namespace

bool ProbeContainerLayout(const ByteSource& source) {
    if (source.Size() < kMinLayoutFileSize) return false;
    bool ftyp = false, mdat = false, moov = false;
    std::uint64_t pos = 0;
    // The three types may come in any order, but three boxes leave no room for another: ftyp,
    // free, mdat, moov fails.
    for (int i = 0; i < kLayoutBoxes; ++i) {
        const auto box = ReadBoxHeader(source, pos);
        if (!box) break;
        ftyp |= box->type == MakeFourCC("ftyp");
        mdat |= box->type == MakeFourCC("mdat");
        moov |= box->type == MakeFourCC("moov");
        if (box->size > UINT64_MAX - pos) break;
        pos += box->size;
    }
    return ftyp && mdat && moov;
}

int ProbeCameraFile(int kind, const ByteSource& source) {
    if (kind == ContainerMov) return 1;
    if (kind != ContainerMp4) return 0;
    if (source.Size() > kMaxCameraMp4Size) return 0;

    std::array<std::byte, 8> first{};
    if (!source.ReadExact(0, first)) return 0;
    if (LoadBE32(first.data() + 4) != MakeFourCC("ftyp")) return LoadBE32(first.data()) == 2 ? 2 : 0;
    const auto ftyp = ReadBoxHeader(source, 0);
    if (!ftyp) return 0;

    std::uint64_t pos = ftyp->size;
    for (int i = 0; i < kCameraWalkBoxes; ++i) {
        const auto box = ReadBoxHeader(source, pos);
        if (!box || !IsCameraWalkType(box->type)) return 0;
        if (box->type == MakeFourCC("free") && (box->size >= kMinTagBoxSize || box->largeSize()) &&
            HasVendorTag(source, pos))
            return 1;
        // A size below 8 is smaller than a box header, and a sum past the 64-bit range would wrap
        // back to an earlier position.
        if (box->size < 8 || box->size > UINT64_MAX - pos) return 0;
        // Stepping over the header alone enters the box, so its first child is read next: a moov
        // at 100 with an 8-byte header leads to 108. Other boxes are skipped whole.
        if (box->type == MakeFourCC("moov") || box->type == MakeFourCC("udta"))
            pos += box->headerLength;
        else
            pos += box->size;
    }
    return 0;
}

bool ProbeContainerLayout(const std::filesystem::path& path) {
    const FileSource file(path, FileLock::Exclusive);
    return file.IsOpen() && ProbeContainerLayout(file);
}

int ProbeCameraFile(int kind, const std::filesystem::path& path) {
    const FileSource file(path, FileLock::Exclusive);
    return file.IsOpen() ? ProbeCameraFile(kind, file) : 0;
}

}  // namespace lkv
