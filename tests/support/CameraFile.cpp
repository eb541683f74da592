// SPDX-License-Identifier: GPL-3.0-or-later
#include "CameraFile.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstring>
#include <stdexcept>

namespace lkv::test {

// Turns GPS sentences, G-sensor readings and speeds into boxes and places them in an MP4 image,
// either a synthetic one or a real one taken apart and rebuilt. MakeCameraFile and
// GraftCameraBoxes each prepare a head and the children of moov, then pass them to
// AssembleFromMoov, which puts the side data where the placement asks. Chunk offsets are absolute
// file positions, so the size of everything in front of the data they point to must be known
// before they are written.
std::string NmeaSentence(std::string_view body) {
    std::uint8_t sum = 0;
    // The checksum is the XOR of the characters between "$" and "*", neither included. A body of
    // just "A" (0x41) gives "$A*41".
    for (const char c : body) sum ^= std::uint8_t(c);
    char tail[8];
    std::snprintf(tail, sizeof tail, "*%02X", sum);
    return "$" + std::string(body) + tail;
}

namespace {

// NMEA joins whole degrees and minutes in one number: 35.5 with two degree digits becomes
// "3530.0000". The minutes are zero-padded to two digits before the point, so 3.5 minutes print as
// "03.5000". The sign is dropped here, and the caller must add the hemisphere letter.
std::string NmeaAngle(double value, int degreeDigits) {
    const double magnitude = std::fabs(value);
    const int degrees = int(magnitude);
    const double minutes = (magnitude - degrees) * 60.0;
    char text[32];
    std::snprintf(text, sizeof text, "%0*d%07.4f", degreeDigits, degrees, minutes);
    return text;
}

}  // namespace

std::string RmcSentence(char status, double latitude, double longitude, double speedKnots, std::string_view talker,
                        int secondOfDay, std::string_view date) {
    char body[160];
    // The precisions in "%.2s" and "%.*s" bound what is read from the two views, which need not
    // end in a zero; talker must hold at least two characters. An empty date leaves its field
    // empty. The time splits secondOfDay, so 3661 prints as 010101.00, and the hours wrap at 24.
    std::snprintf(body, sizeof body, "%.2sRMC,%02d%02d%02d.00,%c,%s,%c,%s,%c,%.1f,45.0,%.*s,,,A", talker.data(),
                  secondOfDay / 3600 % 24, secondOfDay / 60 % 60, secondOfDay % 60, status,
                  NmeaAngle(latitude, 2).c_str(), latitude < 0 ? 'S' : 'N', NmeaAngle(longitude, 3).c_str(),
                  longitude < 0 ? 'W' : 'E', speedKnots, int(date.size()), date.data());
    return NmeaSentence(body);
}

std::string GSensorText(float x, float y, float z) {
    // Three 5-character columns at bytes 3, 11 and 19.
    auto column = [](float v) { return std::clamp(double(v), -9.99, 99.99); };
    char text[64];
    std::snprintf(text, sizeof text, "GX:%5.2f Y:%5.2f Z:%5.2f", column(x), column(y), column(z));
    std::string sample(text);
    // The text so far is 24 characters as long as each value keeps to its five, which the clamp
    // ensures. Padding to 42 and adding CR LF gives the fixed 44 bytes.
    sample.resize(42, ' ');
    sample += "\r\n";
    return sample;
}

Bytes FtypBox(std::string_view brand) {
    return Box("ftyp", Concat({BytesOf(brand), U32BE(0x200), BytesOf(brand), BytesOf("mp41")}));
}

// The payload starts 8 bytes into the box, so index 43 is box offset 51. The nine tag characters
// fill indexes 43 to 51, and the byte chosen by zeroAfterTag goes to 52. A smaller box cuts the
// tag short instead of writing past the end, but size must be at least 8 or the subtraction wraps.
Bytes VendorTagBox(std::size_t size, bool zeroAfterTag) {
    Bytes payload(size - 8, std::byte{' '});
    const std::string_view tag = "Corelogic";
    for (std::size_t i = 0; i < tag.size() && 43 + i < payload.size(); ++i) payload[43 + i] = std::byte(tag[i]);
    if (43 + tag.size() < payload.size()) payload[43 + tag.size()] = zeroAfterTag ? std::byte{0} : std::byte{'X'};
    return Box("free", payload);
}

Bytes GpsrBox(const std::vector<std::string>& sentences) {
    Bytes payload;
    for (const std::string& s : sentences) {
        // The length goes into a single byte in front of the sentence, and 127 is the largest
        // value that stays positive when that byte is read as signed.
        if (s.size() > 127) throw std::invalid_argument("a GPSR sentence holds at most 127 bytes");
        payload.push_back(std::byte(s.size()));
        Append(payload, BytesOf(s));
    }
    return Box("GPSR", payload);
}

Bytes SensBox(std::span<const GSensorSample> samples) {
    Bytes payload;
    for (const GSensorSample& s : samples) {
        for (const float v : {s.x, s.y, s.z}) {
            std::uint32_t bits;
            // Copies the float's bit pattern unchanged, and U32LE then fixes the byte order
            // whatever the host's is: 1.0f (0x3F800000) is stored as 00 00 80 3F. Each reading
            // takes 12 bytes, and no count is stored, so the number of readings follows from the
            // box size.
            std::memcpy(&bits, &v, sizeof bits);
            Append(payload, U32LE(bits));
        }
    }
    return Box("SENS", payload);
}

Bytes SpdpBox(std::span<const std::int32_t> speeds) {
    Bytes payload;
    // The cast keeps the two's complement pattern, so a speed of -1 is stored as FF FF FF FF.
    for (const std::int32_t v : speeds) Append(payload, U32LE(std::uint32_t(v)));
    return Box("SPDP", payload);
}

Bytes HdlrBox(std::string_view handler, bool quickTime) {
    // The last byte is an empty, zero-terminated name. The view needs its explicit length of 1,
    // because one made from "\0" alone would be empty and the byte would be lost.
    return Box("hdlr", Concat({U32BE(0), quickTime ? BytesOf("mhlr") : U32BE(0), BytesOf(handler), Zeros(12),
                               BytesOf(std::string_view("\0", 1))}));
}

Bytes StszBox(std::span<const std::uint32_t> sizes) {
    // The second field is the size shared by all samples. Zero means that there is none and that a
    // table with one entry per sample follows.
    Bytes payload = Concat({U32BE(0), U32BE(0), U32BE(std::uint32_t(sizes.size()))});
    for (const std::uint32_t size : sizes) Append(payload, U32BE(size));
    return Box("stsz", payload);
}

Bytes StszCountOnly(std::uint32_t sampleCount) {
    // A shared size other than zero needs no table, so the box stays equally small for any sample
    // count.
    return Box("stsz", Concat({U32BE(0), U32BE(1000), U32BE(sampleCount)}));
}

Bytes StcoBox(std::span<const std::uint32_t> offsets) {
    Bytes payload = Concat({U32BE(0), U32BE(std::uint32_t(offsets.size()))});
    for (const std::uint32_t offset : offsets) Append(payload, U32BE(offset));
    return Box("stco", payload);
}

Bytes Mp4VideoTrak(std::uint32_t frames) {
    return Box("trak", {Box("tkhd", Zeros(84)),
                        Box("mdia", {Box("mdhd", Zeros(24)), HdlrBox("vide"),
                                     Box("minf", {Box("vmhd", Zeros(12)), Box("stbl", {StszCountOnly(frames)})})})});
}

namespace {

// The side-data track's samples in the camera's order: each second's
// sentence, then that second's share of the G-sensor readings.
std::vector<Bytes> SideTrackSamples(const SideData& side) {
    std::vector<Bytes> samples;
    // Counts at least one second, so that G-sensor readings are still written when there are no
    // sentences.
    const std::size_t seconds = std::max<std::size_t>(side.gpsSentences.size(), 1);
    std::size_t sensorIndex = 0;
    for (std::size_t i = 0; i < seconds; ++i) {
        if (i < side.gpsSentences.size()) {
            const std::string& s = side.gpsSentences[i];
            // The leading byte is the sentence length plus 2 and may not exceed 127, which allows
            // 125 characters. A 43-character sentence is refused as well, because its sample would
            // be 44 bytes long, the same as a G-sensor sample.
            if (s.size() + 2 > 127 || s.size() + 1 == 44)
                throw std::invalid_argument("sentence cannot be a side-track sample");
            Bytes sample{std::byte(s.size() + 2)};
            Append(sample, BytesOf(s));
            samples.push_back(sample);
        }
        // Multiplying before dividing spreads the remainder, and the last second always reaches
        // the end of the list. With 25 readings over 2 seconds, the first takes 12 and the second
        // 13.
        const std::size_t until = side.gsensor.size() * (i + 1) / seconds;
        for (; sensorIndex < until; ++sensorIndex) {
            const GSensorSample& g = side.gsensor[sensorIndex];
            samples.push_back(BytesOf(GSensorText(g.x, g.y, g.z)));
        }
    }
    return samples;
}

// A complete timed-data track, one sample a chunk, so that players accept it.
Bytes SideTrak(const std::vector<Bytes>& samples, std::uint32_t firstOffset) {
    std::vector<std::uint32_t> sizes, offsets;
    std::uint32_t offset = firstOffset;
    for (const Bytes& s : samples) {
        sizes.push_back(std::uint32_t(s.size()));
        // Samples lie back to back, so each offset is the sum of the sizes before it. Samples of
        // 71 and 44 bytes with firstOffset 1000 start at 1000 and 1071.
        offsets.push_back(offset);
        offset += std::uint32_t(s.size());
    }
    const std::uint32_t count = std::uint32_t(samples.size());
    const std::uint32_t kTrackId = 100, kTimescale = 1000;
    const Bytes tkhd =
        Box("tkhd", Concat({U32BE(3), U32BE(0), U32BE(0), U32BE(kTrackId), U32BE(0), U32BE(0), Zeros(60)}));
    // Each sample lasts 1000 units of a 1000-per-second time scale, so the track length is one
    // second per sample. The stts entry below must state the same 1000 units.
    const Bytes mdhd =
        Box("mdhd", Concat({U32BE(0), U32BE(0), U32BE(0), U32BE(kTimescale), U32BE(count * 1000), U32BE(0x55C40000)}));
    // The closing 00 01 is the data reference index. It selects the single dref entry below, whose
    // flag 1 says that the samples are in this same file.
    const Bytes sampleEntry = Box("sdsm", Concat({Zeros(6), Bytes{std::byte{0}, std::byte{1}}}));
    const Bytes stsd = Box("stsd", Concat({U32BE(0), U32BE(1), sampleEntry}));
    const Bytes stts = Box("stts", Concat({U32BE(0), U32BE(1), U32BE(count), U32BE(1000)}));
    // One entry covers the whole track: from chunk 1 on, each chunk holds one sample. This is what
    // lets StcoBox list one offset per sample.
    const Bytes stsc = Box("stsc", Concat({U32BE(0), U32BE(1), U32BE(1), U32BE(1), U32BE(1)}));
    const Bytes dinf = Box("dinf", {Box("dref", Concat({U32BE(0), U32BE(1), Box("url ", U32BE(1))}))});
    return Box("trak",
               {tkhd, Box("mdia", {mdhd, HdlrBox("sdsm"),
                                   Box("minf", {Box("nmhd", Zeros(4)), dinf,
                                                Box("stbl", {stsd, stts, stsc, StszBox(sizes), StcoBox(offsets)})})})});
}

// Lists without entries produce no box. A side track passes false, since it carries the sentences
// and readings itself and leaves just the speeds to be written here.
Bytes SideBoxes(const SideData& side, bool withSentencesAndSensor) {
    Bytes out;
    if (withSentencesAndSensor && !side.gpsSentences.empty()) Append(out, GpsrBox(side.gpsSentences));
    if (withSentencesAndSensor && !side.gsensor.empty()) Append(out, SensBox(side.gsensor));
    if (!side.speeds.empty()) Append(out, SpdpBox(side.speeds));
    return out;
}

// Assembles head | moov(children + side) | tail side boxes | side samples.
// moovStart is where moov will stand; the side samples follow everything.
Bytes AssembleFromMoov(const Bytes& head, const Bytes& moovChildren, const Bytes& afterMoov, const SideData& side,
                       SidePlacement placement) {
    const bool track = placement == SidePlacement::SideTrack;
    Bytes inMoov;
    if (placement == SidePlacement::InUdat) Append(inMoov, Box("udat", SideBoxes(side, true)));
    if (placement == SidePlacement::InUdta) Append(inMoov, Box("udta", SideBoxes(side, true)));
    const Bytes topLevel = placement == SidePlacement::TopLevel || track ? SideBoxes(side, !track) : Bytes{};

    std::vector<Bytes> samples = track ? SideTrackSamples(side) : std::vector<Bytes>{};
    Bytes sampleData;
    for (const Bytes& s : samples) Append(sampleData, s);
    // The track's size does not depend on the offsets, so measure it first.
    const std::size_t trakSize = track ? SideTrak(samples, 0).size() : 0;
    // At this point inMoov does not yet hold the track, so trakSize is added separately; the 8 is
    // moov's own header.
    const std::size_t moovSize = 8 + moovChildren.size() + inMoov.size() + trakSize;
    // The final 8 skips the header of the mdat that holds the samples, so the result points at the
    // first sample byte. A head of 100, a moov of 500 and 20 bytes of top-level boxes give 628.
    const std::size_t sampleStart = head.size() + moovSize + afterMoov.size() + topLevel.size() + 8;
    if (track) Append(inMoov, SideTrak(samples, std::uint32_t(sampleStart)));

    Bytes out = head;
    Append(out, Box("moov", Concat({moovChildren, inMoov})));
    Append(out, afterMoov);
    Append(out, topLevel);
    if (track) Append(out, Box("mdat", sampleData));
    return out;
}

// The offset counts from the start of the whole data, for nested boxes too, and the size includes
// the header.
struct TopBox {
    std::string type;
    std::size_t offset, size;
};

// Walks the sibling boxes between from and to without descending into them. A size field of 1
// means that a 64-bit size follows the type, and 0 means that the box runs to the end of the
// range. Fewer than 8 bytes left at the end are ignored.
std::vector<TopBox> ListBoxes(std::span<const std::byte> data, std::size_t from, std::size_t to) {
    std::vector<TopBox> boxes;
    while (from + 8 <= to) {
        std::uint64_t size = (std::uint64_t(data[from]) << 24) | (std::uint64_t(data[from + 1]) << 16) |
                             (std::uint64_t(data[from + 2]) << 8) | std::uint64_t(data[from + 3]);
        if (size == 1 && from + 16 <= to) {
            size = 0;
            for (int i = 0; i < 8; ++i) size = (size << 8) | std::uint64_t(data[from + 8 + i]);
        } else if (size == 0) {
            size = to - from;
        }
        // A size below 8 would not even cover the header, and one of 0 from the 64-bit field would
        // keep the loop in place forever.
        if (size < 8 || from + size > to) throw std::runtime_error("damaged MP4 given to the graft");
        std::string type(4, ' ');
        for (int i = 0; i < 4; ++i) type[i] = char(data[from + 4 + i]);
        boxes.push_back({type, from, std::size_t(size)});
        from += size;
    }
    return boxes;
}

// Copies a box tree, dropping the sample-group boxes the camera never writes
// (the reader stops at unknown boxes) and moving chunk offsets by delta.
Bytes CopyForCamera(std::span<const std::byte> data, const TopBox& box, std::int64_t delta) {
    static const std::vector<std::string> containers = {"moov", "trak", "mdia", "minf", "stbl"};
    const auto bytes = data.subspan(box.offset, box.size);
    if (box.type == "stco" || box.type == "co64") {
        Bytes copy(bytes.begin(), bytes.end());
        const std::size_t width = box.type == "stco" ? 4 : 8;
        // The entry count sits at byte 12, after the 8-byte header and 4 bytes of version and
        // flags, and the entries start at 16. The loop below also stops at the end of the box, in
        // case the count promises more than it holds.
        const std::size_t count = (std::size_t(copy[12]) << 24) | (std::size_t(copy[13]) << 16) |
                                  (std::size_t(copy[14]) << 8) | std::size_t(copy[15]);
        for (std::size_t i = 0; i < count && 16 + (i + 1) * width <= copy.size(); ++i) {
            std::uint64_t v = 0;
            for (std::size_t k = 0; k < width; ++k) v = (v << 8) | std::uint64_t(copy[16 + i * width + k]);
            // The delta is negative when the media data moves towards the start of the file: 5000
            // with a delta of -400 becomes 4600.
            v = std::uint64_t(std::int64_t(v) + delta);
            for (std::size_t k = 0; k < width; ++k) copy[16 + i * width + k] = std::byte(v >> (8 * (width - 1 - k)));
        }
        return copy;
    }
    // Boxes of other types are copied whole, including whatever is nested inside them.
    if (std::find(containers.begin(), containers.end(), box.type) == containers.end())
        return Bytes(bytes.begin(), bytes.end());
    Bytes children;
    for (const TopBox& child : ListBoxes(data, box.offset + 8, box.offset + box.size)) {
        if (child.type == "sgpd" || child.type == "sbgp") continue;
        Append(children, CopyForCamera(data, child, delta));
    }
    // Box computes the size anew, since dropping children makes this box and the ones around it
    // smaller.
    return Box(box.type, children);
}

}  // namespace

Bytes MakeCameraFile(const SideData& side, const CameraFileOptions& options) {
    // No media data is written for the video track. The file has an mdat just when the side track
    // needs one for its samples.
    Bytes head = FtypBox();
    if (options.vendorTag) Append(head, VendorTagBox());
    // Version 0: flags, two times, the time scale (ms) and the length.
    const Bytes mvhd = options.lengthMs == 0 ? Zeros(100)
                                             : Concat({Zeros(12), U32BE(1000), U32BE(options.lengthMs), Zeros(80)});
    const Bytes moovChildren = Concat({Box("mvhd", mvhd), Mp4VideoTrak(options.videoFrames)});
    return AssembleFromMoov(head, moovChildren, {}, side, options.placement);
}

// Lays the file out as ftyp, optional tag, mdat, moov, then the side data. Other top-level boxes
// of the input are left out, and a missing ftyp, mdat or moov throws. The side data comes after
// the media data, so it cannot shift the video and sound chunks.
Bytes GraftCameraBoxes(std::span<const std::byte> mp4, const SideData& side, const CameraFileOptions& options) {
    const std::vector<TopBox> top = ListBoxes(mp4, 0, mp4.size());
    auto find = [&top](std::string_view type) {
        const auto it = std::find_if(top.begin(), top.end(), [type](const TopBox& b) { return b.type == type; });
        if (it == top.end()) throw std::runtime_error("MP4 without " + std::string(type));
        return *it;
    };
    const TopBox ftyp = find("ftyp"), mdat = find("mdat"), moov = find("moov");

    Bytes head(mp4.begin() + std::ptrdiff_t(ftyp.offset), mp4.begin() + std::ptrdiff_t(ftyp.offset + ftyp.size));
    if (options.vendorTag) Append(head, VendorTagBox());
    // Must be taken before mdat is appended, while the size of head is still the position where
    // mdat will start. With 96 bytes of head and an mdat that stood at 5000, the delta is -4904.
    const std::int64_t delta = std::int64_t(head.size()) - std::int64_t(mdat.offset);
    Append(head,
           Bytes(mp4.begin() + std::ptrdiff_t(mdat.offset), mp4.begin() + std::ptrdiff_t(mdat.offset + mdat.size)));

    const Bytes copied = CopyForCamera(mp4, moov, delta);
    // Strips the 8-byte moov header, because AssembleFromMoov wraps the children in a new moov
    // together with the side data.
    const Bytes moovChildren(copied.begin() + 8, copied.end());
    return AssembleFromMoov(head, moovChildren, {}, side, options.placement);
}

}  // namespace lkv::test
