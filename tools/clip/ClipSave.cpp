// SPDX-License-Identifier: GPL-3.0-or-later
#include "ClipSave.h"

#include "BurnIn.h"
#include "CameraBoxGraft.h"
#include "ClipSideData.h"

#include "media/Coordinate.h"
#include "media/DataDirStruct.h"
#include "media/RecordingTime.h"
#include "tools/gpx/GpxWriter.h"

#include <fcntl.h>
#include <unistd.h>

#include <cerrno>
#include <cmath>
#include <cstring>
#include <random>

namespace lkv {

namespace {

// A file under a temporary name in the target's folder, removed unless it
// was renamed into place.
class TempFile {
  public:
    explicit TempFile(const std::filesystem::path& beside, const char* role) {
        std::random_device random;
        // The random number keeps two saves to the same name apart: trip.mp4 with the role "media"
        // gives something like ".trip.mp4.media-12345.partial". Staying in the target's folder
        // lets MoveTo be a plain rename within one directory.
        path_ = beside.parent_path() /
                ("." + beside.filename().string() + "." + role + "-" + std::to_string(random()) + ".partial");
    }
    ~TempFile() {
        if (!path_.empty()) {
            std::error_code ignored;
            std::filesystem::remove(path_, ignored);
        }
    }
    TempFile(const TempFile&) = delete;
    TempFile& operator=(const TempFile&) = delete;

    const std::filesystem::path& path() const { return path_; }
    std::string MoveTo(const std::filesystem::path& target) {
        std::error_code ec;
        std::filesystem::rename(path_, target, ec);
        if (ec) return ec.message();
        // An emptied path tells the destructor that nothing is left to remove. After a failed
        // rename the path stays, so the file still goes with the object.
        path_.clear();
        return {};
    }

  private:
    std::filesystem::path path_;
};

// Writes the whole text and syncs it to disk; returns an empty string on success, otherwise the
// system's error text. A failed open leaves diskFull as it was, so the caller sets it to false
// first.
std::string WriteDocument(const std::filesystem::path& path, const std::string& text, bool& diskFull) {
    const int fd = ::open(path.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0666);
    if (fd < 0) return std::strerror(errno);
    std::size_t done = 0;
    while (done < text.size()) {
        const ssize_t n = ::write(fd, text.data() + done, text.size() - done);
        // A signal can interrupt the call before any byte is written, so it is tried again. A
        // short write is no error either: done moves forward and the loop sends the rest.
        if (n < 0 && errno == EINTR) continue;
        if (n <= 0) {
            const int error = errno;
            ::close(fd);
            diskFull = error == ENOSPC || error == EDQUOT;
            return std::strerror(error);
        }
        done += std::size_t(n);
    }
    const bool synced = ::fsync(fd) == 0;
    const int error = errno;
    // Close stands first in the condition so that the descriptor is released even when the sync
    // failed.
    if (::close(fd) != 0 || !synced) {
        diskFull = error == ENOSPC || error == EDQUOT;
        return std::strerror(error);
    }
    return {};
}

// Makes the renames themselves last through a power loss, since a new name is stored in the folder
// and not in the file. It is best effort: a folder that cannot be opened or synced does not turn a
// finished save into a failure.
void SyncFolder(const std::filesystem::path& folder) {
    const int fd = ::open(folder.empty() ? "." : folder.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (fd < 0) return;
    ::fsync(fd);
    ::close(fd);
}

// Decides whether a GPX is written at all. The loop stops at the smaller of gpsCount and the
// array's size, so a count larger than the array is harmless.
bool HasUsableFix(const RecordingMetadata& m) {
    for (std::int32_t i = 0; i < m.gpsCount && std::size_t(i) < m.gpsPoints.size(); ++i)
        if (IsUsableFix(m.gpsPoints[std::size_t(i)])) return true;
    return false;
}

ClipSaveResult Failed(std::string error, bool diskFull = false) {
    ClipSaveResult r;
    r.status = ClipSaveStatus::kFailed;
    r.error = std::move(error);
    r.diskFull = diskFull;
    return r;
}

}  // namespace

std::string OverlayLine(const ClipRequest& request, const RecordingMetadata& side, double clipSeconds,
                        double clipStart) {
    std::vector<std::string> parts;
    // The side data hold one entry per second, so second 7 covers clip times from 7.0 up to 8.0. A
    // negative time falls back to the first entry.
    const auto second = std::size_t(std::max(0.0, clipSeconds));
    if (request.firstSourceClock) {
        // Both offsets are added before the fraction is cut: a start of 12.6 and a clip time of
        // 0.5 give 13 whole seconds, where cutting each alone would give 12.
        const std::string iso = IsoWallClock(*request.firstSourceClock + std::int64_t(clipStart + clipSeconds));
        parts.push_back(iso.substr(0, 10) + " " + iso.substr(11));
    }
    const GpsTrackPoint* fix = second < side.gpsPoints.size() && second < std::size_t(std::max(side.gpsCount, 0)) &&
                                       IsUsableFix(side.gpsPoints[second])
                                   ? &side.gpsPoints[second]
                                   : nullptr;
    // Below zero means no figure, so a standstill still prints as 0. A recorded speed wins;
    // without one the fix's knots are converted, 25 knots giving 46.3 km/h and the text "46 km/h"
    // at one unit per km/h.
    double kmh = -1;
    if (second < side.speedValues.size() && side.speedValues[second] >= 0)
        kmh = side.speedValues[second];
    else if (fix)
        kmh = fix->speedKnots * 1.852;
    if (kmh >= 0) parts.push_back(std::to_string(std::lround(kmh * request.unitsPerKmh)) + " " + request.speedUnit);
    if (fix) parts.push_back(LatitudeText(*fix) + ", " + LongitudeText(*fix));
    std::string line;
    for (const std::string& p : parts) line += (line.empty() ? "" : "   ") + p;
    return line;
}

std::filesystem::path GpxBesideClip(const std::filesystem::path& clip) {
    std::filesystem::path gpx = clip;
    return gpx.replace_extension(".gpx");
}

std::string SuggestedClipName(const std::string& firstRecordingName, std::int64_t startSeconds) {
    const std::string iso = IsoWallClock(startSeconds);  // YYYY-MM-DDTHH:MM:SS
    const std::string date = iso.substr(2, 2) + iso.substr(5, 2) + iso.substr(8, 2);
    const std::string time = iso.substr(11, 2) + iso.substr(14, 2) + iso.substr(17, 2);
    std::u32string chars(firstRecordingName.begin(), firstRecordingName.end());
    // At least 16 characters are needed because the kind letters sit at positions 14 and 15, after
    // the leading letter, six date digits, an underscore and six time digits.
    if (firstRecordingName.size() >= 16 && ParseRecordingNameTime(chars))
        return firstRecordingName.substr(0, 1) + date + "_" + time + firstRecordingName.substr(14, 2) + ".mp4";
    return "clip_" + iso.substr(0, 4) + iso.substr(5, 2) + iso.substr(8, 2) + "_" + time + ".mp4";
}

// Runs in stages that each need the one before: plan the segments, write the media, cut the side
// data, graft the boxes, write the track, rename. Each early return lets the TempFile destructors
// clear what was written so far.
ClipSaveResult SaveClip(const ClipRequest& request, const ClipProgress& progress) {
    const std::vector<ClipSegment> segments = PlanClip(request.sources, request.fromSeconds, request.toSeconds);
    if (segments.empty()) {
        ClipSaveResult r;
        r.status = ClipSaveStatus::kNothingRecorded;
        r.error = "the stretch holds no recorded moment";
        return r;
    }
    std::error_code ec;
    if (!std::filesystem::is_directory(request.out.parent_path().empty() ? "." : request.out.parent_path(), ec))
        return Failed("the folder " + request.out.parent_path().string() + " does not exist");

    // The side data follow the picture: a copy starts at the key frame at or
    // before the start, a new encoding at the start itself.
    std::vector<RecordingMetadata> metadata(segments.size());
    // One entry per segment, in the same order. The pieces built in cut point into this vector, so
    // it must neither move nor shrink while cut is in use.
    for (std::size_t i = 0; i < segments.size(); ++i)
        ReadRecordingMetadata(metadata[i], request.sources[segments[i].source].path);
    const auto cut = [&](double firstFrom) {
        std::vector<ClipPiece> pieces;
        // Only the first piece takes its start from the caller; the later ones keep the planned
        // start.
        for (std::size_t i = 0; i < segments.size(); ++i)
            pieces.push_back({&metadata[i], request.sources[segments[i].source].durationSeconds,
                              i == 0 ? firstFrom : segments[i].fromSeconds, segments[i].toSeconds});
        return CutSideData(pieces);
    };

    TempFile media(request.out, "media");
    RecordingMetadata side;
    StreamCopyResult copied;
    if (request.burnIn) {
        // The side data must exist before encoding begins, because the overlay callback looks up
        // each moment's speed and position in them.
        side = cut(segments.front().fromSeconds);
        const double clipStart = request.sources[segments.front().source].startSeconds + segments.front().fromSeconds;
        copied = EncodeWithOverlay(
            request.sources, segments, media.path(),
            [&](double at) { return QString::fromStdString(OverlayLine(request, side, at, clipStart)); }, progress);
    } else {
        copied = CopyStreams(request.sources, segments, media.path(), progress);
        // The copy has to run first, as only then is the real start known: asked for 12.4 with a
        // key frame at 12.0, the side data are cut from 12.0.
        side = cut(copied.firstSourceStart);
    }
    if (copied.cancelled) {
        ClipSaveResult r;
        r.status = ClipSaveStatus::kCancelled;
        return r;
    }
    if (!copied.error.empty()) return Failed(copied.error, copied.diskFull);

    TempFile clip(request.out, "clip");
    std::vector<std::byte> boxes = VendorTagBox();
    const std::vector<std::byte> sideBoxes = SideDataBoxes(side);
    boxes.insert(boxes.end(), sideBoxes.begin(), sideBoxes.end());
    bool diskFull = false;
    if (std::string error = GraftBoxes(media.path(), clip.path(), boxes, &diskFull); !error.empty())
        return Failed(error, diskFull);

    ClipSaveResult result;
    // Turns a time within the first used recording into one on the common timeline: a recording
    // that starts at 60 and is entered at 12 gives 72.
    result.startSeconds = request.sources[segments.front().source].startSeconds + copied.firstSourceStart;
    result.seconds = copied.seconds;
    result.gpx = GpxBesideClip(request.out);

    // Stays empty when the stretch has no usable fix; the rename below and gpxWritten depend on
    // that.
    std::optional<TempFile> track;
    if (HasUsableFix(side)) {
        GpxWriter writer("LKV-20 Player");
        writer.AddTrack(request.out.filename().string(), side);
        track.emplace(result.gpx, "track");
        if (std::string error = WriteDocument(track->path(), writer.Finish(), diskFull); !error.empty())
            return Failed(error, diskFull);
    }

    // Nothing takes its final name until the clip and the track are both fully written, so an
    // error up to here leaves existing files untouched.
    if (std::string error = clip.MoveTo(request.out); !error.empty()) return Failed(error);
    if (track) {
        if (std::string error = track->MoveTo(result.gpx); !error.empty()) return Failed(error);
        result.gpxWritten = true;
    }
    SyncFolder(request.out.parent_path());
    return result;
}

}  // namespace lkv
