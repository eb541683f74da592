// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// Fakes behind every port of the playback controller, and a rig that wires
// them together. The displays keep a log of the calls in order.

#include <algorithm>
#include <cmath>
#include <functional>
#include <map>
#include <optional>
#include <string>
#include <vector>

#include "app/view/playback/PlaybackController.h"
#include "platform/MessageIds.h"

namespace lkv::test {

// Records what it is told and answers with what the test has set. Nothing advances by itself, so a
// test decides on each tick what the engine reports.
struct FakeEngine : EngineControl {
    // Ids are never reused within a rig, so a test can tell a stale player from the current one.
    PlayerId nextId = 2;
    bool openFails = false;
    // Players opened and not yet closed. An id left here after a stop is a player the controller
    // forgot to close.
    std::vector<PlayerId> open;
    std::vector<std::string> opened;  // folder/file of every Open
    double fraction = 0;
    std::int64_t seconds = 0;
    double duration = 60;
    bool ended = false;
    // Called by PositionFraction, e.g. to model the engine reaching the end
    // between the two queries.
    std::function<void()> afterFraction;
    int resumes = 0, holds = 0, steps = 0, blanks = 0;
    std::vector<double> speeds, seeks;
    // The volume differs from the 64 that FakeDisplays starts with, so a test can see whether the
    // controller has set it.
    int volume = 50, brightness = 0;
    int recoveryBegun = 0;
    RecoveryProgress recovery = RecoveryProgress::kIdle;

    PlayerId Open(const std::filesystem::path& folder, const std::string& fileName) override {
        // Recorded before the failure check, so that attempts which fail are counted too.
        opened.push_back((folder / fileName).string());
        if (openFails) return kNoPlayer;
        open.push_back(nextId);
        nextId += 2;
        return open.back();
    }
    // Erasing an id that is not in the list does nothing, so a second close goes unnoticed here.
    void Close(PlayerId p) override { std::erase(open, p); }
    void SetVisible(PlayerId, bool) override {}
    void Resume(PlayerId) override { ++resumes; }
    void HoldPaused(PlayerId) override { ++holds; }
    void PauseOrStep(PlayerId) override { ++steps; }
    void SetSpeed(PlayerId, double rate) override { speeds.push_back(rate); }
    void SeekToFraction(PlayerId, double f) override { seeks.push_back(f); }
    std::int64_t PositionSeconds(PlayerId) override { return seconds; }
    double PositionFraction(PlayerId) override {
        // Copied before the callback runs: a change the callback makes to fraction, seconds or
        // ended is seen by the next query and not by this one.
        const double f = fraction;
        if (afterFraction) afterFraction();
        return f;
    }
    double DurationSeconds(PlayerId) override { return duration; }
    bool HasEnded(PlayerId) override { return ended; }
    void BlankVideo() override { ++blanks; }
    void SetVolume(int v) override { volume = v; }
    void SetBrightnessOffset(int o) override { brightness = o; }
    void BeginRecoverRenderers() override {
        ++recoveryBegun;
        // Stays pending until the test sets another value, since the poll only reads it.
        recovery = RecoveryProgress::kPending;
    }
    RecoveryProgress PollRecoverRenderers() override { return recovery; }
};

struct FakeDisplays : PlaybackDisplays {
    // Only calls whose order matters to a test are written here; volume, rate, brightness and the
    // texts other than the speed just keep their last value.
    std::vector<std::string> log;
    int positionMax = 100, position = 0;
    // The middle settings: rate 5 is normal speed and brightness 15 is an offset of 0.
    int volume = 64, rate = 5, brightness = 15;
    std::string speedText = "    ---", rateText = "X 1.0", timeText;
    // Empty until the controller first reports a state, so "never told" differs from "told false".
    // The buttons and map notices below work the same way.
    std::optional<bool> mutedShown;
    int needle = -1;
    std::optional<bool> playingButtons;
    std::vector<std::array<float, 3>> graph;
    int graphResets = 0;
    int cursor = 0;
    std::array<float, 3> readouts{};
    std::array<int, 2> fixCount{};
    // 1 stands for a loaded page and -1 for one that is not there yet. Each host has its own
    // answer, so the two maps can become ready on different ticks.
    std::array<int, 2> ready{1, 1};             // what CheckMapReady answers per host
    std::array<bool, 2> connected{true, true};  // what SendDrivePath / ShowMapPosition answer
    std::array<int, 2> pathsDelivered{};
    std::array<int, 2> positionsShown{};
    std::array<std::optional<bool>, 2> notice;
    std::vector<ids::StringId> messages;
    std::vector<std::filesystem::path> messageFiles;  // the file each box names, if it names one
    std::function<void(ids::StringId)> onMessage;  // e.g. a nested event loop
    int leftFullScreen = 0, focus = 0;

    // The enum value is the index into the two-element arrays above, and also the number written
    // in the log.
    static std::size_t I(MapHost h) { return static_cast<std::size_t>(h); }
    void SetPositionRange(int maximum) override {
        positionMax = maximum;
        log.push_back("range " + std::to_string(maximum));
    }
    void SetPositionSliders(int p) override {
        position = p;
        log.push_back("position " + std::to_string(p));
    }
    void SetVolumeSliders(int p) override { volume = p; }
    void SetRateSliders(int p) override { rate = p; }
    void SetBrightnessSliders(int p) override { brightness = p; }
    void SetSpeedText(std::string_view text) override {
        speedText = text;
        log.push_back("speed " + speedText);
    }
    void SetRateText(std::string_view text) override { rateText = text; }
    void SetTimeText(std::string_view text) override { timeText = text; }
    void SetSpeedNeedle(int shown) override { needle = shown; }
    void ShowMuted(bool muted) override { mutedShown = muted; }
    void ShowPlayingButtons(bool playing) override { playingButtons = playing; }
    // Cursor and readouts go back to zero along with the samples, so a test sees no value left
    // from the recording before.
    void ResetGraph() override {
        ++graphResets;
        graph.clear();
        cursor = 0;
        readouts = {};
    }
    void AddGraphSample(const GSensorSample& s) override { graph.push_back({s.x, s.y, s.z}); }
    void SetGraphCursor(int percent) override {
        cursor = percent;
        log.push_back("cursor " + std::to_string(percent));
    }
    void SetGraphReadouts(float x, float y, float z) override {
        readouts = {x, y, z};
        log.push_back("readouts");
    }
    void SetMapFixCount(MapHost h, int count) override { fixCount[I(h)] = count; }
    int CheckMapReady(MapHost h) override {
        log.push_back("ready? " + std::to_string(I(h)));
        return ready[I(h)];
    }
    bool SendDrivePath(MapHost h, const std::string&, const std::string&) override {
        // Logged before the connection is looked at: the log shows every attempt, pathsDelivered
        // only those that got through. ShowMapPosition does the same with positionsShown.
        log.push_back("path " + std::to_string(I(h)));
        if (!connected[I(h)]) return false;
        ++pathsDelivered[I(h)];
        return true;
    }
    bool ShowMapPosition(MapHost h, const GpsTrackPoint&) override {
        log.push_back("moveto " + std::to_string(I(h)));
        if (connected[I(h)]) ++positionsShown[I(h)];
        return connected[I(h)];
    }
    void ShowMapNotice(MapHost h, bool show) override {
        notice[I(h)] = show;
        log.push_back(std::string("notice ") + std::to_string(I(h)) + (show ? " on" : " off"));
    }
    void ShowMessage(ids::StringId id) override {
        messages.push_back(id);
        // Called after the message is stored, so a callback that re-enters the controller already
        // finds it in the list.
        if (onMessage) onMessage(id);
    }
    void ShowFileMessage(ids::StringId id, const std::filesystem::path& file) override {
        // The file is stored before ShowMessage runs the callback. The id goes into messages as
        // well, so that list covers both kinds of box.
        messageFiles.push_back(file);
        ShowMessage(id);
    }
    void LeaveFullScreen() override { ++leftFullScreen; }
    void TakeFocus() override { ++focus; }
};

struct FakePlaylist : PlaylistAccess {
    std::vector<std::optional<std::string>> rows;
    int mark = -1;
    int selected = 0;
    int repaints = 0;

    int RowCount() const override { return static_cast<int>(rows.size()); }
    // A row outside the list throws and fails the test. A row that exists but has no name is
    // modelled by an empty optional.
    std::optional<std::string> RowName(int row) const override { return rows.at(static_cast<std::size_t>(row)); }
    int SelectionMark() const override { return mark; }
    int SelectedCount() const override { return selected; }
    void MarkPlayingRow(int row) override {
        // Marks and selects the one row as the real list does, so Play, Next and Previous find the
        // playing row selected unless the test changes it.
        mark = row;
        selected = 1;
    }
    void RepaintRows() override { ++repaints; }
};

struct FakeRecording {
    std::int32_t frameCount = 300;
    std::vector<GpsTrackPoint> gps;
    std::vector<GSensorSample> gsensor;
    std::vector<std::int32_t> speed;
    std::optional<playback::WallTime> start;
    FileAccess access = FileAccess::kReadable;
    // False makes PathOf answer nullopt, for a recording that is listed but has no file behind it.
    bool hasPath = true;
};

struct FakeRecordings : RecordingSource {
    std::map<std::string, FakeRecording> byName;
    std::vector<std::string> dropped;
    std::vector<std::string> read;

    std::optional<std::filesystem::path> PathOf(const std::string& name) const override {
        const auto it = byName.find(name);
        if (it == byName.end() || !it->second.hasPath) return std::nullopt;
        // One fixed folder for every recording. Nothing is read from disk, so the path need not
        // exist.
        return std::filesystem::path("/media/card/Normal") / name;
    }
    FileAccess CheckAccess(const std::filesystem::path& path) const override {
        // Looks up by file name alone and throws for an unknown one, so a path has to come from
        // PathOf.
        return byName.at(path.filename().string()).access;
    }
    RecordingSideData ReadSideData(const std::string& name) override {
        read.push_back(name);
        const FakeRecording& r = byName.at(name);
        // The values are matched by position, so this order has to follow the fields of
        // RecordingSideData. They are copies: a change to the recording after this call does not
        // reach the controller.
        return {r.frameCount, r.gps, r.gsensor, r.speed, r.start};
    }
    // Only notes the name. The recording stays in byName and can be played again.
    void DropSideData(const std::string& name) override { dropped.push_back(name); }
};

struct FakeTimers : PlaybackTimers {
    bool tick = false;
    int tickPeriod = 0;
    // Holds the period while the timer runs and is empty when it is stopped, so a test can check
    // both at once. No real timer exists; tests call OnKeepAlive themselves.
    std::optional<int> keepAlive;
    int keepAliveStarts = 0;
    void StartTick(int ms) override {
        tick = true;
        tickPeriod = ms;
    }
    void StopTick() override { tick = false; }
    bool TickRunning() const override { return tick; }
    void StartKeepAlive(int ms) override {
        keepAlive = ms;
        ++keepAliveStarts;
    }
    void StopKeepAlive() override { keepAlive.reset(); }
};

struct FakeScreenSaver : ScreenSaver {
    int timeout = 30;
    int resets = 0;
    bool inhibited = false;
    bool busAnswers = false;  // a desktop service takes the inhibit
    int TimeoutSeconds() override { return timeout; }
    void ResetIdle() override { ++resets; }
    bool Inhibit(bool on) override {
        inhibited = on;
        // Tells whether a desktop service has taken the inhibit. The request itself is kept in
        // inhibited even when the answer is false.
        return on && busAnswers;
    }
};

// A valid fix at a usable position with a speed.
inline GpsTrackPoint Fix(double knots, bool valid = true) {
    GpsTrackPoint p;
    // A and V are the status letters of an NMEA RMC sentence: A for a valid fix, V for one not to
    // be used.
    p.status = valid ? 'A' : 'V';
    p.isRmc = 1;
    p.northSouth = 'N';
    p.eastWest = 'E';
    p.latDegrees = 37;
    p.latMicro = 500000;
    p.lonDegrees = 127;
    p.lonMicro = 25000;
    p.speedKnots = knots;
    return p;
}

struct PlaybackRig {
    FakeEngine engine;
    FakeDisplays displays;
    FakePlaylist playlist;
    FakeRecordings recordings;
    FakeTimers timers;
    FakeScreenSaver screenSaver;
    NowPlaying now;  // what plays and what is selected: the rig asserts on it
    // Declared last because it is built from references to the members above: they exist before it
    // and are destroyed after it.
    PlaybackController controller{{engine, displays, playlist, recordings, timers, screenSaver}, now};

    // Rows named r0, r1, … each a 300-frame recording without side data.
    explicit PlaybackRig(int rows = 3) {
        for (int i = 0; i < rows; ++i) {
            // Row 1 becomes R260812083010fn.mp4. Each row number gives a different name, which the
            // map needs as its key.
            const std::string name = "R2608120830" + std::to_string(i) + "0fn.mp4";
            playlist.rows.push_back(name);
            recordings.byName[name] = FakeRecording{};
        }
    }
    // A reference, so a test can change the recording in place. Do so before PlayRow, which reads
    // the side data when the row is opened. A row outside the list throws.
    FakeRecording& Recording(int row) { return recordings.byName.at(*playlist.rows.at(std::size_t(row))); }
    // One tick at a playing position.
    void TickAt(double fraction, std::int64_t second) {
        // The values stay set after the tick, so a plain OnTick later reports the same position
        // again.
        engine.fraction = fraction;
        engine.seconds = second;
        controller.OnTick();
    }
    void TickAtEnd() {
        // At the end the engine has no position to give: both queries answer -1, and ended tells
        // this from a position that is not known yet.
        engine.fraction = -1;
        engine.seconds = -1;
        engine.ended = true;
        controller.OnTick();
    }
};

}  // namespace lkv::test
