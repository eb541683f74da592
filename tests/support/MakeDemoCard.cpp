// SPDX-License-Identifier: GPL-3.0-or-later
// lkv-demo-card DIR: a card as the camera leaves it, for people trying the
// player and for tests: recordings in the root, in Event/ and in Normal/,
// real H.264/AAC video with the recording's clock burned in, a drive through
// Tokyo with a few lost fixes, a G-sensor trace with a braking bump, and the
// side data in every form the camera writes.

#include "CameraFile.h"
#include "FfmpegClip.h"
#include "TempDir.h"

#include "media/DataDirStruct.h"
#include "media/RecordingTime.h"
#include "platform/text/Unicode.h"

#include <cmath>
#include <cstdio>
#include <iostream>
#include <random>

namespace {

using namespace lkv;
using namespace lkv::test;

struct Waypoint {
    double lat, lon;
};

// Shinjuku to Tokyo Station along the main roads, roughly.
const Waypoint kRoute[] = {
    {35.690921, 139.700258}, {35.688663, 139.705467}, {35.686420, 139.713015}, {35.684340, 139.722340},
    {35.683420, 139.731890}, {35.682810, 139.741900}, {35.681900, 139.752300}, {35.681236, 139.767125},
};

constexpr double kMetresPerDegreeLat = 111'320.0;

class Drive {
  public:
    // Moves speedKmh for one second along the route.
    Waypoint Advance(double speedKmh) {
        double metres = speedKmh / 3.6;
        while (metres > 0 && leg_ + 1 < std::size(kRoute)) {
            const Waypoint a = kRoute[leg_], b = kRoute[leg_ + 1];
            const double dy = (b.lat - a.lat) * kMetresPerDegreeLat;
            const double dx = (b.lon - a.lon) * kMetresPerDegreeLat * std::cos(a.lat * M_PI / 180);
            const double length = std::hypot(dx, dy);
            const double left = length * (1 - along_);
            if (metres < left) {
                along_ += metres / length;
                metres = 0;
            } else {
                metres -= left;
                along_ = 0;
                ++leg_;
            }
        }
        if (leg_ + 1 >= std::size(kRoute)) return kRoute[std::size(kRoute) - 1];
        const Waypoint a = kRoute[leg_], b = kRoute[leg_ + 1];
        return {a.lat + (b.lat - a.lat) * along_, a.lon + (b.lon - a.lon) * along_};
    }

  private:
    std::size_t leg_ = 0;
    double along_ = 0;
};

struct Recording {
    const char* folder;  // "" for the root
    const char* name;
    SidePlacement placement;
    bool speeds;        // the camera's own speed figures
    int lostFixesFrom;  // first second without a fix, -1 for none
    int brakingAt;      // second of a hard stop, -1 for none
    int startFixAt;     // fixes before this second are warnings (receiver warming up)
};

const Recording kRecordings[] = {
    {"", "R260812_083000fn.mp4", SidePlacement::TopLevel, true, -1, -1, 3},
    {"", "R260812_083010fn.mp4", SidePlacement::InUdat, false, 5, -1, 0},
    {"Normal", "R260812_083020fn.mp4", SidePlacement::SideTrack, true, -1, -1, 0},
    {"Normal", "R260812_083030fn.mp4", SidePlacement::TopLevel, false, -1, -1, 0},
    {"Normal", "R260812_083040fn.mp4", SidePlacement::InUdat, true, 2, -1, 0},
    {"Event", "R260812_083050fe.mp4", SidePlacement::SideTrack, true, -1, 4, 0},
    {"Event", "R260812_083100fe.mp4", SidePlacement::TopLevel, false, -1, 2, 0},
    {"Event", "R260812_083110fe_parking.mov", SidePlacement::TopLevel, false, -1, 5, 0},
};

constexpr double kClipSeconds = 10;
// The camera keeps Tokyo's clock in its file names; its receiver speaks UTC.
constexpr std::int64_t kCameraZoneSeconds = 9 * 3600;
constexpr int kSensorRate = 10;  // readings a second

std::int64_t EpochOf(const std::string& name) {
    const auto time = ParseRecordingNameTime(DecodeUtf8(LowerName(name)));
    return time ? WallClockSeconds(*time).value_or(0) : 0;
}

SideData SideDataFor(const Recording& r, Drive& drive, std::mt19937& random) {
    SideData side;
    std::normal_distribution<float> noise(0.0f, 0.03f);
    const std::int64_t epoch = EpochOf(r.name);
    for (int s = 0; s < int(kClipSeconds); ++s) {
        double speed = 38 + 12 * std::sin((epoch + s) / 9.0);
        if (r.brakingAt >= 0 && s > r.brakingAt) speed = 0;
        const Waypoint at = drive.Advance(speed);
        const double knots = speed / 1.852;
        const std::int64_t utc = epoch + s - kCameraZoneSeconds;
        const int secondOfDay = int(((utc % 86400) + 86400) % 86400);
        const std::string iso = IsoWallClock(utc);  // YYYY-MM-DDTHH:MM:SS
        const std::string date = iso.substr(8, 2) + iso.substr(5, 2) + iso.substr(2, 2);
        const bool lost = r.lostFixesFrom >= 0 && s >= r.lostFixesFrom && s < r.lostFixesFrom + 2;
        const char status = (lost || s < r.startFixAt) ? 'V' : 'A';
        side.gpsSentences.push_back(RmcSentence(status, status == 'A' ? at.lat : 0, status == 'A' ? at.lon : 0,
                                                status == 'A' ? knots : 0, "GP", secondOfDay, date));
        if (r.speeds) side.speeds.push_back(status == 'A' ? int(std::lround(speed)) : -1);
        for (int k = 0; k < kSensorRate; ++k) {
            const double t = s + double(k) / kSensorRate;
            float x = noise(random), y = noise(random), z = 1.0f + noise(random);
            if (r.brakingAt >= 0) {
                const double dt = t - r.brakingAt;
                if (dt >= 0 && dt < 1.2) x -= float(1.4 * std::exp(-dt * 3) * std::sin(dt * 6));
                if (dt >= 0 && dt < 0.6) z += float(0.5 * std::sin(dt * 10));
            }
            side.gsensor.push_back({x, y, z});
        }
    }
    return side;
}

}  // namespace

int main(int argc, char** argv) {
    if (argc != 2) {
        std::cerr << "usage: lkv-demo-card DIR\n";
        return 2;
    }
    const std::filesystem::path card = argv[1];
    try {
        TempDir work;
        Drive drive;
        std::mt19937 random(20260812);
        for (const Recording& r : kRecordings) {
            const auto folder = card / r.folder;
            std::filesystem::create_directories(folder);
            // A ".mov" keeps the QuickTime layout ftyp, mdat, moov and carries no tag.
            const bool mov = std::filesystem::path(r.name).extension() == ".mov";
            const auto plain = work / (mov ? "plain.mov" : "plain.mp4");
            MakeFfmpegClip(plain, {.width = 1280, .height = 720, .seconds = kClipSeconds, .clock = EpochOf(r.name)});
            const SideData side = SideDataFor(r, drive, random);
            WriteBytes(folder / r.name, GraftCameraBoxes(ReadBytes(plain), side, {r.placement, !mov}));
            std::cout << (folder / r.name).string() << '\n';
        }
        // Files that are not the camera's: the player leaves them out.
        MakeFfmpegClip(card / "holiday.mp4", {.seconds = 2});
        MakeFfmpegClip(card / "R260812_090000fn.mp4", {.seconds = 2});  // no vendor tag
    } catch (const std::exception& e) {
        std::cerr << "lkv-demo-card: " << e.what() << '\n';
        return 1;
    }
    return 0;
}
