// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// Camera-style recordings: the vendor tag, the side-data boxes and track, in
// every place the camera puts them; synthetic files or grafted onto a real,
// playable MP4.

#include "BoxWriter.h"

#include "media/RecordingMetadata.h"

namespace lkv::test {

// "$" + body + "*" + its checksum in upper-case hex.
std::string NmeaSentence(std::string_view body);
// A $GPRMC sentence for a position in decimal degrees.
// date: the sentence's "ddmmyy" field (UTC), empty for none.
std::string RmcSentence(char status, double latitude, double longitude, double speedKnots,
                        std::string_view talker = "GP", int secondOfDay = 0, std::string_view date = "250516");
// The camera's 44-byte G-sensor text sample.
std::string GSensorText(float x, float y, float z);

Bytes FtypBox(std::string_view brand = "isom");
// A "free" box of size bytes with the vendor tag at its offset 51.
Bytes VendorTagBox(std::size_t size = 64, bool zeroAfterTag = true);
Bytes GpsrBox(const std::vector<std::string>& sentences);
Bytes SensBox(std::span<const GSensorSample> samples);
Bytes SpdpBox(std::span<const std::int32_t> speeds);
Bytes HdlrBox(std::string_view handler, bool quickTime = false);
Bytes StszBox(std::span<const std::uint32_t> sizes);
Bytes StszCountOnly(std::uint32_t sampleCount);  // constant-size table, as for video
Bytes StcoBox(std::span<const std::uint32_t> offsets);
Bytes Mp4VideoTrak(std::uint32_t frames);

struct SideData {
    std::vector<std::string> gpsSentences;
    std::vector<GSensorSample> gsensor;
    std::vector<std::int32_t> speeds;
};

enum class SidePlacement {
    TopLevel,   // "GPSR", "SENS", "SPDP" beside "moov"
    InUdat,     // the same boxes in a "udat" inside "moov"
    InUdta,     // inside "udta", where the reader does not look
    SideTrack,  // an "sdsm" track; speeds, which it cannot hold, go top-level
};

struct CameraFileOptions {
    SidePlacement placement = SidePlacement::TopLevel;
    bool vendorTag = true;
    std::uint32_t videoFrames = 300;
    std::uint32_t lengthMs = 0;  // the movie header's length; 0 leaves it unstated
};

// A small file that passes the camera checks; not playable.
Bytes MakeCameraFile(const SideData& side, const CameraFileOptions& options = {});

// The same boxes grafted onto an ordinary MP4 (such as ffmpeg writes): the
// result still plays, its chunk offsets moved with the media data.
Bytes GraftCameraBoxes(std::span<const std::byte> mp4, const SideData& side, const CameraFileOptions& options = {});

}  // namespace lkv::test
