// SPDX-License-Identifier: GPL-3.0-or-later
#include "Commands.h"
#include "JsonWriter.h"

#include "media/ContainerProbe.h"
#include "media/DataDirStruct.h"
#include "media/RecordingMetadata.h"

#include <iostream>

namespace lkv::inspect {

namespace {

// The container kind a recording's name gives, 0 for neither.
int KindFromName(const std::filesystem::path& path) {
    // The searches below are for lower-case endings, so the name goes through LowerName first.
    const std::string name = LowerName(path.filename().native());
    // The text may stand anywhere in the name, so "a.mp4.bak" counts as MP4. A name with both
    // endings also counts as MP4, because this test comes first.
    if (name.find(".mp4") != std::string::npos) return ContainerMp4;
    if (name.find(".mov") != std::string::npos) return ContainerMov;
    return 0;
}

// A zero character, as in a field that was never filled, is written as an empty string and not as
// an escaped NUL.
void WriteChar(JsonWriter& json, char c) { json.String(c ? std::string_view(&c, 1) : std::string_view()); }

void WritePoint(JsonWriter& json, const GpsTrackPoint& p) {
    json.BeginObject();
    json.Key("status");
    WriteChar(json, p.status);
    json.Key("isRmc").Int(p.isRmc);
    json.Key("fillState").Int(p.fillState);
    json.Key("northSouth");
    WriteChar(json, p.northSouth);
    json.Key("eastWest");
    WriteChar(json, p.eastWest);
    json.Key("latDegrees").Int(p.latDegrees);
    json.Key("latMicro").Int(p.latMicro);
    json.Key("lonDegrees").Int(p.lonDegrees);
    json.Key("lonMicro").Int(p.lonMicro);
    json.Key("speedKnots").Double(p.speedKnots);
    json.EndObject();
}

// Writes whatever m holds even when ok is false, so the object has the same keys for a failed read
// as for a good one.
void WriteMetadata(JsonWriter& json, bool ok, const RecordingMetadata& m) {
    json.BeginObject();
    json.Key("ok").Bool(ok);
    json.Key("videoFrameCount").Int(m.videoFrameCount);
    json.Key("sideSampleCount").Int(m.sideSampleCount);
    json.Key("gps").BeginArray();
    // Limits the count to what the vector holds, and a negative count to 0, so the loop cannot run
    // past the end. The samples and speeds below are limited in the same way.
    const std::size_t points = std::min<std::size_t>(std::max(m.gpsCount, 0), m.gpsPoints.size());
    for (std::size_t i = 0; i < points; ++i) WritePoint(json, m.gpsPoints[i]);
    json.EndArray();
    json.Key("gsensor").BeginArray();
    const std::size_t samples = std::min<std::size_t>(std::max(m.gsensorCount, 0), m.gsensorSamples.size());
    for (std::size_t i = 0; i < samples; ++i) {
        const GSensorSample& s = m.gsensorSamples[i];
        // Each sample is a bare array in the order x, y, z.
        json.BeginArray().Float(s.x).Float(s.y).Float(s.z).EndArray();
    }
    json.EndArray();
    json.Key("speed").BeginArray();
    const std::size_t speeds = std::min<std::size_t>(std::max(m.speedCount, 0), m.speedValues.size());
    for (std::size_t i = 0; i < speeds; ++i) json.Int(m.speedValues[i]);
    json.EndArray();
    json.EndObject();
}

}  // namespace

// Prints what each probe makes of the file, also when the file turns out not to be a recording:
// the JSON is complete before the exit code is decided. Only a wrong argument count or a file that
// cannot be opened ends without JSON.
int InspectFile(Args args) {
    if (args.size() != 1) return UsageError("file takes one PATH");
    const std::filesystem::path path = args[0];
    if (!FileSource(path, FileLock::Shared).IsOpen()) {  // closed again before the probes lock it
        std::cerr << "lkv-inspect: cannot read " << path.native() << '\n';
        return kExitBadInput;
    }

    RecordingMetadata metadata;
    // Tells the two kinds of failure apart at the end: if it is still None after a failed read,
    // the file could be read but is not a recording.
    OpenFailure failure = OpenFailure::None;
    const bool layout = ProbeContainerLayout(path);
    const int kind = KindFromName(path);
    // The camera probe needs a container kind. Without one it is skipped, and the output shows
    // null in place of the 0 stored here.
    const int camera = kind ? ProbeCameraFile(kind, path) : 0;
    const bool ok = ReadRecordingMetadata(metadata, path, &failure);

    JsonWriter json(std::cout);
    json.BeginObject();
    json.Key("path").String(path.native());
    json.Key("layoutProbe").Bool(layout);
    json.Key("cameraProbe");
    if (kind)
        json.Int(camera);
    else
        json.Null();
    json.Key("metadata");
    WriteMetadata(json, ok, metadata);
    json.EndObject();
    std::cout << '\n';

    // The message follows the JSON and goes to standard error, so the output stays parseable when
    // the command fails.
    if (!ok) {
        std::cerr << "lkv-inspect: " << path.native()
                  << (failure == OpenFailure::None ? ": not a recording (no \"ftyp\" box first)\n"
                                                   : ": cannot be read\n");
        return kExitBadInput;
    }
    return kExitOk;
}

}  // namespace lkv::inspect
