// SPDX-License-Identifier: GPL-3.0-or-later
#include "RecordingMetadata.h"

#include "BoxHeader.h"
#include "NmeaSentence.h"

#include <algorithm>
#include <array>
#include <cstring>
#include <new>
#include <optional>
#include <string_view>

namespace lkv {

namespace {

// Walks a recording's boxes from the one after "ftyp" to the end and gathers GPS points, G-sensor
// samples, speed figures and the video frame count into a RecordingMetadata. The walk is flat:
// containers are entered, other boxes are decoded or passed over, and a type missing from this
// list ends it. Side-data track reading depends on file order, because "hdlr" sets the kind of
// track, "stsz" then stores the sample sizes, and "stco" uses them up. Decoders build their arrays
// in locals and move them into the record last, so a failed allocation leaves existing arrays
// whole.
constexpr std::array kKnownBoxTypes = {
    "free", "junk", "mdat", "moov", "pnot", "wide", "PICT", "uuid", "udta", "TIME", "ENCY",
    "GPSI", "GPSR", "SENS", "SPDP", "mvhd", "iods", "trak", "tkhd", "mdia", "mdhd", "hdlr",
    "minf", "vmhd", "dinf", "smhd", "stbl", "stsd", "stts", "stsz", "stsc", "stco", "stss",
    "ftyp", "udat", "edts", "FWVR", "CARN", "ctts", "gmhd", "sdtp", "EMTO", "nmhd", "MD5J",
};
static_assert(kKnownBoxTypes.size() == 44);

bool IsKnownBoxType(FourCC type) {
    return std::any_of(kKnownBoxTypes.begin(), kKnownBoxTypes.end(),
                       [type](const char* name) { return MakeFourCC(name) == type; });
}

// Only the video and side-data kinds change what a later "stsz" or "stco" does; tracks of the
// other kinds have those boxes passed over.
enum HandlerKind { HandlerVideo = 0, HandlerSound = 1, HandlerText = 2, HandlerSideData = 3, HandlerNone = 4 };

// In the side-data track this is held against the whole sample with its length byte, in "GPSR"
// against the sentence alone.
constexpr int kMinSentenceEntry = 23;
constexpr int kMaxGpsrSentences = 1000;  // a box with this many sentences is ignored
// A counted entry is at most 128 bytes (its length byte is signed), so the
// first kMaxGpsrSentences entries always lie within this many bytes.
constexpr std::size_t kGpsrScanLimit = std::size_t(kMaxGpsrSentences) * 128;
// The size alone tells a G-sensor text from a GPS sentence in the side-data track.
constexpr std::uint32_t kGSensorTextSample = 44;
constexpr std::uint32_t kMaxSideSample = 255;
// One more than kMaxSideSample, which leaves room for the NUL written behind the longest sample.
constexpr std::size_t kSentenceBufferSize = 256;
// A size read out of a file never decides an allocation on its own: a box
// whose data would cost more than this is left out whole. Both limits lie far
// above what the camera writes (a few kilobytes per minute of recording).
constexpr std::uint64_t kMaxSideDataBoxBytes = 16u << 20;  // "SENS", "SPDP": 16 MiB
constexpr std::uint32_t kMaxSideTrackSamples = 1'000'000;  // side-data track samples

// A box whose contents are read. Offsets inside it are those of a box with an
// 8-byte header; a box with a 64-bit size has them 8 bytes further on.
struct Box {
    // With a 16-byte header, At(12) is start + 20 instead of start + 12, and a header.size of 100
    // gives a Size() of 92. Decoders can thus use one set of offsets for both header forms.
    std::uint64_t start;
    BoxHeader header;

    std::uint64_t At(std::uint64_t offset) const { return start + header.headerLength - 8 + offset; }
    // The size the offsets are measured against.
    std::uint64_t Size() const { return header.size - (header.headerLength - 8); }
};

// Holds references to the source and the record, so both must outlive it. The handler kind and
// pending counts carry over from box to box during one Run.
class MetadataWalk {
  public:
    MetadataWalk(const ByteSource& source, RecordingMetadata& m) : source_(source), m_(m) {}

    // No stack of parents is kept: after a container's last child, pos stands at the container's
    // next sibling anyway.
    void Run(std::uint64_t pos) {
        while (pos < source_.Size()) {
            const auto header = ReadBoxHeader(source_, pos);
            // A size below 8 could not cover even the plain header, and a size of 0 would keep the
            // walk on the same box forever. What was read before the stop stays in the record.
            if (!header || !IsKnownBoxType(header->type) || header->size < 8) return;
            const Box box{pos, *header};
            if (Visit(box)) {
                pos += header->headerLength;
            } else {
                // Without this check a huge 64-bit size would wrap pos round to an earlier place
                // in the file.
                if (header->size > UINT64_MAX - pos) return;
                pos += header->size;
            }
        }
    }

  private:
    // Decodes what the box holds; true when the walk steps into it. Memory
    // that cannot be had leaves the box's data out; the walk goes on.
    bool Visit(const Box& box) {
        try {
            return Decode(box);
        } catch (const std::bad_alloc&) {
            return false;
        }
    }

    bool Decode(const Box& box) {
        switch (box.header.type) {
            // Reset for each track, so that one with an unrecognised handler does not inherit the
            // kind of the track before it.
            case MakeFourCC("trak"): handlerKind_ = HandlerNone; return true;
            case MakeFourCC("moov"):
            case MakeFourCC("mdia"):
            case MakeFourCC("minf"):
            case MakeFourCC("stbl"):
            case MakeFourCC("udat"): return true;
            case MakeFourCC("hdlr"): ReadHandler(box); break;
            // The same box type means a frame count in a video track and a table of sizes in the
            // side-data track.
            case MakeFourCC("stsz"):
                if (handlerKind_ == HandlerVideo)
                    ReadVideoSampleCount(box);
                else if (handlerKind_ == HandlerSideData)
                    ReadSideSampleSizes(box);
                break;
            case MakeFourCC("stco"):
                if (handlerKind_ == HandlerSideData) ReadSideSamples(box);
                break;
            // These points replace any that the side-data track gave earlier in the walk, and the
            // other way round; the later successful box wins.
            case MakeFourCC("GPSR"): ReadSentenceList(box); break;
            case MakeFourCC("SENS"): ReadSensorRecords(box); break;
            case MakeFourCC("SPDP"): ReadSpeedFigures(box); break;
            default: break;
        }
        return false;
    }

    // Reads a big-endian number, as box fields are stored; out keeps its value when the read
    // fails.
    bool ReadU32(std::uint64_t at, std::uint32_t& out) const {
        std::array<std::byte, 4> raw{};
        if (!source_.ReadExact(at, raw)) return false;
        out = LoadBE32(raw.data());
        return true;
    }

    // Bytes [offset, box end) clamped to what the file holds.
    std::vector<std::byte> ReadTail(const Box& box, std::uint64_t offset, std::uint64_t limit = UINT64_MAX) const {
        // Tested before the subtraction below, which is unsigned and would wrap for a box shorter
        // than offset.
        if (box.Size() <= offset) return {};
        const std::uint64_t from = box.At(offset);
        if (from >= source_.Size()) return {};
        const std::uint64_t length = std::min({box.Size() - offset, source_.Size() - from, limit});
        std::vector<std::byte> bytes(static_cast<std::size_t>(length));
        // Shrinks to the count ReadAt returns, so the result may be shorter than asked. Callers
        // that need a full table compare its size.
        bytes.resize(source_.ReadAt(from, bytes));
        return bytes;
    }

    // The component type lies at offset 12 and the subtype, which names the kind of track, at 16.
    void ReadHandler(const Box& box) {
        std::array<std::byte, 8> raw{};
        if (!source_.ReadExact(box.At(12), raw)) return;
        const FourCC component = LoadBE32(raw.data());
        // MP4 files have zero here and QuickTime files "mhlr" for the media handler. A QuickTime
        // data handler ("dhlr") is turned away, so it cannot disturb the kind already set for the
        // track.
        if (raw[0] != std::byte{0} && component != MakeFourCC("mhlr")) return;
        switch (LoadBE32(raw.data() + 4)) {
            case MakeFourCC("vide"): handlerKind_ = HandlerVideo; break;
            case MakeFourCC("soun"): handlerKind_ = HandlerSound; break;
            case MakeFourCC("text"): handlerKind_ = HandlerText; break;
            case MakeFourCC("sdsm"): handlerKind_ = HandlerSideData; break;
            default: break;
        }
    }

    void ReadVideoSampleCount(const Box& box) {
        std::uint32_t count = 0;
        if (ReadU32(box.At(16), count)) m_.videoFrameCount = std::int32_t(count);
    }

    void ReadSideSampleSizes(const Box& box) {
        // The sizes start at offset 20. The table must be longer than 20 bytes, so five sizes or
        // fewer are not read.
        if (box.Size() <= 20 || box.Size() - 20 <= 20) return;
        const std::uint64_t tableLength = box.Size() - 20;
        std::uint32_t rawCount = 0;
        if (!ReadU32(box.At(16), rawCount)) return;
        m_.sideSampleCount = std::int32_t(rawCount);
        m_.sideSampleSizes.clear();
        // The count must match the table exactly: a box of 420 bytes has a 400-byte table and must
        // state 100 samples. A count above INT32_MAX turns negative in the cast and fails the
        // first test.
        if (m_.sideSampleCount <= 0 || std::uint64_t(m_.sideSampleCount) != tableLength / 4 ||
            rawCount > kMaxSideTrackSamples) {
            m_.sideSampleCount = -1;
            return;
        }
        // The allocations below may throw, and Visit then drops the box; with -1 set beforehand
        // the record already tells that the table is unusable.
        m_.sideSampleCount = -1;  // until the table is in memory
        const std::vector<std::byte> table = ReadTail(box, 20, std::uint64_t(rawCount) * 4);
        if (table.size() < std::uint64_t(rawCount) * 4) return;  // the file ends inside the table
        std::vector<std::uint32_t> sizes(rawCount);
        std::int32_t sensor = 0, gps = 0;
        // Every size other than 44 is tallied as GPS, so the GPS tally is an upper bound for the
        // sentences decoded later.
        for (std::uint32_t i = 0; i < rawCount; ++i) {
            sizes[i] = LoadBE32(table.data() + 4 * std::size_t(i));
            (sizes[i] == kGSensorTextSample ? sensor : gps)++;
        }
        m_.sideSampleSizes = std::move(sizes);
        m_.sideSampleCount = std::int32_t(rawCount);
        // The counts become the record's only with the arrays they size
        // (at "stco"), so a count never describes an array it does not fit.
        pendingSensorCount_ = sensor;
        pendingGpsCount_ = gps;
    }

    void ReadSideSamples(const Box& box) {
        // Taken out at once, so the sizes are gone from the record on every way out and cannot be
        // paired with another track's offsets.
        std::vector<std::uint32_t> sizes = std::move(m_.sideSampleSizes);
        m_.sideSampleSizes.clear();
        if (box.Size() <= 16 || box.Size() - 16 <= 20 || sizes.empty()) return;
        std::uint32_t entries = 0;
        // As many offsets as sizes means one sample per chunk, so offset i belongs to size i.
        if (!ReadU32(box.At(12), entries) || entries != sizes.size()) return;
        const std::vector<std::byte> offsets = ReadTail(box, 16, std::uint64_t(entries) * 4);

        // Decoded aside and taken over whole, so a failed allocation leaves
        // the record as it was.
        RecordingMetadata track;
        track.gpsPoints.assign(std::size_t(pendingGpsCount_), GpsTrackPoint{});
        track.gsensorSamples.assign(std::size_t(pendingSensorCount_), GSensorSample{});
        int firstValid = kNoValidPoint;
        std::array<char, kSentenceBufferSize> buffer{};
        for (std::size_t i = 0; i < sizes.size(); ++i) {
            const std::uint32_t n = sizes[i];
            // The first sample with a bad size, a missing offset or a failed read ends the loop;
            // samples decoded before it are kept.
            if (n < kMinSentenceEntry || n > kMaxSideSample || 4 * i + 4 > offsets.size()) break;
            const std::uint64_t chunk = LoadBE32(offsets.data() + 4 * i);
            if (!source_.ReadExact(chunk, std::as_writable_bytes(std::span(buffer.data(), n)))) break;
            // The buffer is reused, so without the NUL a text could run on into the rest of a
            // longer sample before it.
            buffer[n] = '\0';
            if (n == kGSensorTextSample) {
                // The first byte must be the sample's size plus one: a 70-byte sample begins with
                // 71, then '$'. The byte is signed, so sentences in samples above 126 bytes do not
                // pass.
                AppendSensorText(track, buffer.data());
            } else if (std::int8_t(buffer[0]) == std::int32_t(n) + 1 && buffer[1] == '$' &&
                       std::size_t(track.gpsCount) < track.gpsPoints.size()) {
                ParseGpsSentence(track, track.gpsCount, firstValid, false, std::string_view(buffer.data() + 1, n - 1));
                ++track.gpsCount;
            }
        }
        FillLeadingPoints(track, firstValid);
        m_.gpsPoints = std::move(track.gpsPoints);
        m_.gsensorSamples = std::move(track.gsensorSamples);
        m_.gpsCount = track.gpsCount;
        m_.gsensorCount = track.gsensorCount;
    }

    // Reads three five-character fields at offsets 3, 11 and 19, and writes a NUL behind each, so
    // the sample's text is changed. One leading space is skipped: " 0.12" is read as "0.12".
    static void AppendSensorText(RecordingMetadata& track, char* sample) {
        if (std::size_t(track.gsensorCount) >= track.gsensorSamples.size()) return;
        auto field = [sample](std::size_t first) {
            sample[first + 5] = '\0';
            const char* text = sample + first + (sample[first] == ' ' ? 1 : 0);
            return float(ParseDecimalPrefix(std::string_view(text, std::strlen(text))));
        };
        GSensorSample& s = track.gsensorSamples[std::size_t(track.gsensorCount++)];
        s.x = field(3);
        s.y = field(11);
        s.z = field(19);
    }

    // Works in two passes: the first checks the entries and counts them, the second decodes into
    // an array of exactly that size. Each entry is a length byte followed by its sentence.
    void ReadSentenceList(const Box& box) {
        const std::vector<std::byte> payload = ReadTail(box, 8, kGpsrScanLimit);
        // Signed, so a byte of 128 or more becomes negative and ends the list.
        auto lengthAt = [&payload](std::size_t p) { return int(std::int8_t(payload[p])); };

        int count = 0;
        // A length of 70 moves p on by 71. The loop condition also keeps payload[p + 1] within the
        // payload.
        for (std::size_t p = 0, left = payload.size(); left >= kMinSentenceEntry;) {
            const int length = lengthAt(p);
            if (length < kMinSentenceEntry || std::size_t(length) > left - 1 || payload[p + 1] != std::byte{'$'}) break;
            if (++count >= kMaxGpsrSentences) return;
            p += std::size_t(length) + 1;
            left -= std::size_t(length) + 1;
        }
        // Without a single usable sentence, points from an earlier box stay in place.
        if (count < 1) return;

        RecordingMetadata list;
        list.gpsCount = count;
        list.gpsPoints.assign(std::size_t(count), GpsTrackPoint{});
        int firstValid = kNoValidPoint;
        std::size_t p = 0;
        for (int i = 0; i < count; ++i) {
            const std::size_t length = std::size_t(lengthAt(p));
            if (length > payload.size() - p - 1) break;
            const auto text = std::string_view(reinterpret_cast<const char*>(payload.data() + p + 1), length);
            // The result is not used: point i belongs to sentence i even when its checksum fails,
            // which keeps the list in step with the sentences.
            ParseGpsSentence(list, i, firstValid, true, text);
            p += length + 1;
        }
        FillLeadingPoints(list, firstValid);
        m_.gpsPoints = std::move(list.gpsPoints);
        m_.gpsCount = list.gpsCount;
    }

    // The payload of a "SENS" or "SPDP" box; none when it is larger than any
    // camera writes.
    std::optional<std::vector<std::byte>> CappedPayload(const Box& box) const {
        if (box.Size() > 8 + kMaxSideDataBoxBytes) return std::nullopt;
        return ReadTail(box, 8);
    }

    void ReadSensorRecords(const Box& box) {
        const auto payload = CappedPayload(box);
        if (!payload) return;
        // Each record is three 4-byte floats; a payload of 30 bytes gives two records and the last
        // 6 bytes are ignored.
        const std::size_t count = payload->size() / 12;
        std::vector<GSensorSample> samples(count);
        for (std::size_t i = 0; i < count; ++i) {
            const std::byte* r = payload->data() + 12 * i;
            // The camera's figures are little-endian, unlike the big-endian fields of the boxes
            // around them.
            const std::uint32_t bits[3] = {LoadLE32(r), LoadLE32(r + 4), LoadLE32(r + 8)};
            std::memcpy(&samples[i], bits, sizeof bits);
        }
        m_.gsensorSamples = std::move(samples);
        m_.gsensorCount = std::int32_t(count);
    }

    void ReadSpeedFigures(const Box& box) {
        const auto payload = CappedPayload(box);
        if (!payload) return;
        const std::size_t count = payload->size() / 4;
        std::vector<std::int32_t> speeds(count);
        for (std::size_t i = 0; i < count; ++i) speeds[i] = std::int32_t(LoadLE32(payload->data() + 4 * i));
        m_.speedValues = std::move(speeds);
        m_.speedCount = std::int32_t(count);
    }

    const ByteSource& source_;
    RecordingMetadata& m_;
    int handlerKind_ = HandlerNone;
    // Set by ReadSideSampleSizes and meaningful only while the record holds the sizes they were
    // tallied from.
    std::int32_t pendingGpsCount_ = 0;
    std::int32_t pendingSensorCount_ = 0;
};

// Speed figures or a frame count alone do not count as read, so such a recording is walked again
// on the next call.
bool AlreadyRead(const RecordingMetadata& m) { return !m.gpsPoints.empty() || !m.gsensorSamples.empty(); }

}  // namespace

bool ReadRecordingMetadata(RecordingMetadata& metadata, const ByteSource& source) {
    if (AlreadyRead(metadata)) return true;
    const auto ftyp = ReadBoxHeader(source, 0);
    if (!ftyp || ftyp->type != MakeFourCC("ftyp")) return false;
    // Starts right behind "ftyp", at the offset equal to its size.
    MetadataWalk(source, metadata).Run(ftyp->size);
    return true;
}

bool ReadRecordingMetadata(RecordingMetadata& metadata, const std::filesystem::path& path, OpenFailure* failure) {
    if (failure) *failure = OpenFailure::None;
    // Tested before the file is opened, so a filled record costs no file access.
    if (AlreadyRead(metadata)) return true;
    const FileSource file(path, FileLock::Shared);
    if (!file.IsOpen()) {
        if (failure) *failure = file.Failure();
        return false;
    }
    return ReadRecordingMetadata(metadata, file);
}

}  // namespace lkv
