// SPDX-License-Identifier: GPL-3.0-or-later
// One user's session with the real program, as a person meets it: the first
// start, the card from the command line, sound, pause, seeking in the graph
// and on the map, the sliders, full screen, capture, print, the accident
// report, the camera's settings, the information dialog, the end of the card,
// a folder opened through the playlist, a second start and Alt+F4. The steps
// run in order on one desktop; each failure names its step, and a step that
// cannot go on stops the ones after it. The map draws tiles from a loopback
// server, and the browser's network log shows that nothing else was asked for.
//
// With LKV_E2E_SCREENSHOTS=DIR set, the main steps' pictures are also written
// to DIR, small, for the README (scripts/screenshots).

#include <gtest/gtest.h>

#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QUrl>

#include <chrono>
#include <cstdlib>
#include <fstream>
#include <iostream>
#include <iterator>
#include <memory>
#include <regex>
#include <set>

#include "tests/e2e/DiskAudio.h"
#include "tests/program/ScreenChecks.h"
#include "tests/program/MapChecks.h"
#include "tests/program/PlayerRun.h"
#include "tests/program/ReportReadBack.h"
#include "tests/support/Process.h"
#include "tests/support/TempDir.h"
#include "tests/support/TileServerProcess.h"
#include "tests/support/Wait.h"

namespace lkv::test {
namespace {

using namespace std::chrono_literals;
using Clock = std::chrono::steady_clock;

constexpr char kPassword[] = "road-42";
constexpr QSize kScreen(1920, 1080);

// Inside the main window at its first size.
// The picture window: raised into the title bar and widened, as the layout places it.
const QRect kPicture(6, 17, 780, 585);

// The image less its outer rows and columns that are black throughout.
QImage WithoutBars(const QImage& image) {
    const QImage rgb = image.convertToFormat(QImage::Format_RGB32);
    const auto dark = [&](int x, int y) { return qGray(rgb.pixel(x, y)) < 8; };
    const auto blackRow = [&](int y) {
        for (int x = 0; x < rgb.width(); ++x)
            if (!dark(x, y)) return false;
        return true;
    };
    const auto blackColumn = [&](int x, int top, int bottom) {
        for (int y = top; y <= bottom; ++y)
            if (!dark(x, y)) return false;
        return true;
    };
    int top = 0, bottom = rgb.height() - 1;
    while (top < bottom && blackRow(top)) ++top;
    while (bottom > top && blackRow(bottom)) --bottom;
    int left = 0, right = rgb.width() - 1;
    while (left < right && blackColumn(left, top, bottom)) ++left;
    while (right > left && blackColumn(right, top, bottom)) --right;
    if (right - left < rgb.width() / 4 || bottom - top < rgb.height() / 4) return image;  // mostly black: as it is
    return image.copy(QRect(QPoint(left, top), QPoint(right, bottom)));
}
const QRect kPositionSlider(14, 608, 800, 18);
const QRect kRateReadout(900, 654, 48, 22);
const QRect kVolumeSlider(760, 637, 130, 16), kRateSlider(760, 657, 130, 16), kBrightnessSlider(760, 677, 130, 16);
const QPoint kVolumeReset(745, 646), kRateReset(745, 666), kBrightnessReset(745, 686);
const QPoint kNextButton(460, 664), kCaptureButton(504, 664), kReportButton(652, 664), kCloseButton(980, 16);
// On the pictures' ink: the buttons are shaped, and the gear's hole lets a click through.
const QPoint kInformationButton(844, 16), kCameraSettingsButton(870, 13);
// Inside the panels below it.
const QRect kGraph(10, 28, 270, 108);       // the G-sensor panel's graph
constexpr int kRowHeight = kPlaylistRowHeight, kVisibleRows = 5;
const QPoint kAddButton(19, 158);
// The docked map's browser, above the line of the demo card's trip (16 rows).
const QRect kMapHost(6, 26, 278, 138 - 16);
// Inside the camera settings dialog.
const QPoint kParkingOn(330, 111), kClipThreeMinutes(450, 151), kSaveSettings(320, 377);
// Inside the information dialog.
const QPoint kInformationClose(500, 18);

// The demo card's sound: one channel at 48 kHz, opened as it is.
constexpr SoundFormat kDemoSound{48000, 1};
constexpr double kAudible = 300;  // RMS of the demo's tone is in the thousands

// Starting the office and writing the form takes seconds; a loaded machine
// may take many times that.
constexpr std::chrono::seconds kOfficeWait{240};

std::string ReadAll(const std::filesystem::path& file) {
    std::ifstream in(file, std::ios::binary);
    return std::string((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
}

std::size_t Count(const std::string& text, const std::string& what) {
    std::size_t n = 0;
    for (std::size_t at = text.find(what); at != std::string::npos; at = text.find(what, at + what.size())) ++n;
    return n;
}

std::string Describe(const QRect& r) {
    return "(" + std::to_string(r.x()) + "," + std::to_string(r.y()) + " " + std::to_string(r.width()) + "x" +
           std::to_string(r.height()) + ")";
}

double SecondsSince(Clock::time_point t) { return std::chrono::duration<double>(Clock::now() - t).count(); }

class UserSession : public ::testing::Test {
  public:
    void SetUp() override {
        ASSERT_TRUE(desktop_.Start(kScreen.width(), kScreen.height(), true)) << desktop_.Error();
        ASSERT_TRUE(RunProcess({LKV_DEMO_CARD_TOOL, card_.path().string()}, {.output = Stream::Discard}).Succeeded());
        ReadPlaylistOrder();
        // A second folder with one recording, for Add → Open folder….
        std::filesystem::create_directories(otherCard_);
        std::filesystem::copy_file(card_ / "R260812_083010fn.mp4", otherCard_ / "R260812_083010fn.mp4");
        std::filesystem::create_directories(fakeCard_);
        std::filesystem::create_directories(reports_);
        ASSERT_TRUE(tiles_.Start(LKV_TILE_SERVER_TOOL)) << "the tile server does not start";
        // The desktop's opener, asked to open the saved report: it notes
        // what it was asked for and opens nothing.
        std::filesystem::create_directories(opener_);
        std::ofstream(opener_ / "xdg-open")
            << "#!/bin/sh\nprintf '%s\\n' \"$*\" >> '" << (opener_ / "opened.txt").string() << "'\n";
        std::filesystem::permissions(opener_ / "xdg-open", std::filesystem::perms::owner_all);
        if (const char* dir = std::getenv("LKV_E2E_SCREENSHOTS")) screenshots_ = dir;
    }

    // --- the steps, in the order a user takes them

    void FirstStartSetsAPassword();
    void NextStartAsksForItAndPlaysTheCardFromTheCommandLine();
    void TheFirstRecordingPlaysWithSound();
    void SpacePauses();
    void AClickInTheGraphSeeks();
    void AClickOnTheMapMarkerSeeks();
    void TheSlidersChangeWhatIsSeenAndHeard();
    void FullScreenAndBack();
    void CaptureToPng();
    void PrintToPdf();
    void AnAccidentReportReadBack();
    void CameraSettingsSavedToACard();
    void TheInformationDialog();
    void NextToTheEndOfTheCard();
    void AddOpenFolder();
    void ASecondStartRaisesTheFirst();
    void AltF4LeavesNoProcess();
    void NothingLeftTheMachine();

  protected:
    // Each start's browser logs its requests to a file of its own.
    std::vector<std::string> Environment() {
        netLogs_.push_back(files_ / ("netlog-" + std::to_string(netLogs_.size() + 1) + ".json"));
        const char* path = std::getenv("PATH");
        return {"SDL_AUDIODRIVER=disk",
                "SDL_DISKAUDIOFILE=" + audio_.File().string(),
                "LKV_MAP_ONLINE=1",
                "LKV_MAP_TILE_URL=" + tiles_.Url(),
                map_checks::GuardedBrowserFlags(netLogs_.back()),
                "PATH=" + opener_.string() + ":" + (path ? path : "/usr/bin:/bin")};
    }
    QImage Grab(const QRect& area) { return desktop_.x().Grab(area); }
    QRect InFrame(const QRect& r) const { return r.translated(frame_.geometry.topLeft()); }
    QPoint InFrame(const QPoint& p) const { return p + frame_.geometry.topLeft(); }
    bool ClickAt(const QPoint& p, int count = 1) { return desktop_.Click(p.x(), p.y(), count); }
    // The recording's picture in the video area, without the black bars its
    // shape leaves there.
    QImage Picture() { return WithoutBars(Grab(InFrame(kPicture))); }
    QRect Whole() const {
        QRect whole = frame_.geometry;
        for (const TopLevel& panel : panels_) whole = whole.united(panel.geometry);
        return whole;
    }
    // The frame and its three panels, once placed at the first size.
    bool FramePlaced();
    // A shown window of the program that was not there before.
    std::optional<TopLevel> WaitForNewWindow(const std::set<xcb_window_t>& before,
                                             const std::function<bool(const TopLevel&)>& fits = {});
    std::set<xcb_window_t> ShownWindows();
    // Clicks the capture button and the menu's entry (0: save, 1: print).
    bool ChooseFromCaptureMenu(int entry);
    // Types a path into a file dialog that just opened and confirms it.
    bool AnswerFileDialog(const TopLevel& dialog, const std::string& path);
    // The marked one of the visible playlist rows; -1 when not exactly one.
    int MarkedRow();
    // Whether the picture keeps changing.
    bool PictureMoves() {
        const QImage a = Picture();
        return WaitUntil([&] { return Picture() != a; }, 3s, 20ms);
    }
    bool PauseAndWaitForRest();
    // The picture once it has held still for quiet; nullopt when it never
    // does within timeout.
    std::optional<QImage> SteadyPicture(std::chrono::milliseconds quiet, std::chrono::milliseconds timeout);
    // After a seek away from before: the picture once it has changed and then
    // held still for half a second; nullopt when it does not change within 5 s.
    std::optional<QImage> PictureAfterSeek(const QImage& before);
    // The picture the card's file shows at a position, as lkv-inspect draws it.
    QImage FrameAt(const std::filesystem::path& file, double seconds);
    // Bytes written to the sound file over the next span of playing.
    std::vector<std::int16_t> NextSound(std::chrono::milliseconds span);
    // Keeps a step's picture among the artefacts and, when it has a name for
    // the README, small in the screenshot folder if one is given.
    void Keep(const std::string& name, const QImage& image, const std::string& readmeName = {});
    void ReadPlaylistOrder();

    Desktop desktop_;
    TempDir files_;
    TempDir card_;
    const std::filesystem::path otherCard_ = files_ / "other-card";
    const std::filesystem::path fakeCard_ = files_ / "fake-card";
    const std::filesystem::path reports_ = files_ / "reports";
    const std::filesystem::path opener_ = files_ / "opener";
    TileServerProcess tiles_;
    std::vector<std::filesystem::path> netLogs_;
    DiskAudio audio_{files_ / "sound.raw", kDemoSound};
    std::vector<std::filesystem::path> playlist_;  // the card's recordings as the playlist lists them
    std::unique_ptr<PlayerRun> run_;
    Clock::time_point started_;
    TopLevel frame_;
    std::vector<TopLevel> panels_;  // G-sensor, playlist, map
    double playingRms_ = 0;
    std::filesystem::path screenshots_;
};

// --- helpers

void UserSession::ReadPlaylistOrder() {
    const ProcessResult listing =
        RunProcess({LKV_INSPECT_TOOL, "card", card_.path().string()}, {.output = Stream::Capture});
    ASSERT_TRUE(listing.Succeeded());
    const QJsonArray entries =
        QJsonDocument::fromJson(QByteArray::fromStdString(listing.output)).object().value("entries").toArray();
    // The playlist lists the card's folder, then Event, then Normal.
    for (const std::string folder : {"", "Event", "Normal"})
        for (const auto& entry : entries) {
            const std::filesystem::path path = entry.toObject().value("path").toString().toStdString();
            const std::filesystem::path parent = path.parent_path().filename();
            if ((folder.empty() && path.parent_path() == card_.path()) || (!folder.empty() && parent == folder))
                playlist_.push_back(path);
        }
    ASSERT_GE(playlist_.size(), 6u) << listing.output;
}

bool UserSession::FramePlaced() {
    const std::optional<FrameAndPanels> placed = run_->FramePlaced();
    if (!placed) return false;
    frame_ = placed->frame;
    panels_ = placed->panels;
    return true;
}

std::set<xcb_window_t> UserSession::ShownWindows() {
    std::set<xcb_window_t> shown;
    for (const TopLevel& t : run_->Windows()) shown.insert(t.window);
    return shown;
}

std::optional<TopLevel> UserSession::WaitForNewWindow(const std::set<xcb_window_t>& before,
                                                      const std::function<bool(const TopLevel&)>& fits) {
    std::optional<TopLevel> found;
    WaitUntil(
        [&] {
            for (const TopLevel& t : run_->Windows())
                if (!before.contains(t.window) && (!fits || fits(t))) {
                    found = t;
                    return true;
                }
            return !run_->Running();
        },
        kWindowWait, 20ms);
    return found;
}

bool UserSession::ChooseFromCaptureMenu(int entry) {
    const std::set<xcb_window_t> before = ShownWindows();
    if (!ClickAt(InFrame(kCaptureButton))) return false;
    const auto menu = WaitForNewWindow(before, [](const TopLevel& t) { return t.geometry.height() < 100; });
    if (!menu) return false;
    // Three entries of equal height: save, print, save a clip.
    const QRect m = menu->geometry;
    return ClickAt(QPoint(m.x() + m.width() / 2, m.y() + m.height() * (2 * entry + 1) / 6));
}

bool UserSession::AnswerFileDialog(const TopLevel& dialog, const std::string& path) {
    if (!desktop_.Focus(dialog.window)) return false;
    // The name field holds the focus when the dialog opens.
    desktop_.Xdotool({"key", "ctrl+a"});
    desktop_.Xdotool({"type", "--delay", "8", path});
    desktop_.Xdotool({"key", "Return"});
    return WaitUntil([&] { return !ShownWindows().contains(dialog.window); }, kWindowWait, 20ms);
}

int UserSession::MarkedRow() {
    const QImage rows = Grab(kPlaylistRows.translated(panels_[1].geometry.topLeft()));
    std::vector<QRgb> backgrounds;
    for (int r = 0; r < kVisibleRows; ++r)
        backgrounds.push_back(RowBackground(rows, r));
    // The marked row's background is the one that differs from all others.
    int marked = -1;
    for (int r = 0; r < kVisibleRows; ++r) {
        const auto same = std::count(backgrounds.begin(), backgrounds.end(), backgrounds[std::size_t(r)]);
        if (same == 1) {
            if (marked >= 0) return -1;
            marked = r;
        }
    }
    return marked;
}

bool UserSession::PauseAndWaitForRest() {
    desktop_.Focus(frame_.window);
    desktop_.Xdotool({"key", "space"});
    return SteadyPicture(700ms, kWindowWait).has_value();
}

std::optional<QImage> UserSession::SteadyPicture(std::chrono::milliseconds quiet, std::chrono::milliseconds timeout) {
    QImage shown;
    if (!WaitUntilSteady(
            [&] {
                shown = Picture();
                return shown;
            },
            quiet, timeout))
        return std::nullopt;
    return shown;
}

std::optional<QImage> UserSession::PictureAfterSeek(const QImage& before) {
    if (!WaitUntil([&] { return Picture() != before; }, 5s)) return std::nullopt;
    // Settling is awaited, not required: what it shows then is judged by the caller.
    return SteadyPicture(500ms, 10s).value_or(Picture());
}

QImage UserSession::FrameAt(const std::filesystem::path& file, double seconds) {
    const std::filesystem::path out = files_ / ("frame-" + std::to_string(int(seconds * 1000)) + ".png");
    std::filesystem::remove(out);
    if (!RunProcess({LKV_INSPECT_TOOL, "frame", file.string(), std::to_string(seconds), out.string()},
                    {.output = Stream::Discard})
             .Succeeded())
        return {};
    return QImage(QString::fromStdString(out.string()));
}

std::vector<std::int16_t> UserSession::NextSound(std::chrono::milliseconds span) {
    const std::size_t bytesPerSecond = audio_.Format().BytesPerSecond();
    const std::size_t length = bytesPerSecond * std::size_t(span.count()) / 1000;
    // Each recording opens the device anew, which starts the file over: a
    // span cut short that way is taken again from the new start.
    for (int attempt = 0; attempt < 3; ++attempt) {
        // What is already on its way to the device is left out.
        const std::size_t from = audio_.Size() + bytesPerSecond / 5;
        const std::size_t until = from + length;
        std::size_t seen = 0;
        bool restarted = false;
        WaitUntil(
            [&] {
                const std::size_t size = audio_.Size();
                restarted = size < seen;
                seen = size;
                return restarted || size >= until;
            },
            span + 10s, 20ms);
        if (restarted) continue;
        std::vector<std::int16_t> samples = audio_.Samples(from, until);
        EXPECT_EQ(samples.size() * 2, length) << "the sound stops";
        return samples;
    }
    ADD_FAILURE() << "the sound file keeps starting over";
    return {};
}

void UserSession::Keep(const std::string& name, const QImage& image, const std::string& readmeName) {
    ASSERT_FALSE(image.isNull()) << name;
    const std::filesystem::path artefacts = LKV_E2E_ARTEFACTS;
    std::filesystem::create_directories(artefacts);
    EXPECT_TRUE(image.save(QString::fromStdString((artefacts / (name + ".png")).string()))) << name;
    if (screenshots_.empty() || readmeName.empty()) return;
    std::filesystem::create_directories(screenshots_);
    const std::filesystem::path file = screenshots_ / (readmeName + ".png");
    EXPECT_TRUE(ForDocumentation(image, 640).save(QString::fromStdString(file.string()), "PNG", 0)) << file;
}

// --- the steps

void UserSession::FirstStartSetsAPassword() {
    run_ = std::make_unique<PlayerRun>(desktop_);
    ASSERT_TRUE(run_->Start({}, Environment()));
    const std::optional<TopLevel> dialog = run_->WaitForWindow(QSize(400, 260));
    ASSERT_TRUE(dialog) << "no password dialog on a fresh config; stderr:\n" << run_->Errors();
    EXPECT_EQ(run_->Windows().size(), 1u) << "only the dialog shows before a password is set";
    ASSERT_TRUE(desktop_.Focus(dialog->window));
    ASSERT_TRUE(WaitUntil([&] { return PaintedShare(Grab(dialog->geometry)) > 0.9; }, kWindowWait));
    Keep("1-set-password", Grab(dialog->geometry), "password");

    ASSERT_TRUE(run_->SetPasswordAndWaitForFrame(kPassword)) << run_->Errors();
    const std::string settings = ReadAll(desktop_.SettingsFile());
    EXPECT_NE(settings.find("\"USER_PASSWORD\"=\"$y$"), std::string::npos) << settings;
    EXPECT_EQ(settings.find(kPassword), std::string::npos) << "the password itself is kept";

    ASSERT_TRUE(WaitUntil([&] { return FramePlaced(); }, kWindowWait));
    ASSERT_TRUE(ClickAt(InFrame(kCloseButton)));
    const std::optional<ProcessResult> end = run_->WaitForExit();
    ASSERT_TRUE(end) << "still running after the close button";
    EXPECT_EQ(end->exitCode, 0);
    EXPECT_TRUE(WaitUntil([&] { return desktop_.NoProcessLeft(); }, kExitWait));
}

void UserSession::NextStartAsksForItAndPlaysTheCardFromTheCommandLine() {
    run_ = std::make_unique<PlayerRun>(desktop_);
    started_ = Clock::now();
    ASSERT_TRUE(run_->Start({card_.path().string()}, Environment()));
    std::vector<TopLevel> shown;
    ASSERT_TRUE(WaitUntil([&] { return !(shown = run_->Windows()).empty() || !run_->Running(); }, kWindowWait));
    ASSERT_EQ(shown.size(), 1u);
    const TopLevel ask = shown.front();
    EXPECT_LT(ask.geometry.width(), 600) << "the password is asked before the frame shows: " << Describe(ask.geometry);
    ASSERT_TRUE(desktop_.Focus(ask.window));
    ASSERT_TRUE(WaitUntil([&] { return PaintedShare(Grab(ask.geometry)) > 0.9; }, kWindowWait));
    Keep("2-ask-password", Grab(ask.geometry));

    // A wrong password is told so, and the dialog asks again.
    desktop_.Xdotool({"type", "--delay", "15", "road-24"});
    desktop_.Xdotool({"key", "Return"});
    const auto refusal = WaitForNewWindow({ask.window});
    ASSERT_TRUE(refusal) << "no word on a wrong password";
    EXPECT_FALSE(run_->Frame()) << "the frame shows after a wrong password";
    ASSERT_TRUE(desktop_.Focus(refusal->window));
    desktop_.Xdotool({"key", "Return"});
    ASSERT_TRUE(WaitUntil([&] { return !ShownWindows().contains(refusal->window); }, kWindowWait));
    ASSERT_TRUE(ShownWindows().contains(ask.window)) << "the dialog went with the refusal";
    ASSERT_TRUE(desktop_.Focus(ask.window));
    desktop_.Xdotool({"key", "ctrl+a"});
    desktop_.Xdotool({"type", "--delay", "15", kPassword});
    desktop_.Xdotool({"key", "Return"});
    ASSERT_TRUE(WaitUntil([&] { return FramePlaced() || !run_->Running(); }, kWindowWait) && run_->Running())
        << "no main window after the password; stderr:\n"
        << run_->Errors();
    EXPECT_EQ(frame_.name, "LKV-20 Player");

    // The card's recordings are listed, the first marked; its picture moves.
    ASSERT_TRUE(WaitUntil([&] { return PaintedShare(Picture()) > 0.5; }, kWindowWait)) << run_->Errors();
    EXPECT_TRUE(PictureMoves()) << "the picture does not change";
    // Five rows of text: light letters on each row's background.
    const QImage rows = Grab(kPlaylistRows.translated(panels_[1].geometry.topLeft()));
    for (int r = 0; r < kVisibleRows; ++r)
        EXPECT_GT(InkedRows(rows.copy(0, r * kRowHeight, rows.width(), kRowHeight)), 4) << "row " << r << " is empty";
    const int marked = MarkedRow();
    EXPECT_TRUE(marked == 0 || marked == 1) << "marked row " << marked;
    Keep("3-playing", Grab(Whole()));
}

void UserSession::TheFirstRecordingPlaysWithSound() {
    ASSERT_TRUE(WaitUntil([&] { return audio_.Size() > 0; }, kWindowWait)) << "no sound file written";
    const auto t1 = Clock::now();
    const std::size_t s1 = audio_.Size();
    const std::size_t wanted = s1 + audio_.Format().BytesPerSecond() * 3 / 2;
    ASSERT_TRUE(WaitUntil([&] { return audio_.Size() >= wanted; }, 15s, 10ms)) << "the sound stops";
    const double wall = SecondsSince(t1);
    const std::size_t s2 = audio_.Size();
    const double played = audio_.Seconds(s2 - s1);
    EXPECT_GT(played / wall, 0.7) << played << " s of sound in " << wall << " s";
    EXPECT_LT(played / wall, 1.25) << played << " s of sound in " << wall << " s";
    EXPECT_LE(audio_.Seconds(s2), SecondsSince(started_) + 0.5) << "more sound than time since the start";
    const std::vector<std::int16_t> sound = audio_.Samples(s1, s2);
    playingRms_ = Rms(sound);
    EXPECT_GT(playingRms_, kAudible) << "silent";
    EXPECT_GT(Peak(sound), 1000);

    // Beside it the speed read-out turns from "---" to the card's figure and
    // the map draws the driven path.
    const QRect speed = InFrame(kSpeedReadout);
    EXPECT_TRUE(WaitUntil([&] { return InkedRows(Grab(speed)) >= 12; }, kWindowWait))
        << "the speed read-out shows no figure";
    const QRect map = panels_[2].geometry.adjusted(2, 2, -2, -2);
    EXPECT_TRUE(WaitUntil([&] { return PaintedShare(Grab(map)) > 0.9; }, kWindowWait)) << "the map does not paint";
    Keep("3-sound", Grab(Whole()), "playing");
}

void UserSession::SpacePauses() {
    const std::size_t spaces = Count(run_->Errors(), "VK_SPACE!!!!!!!!!!!!!!!!");
    ASSERT_TRUE(PauseAndWaitForRest()) << "the picture keeps moving after Space";
    EXPECT_EQ(Count(run_->Errors(), "VK_SPACE!!!!!!!!!!!!!!!!"), spaces + 1) << "one Space, one toggle";
    const QImage paused = Picture();
    const std::size_t atRest = audio_.Size();
    EXPECT_TRUE(StaysTrueFor([&] { return Picture() == paused; }, 1000ms));
    // The paused device goes on writing, silence only.
    const std::vector<std::int16_t> quiet = audio_.Samples(atRest);
    EXPECT_GT(audio_.Seconds(quiet.size() * 2), 0.5) << "the sound device stopped";
    EXPECT_EQ(Peak(quiet), 0) << "sound while paused";
    Keep("4-paused", Grab(Whole()));
}

void UserSession::AClickInTheGraphSeeks() {
    const int row = MarkedRow();
    ASSERT_TRUE(row == 0 || row == 1) << "marked row " << row;
    const std::filesystem::path playing = playlist_[std::size_t(row)];
    const QRect slider = InFrame(kPositionSlider);
    const int before = WhiteCentreX(Grab(slider));
    const QRect graph = kGraph.translated(panels_[0].geometry.topLeft());
    const QImage shown = Picture();

    ASSERT_TRUE(ClickAt(QPoint(graph.x() + graph.width() * 8 / 10, graph.center().y())));
    const int expected = int(0.8 * slider.width());
    int thumb = before;
    EXPECT_TRUE(WaitUntil([&] { return std::abs((thumb = WhiteCentreX(Grab(slider))) - expected) < 24; }, 5s))
        << "the position slider's thumb is at " << thumb << ", was " << before << ", expected " << expected;
    const std::optional<QImage> settled = PictureAfterSeek(shown);
    ASSERT_TRUE(settled) << "the paused picture does not follow the seek";
    const QImage& now = *settled;
    Keep("5-seek", Grab(Whole()), "seek");
    // The picture is the recording's at 8 s, not at 4 s or 2 s.
    const double atTarget = MeanDifference(now, FrameAt(playing, 8.0));
    for (double other : {6.5, 7.5}) {
        const double d = MeanDifference(now, FrameAt(playing, other));
        EXPECT_LT(atTarget, d) << "closer to " << other << " s";
    }
    EXPECT_LT(atTarget, 4) << "the picture does not look like the recording's at 8 s";
}

void UserSession::AClickOnTheMapMarkerSeeks() {
    using namespace map_checks;
    const int row = MarkedRow();
    ASSERT_TRUE(row == 0 || row == 1) << "marked row " << row;
    const std::filesystem::path playing = playlist_[std::size_t(row)];
    const QRect map = kMapHost.translated(panels_[2].geometry.topLeft());
    const QPointF centre(map.width() / 2.0, map.height() / 2.0);
    const QRect slider = InFrame(kPositionSlider);
    const QRect graph = kGraph.translated(panels_[0].geometry.topLeft());

    // Paused 8 s in: the map centres that position on the red path, and the
    // pin at the recording's first fix lies away from it.
    QImage before;
    ASSERT_TRUE(WaitUntil(
        [&] {
            before = Grab(map);
            return ShowsPathAndPosition(before) && Distance(Find(before, IsPin).centre, centre) > 8;
        },
        kWindowWait))
        << "the docked map shows no path, pin and position apart from the pin; stderr:\n"
        << run_->Errors();
    Keep("5-map", Grab(panels_[2].geometry), "map");
    const std::size_t markerLines = Count(run_->Errors(), "map: marker of fix ");
    const QImage shown = Picture();

    const Spot pin = Find(before, IsPin);
    ASSERT_TRUE(ClickAt(map.topLeft() + pin.centre.toPoint()));
    // Away from the pin, so that its tool tip does not cover the map.
    desktop_.Xdotool({"mousemove", "0", "0"});
    // The demo card's first fix is at its start: the pin seeks to 0.
    static const std::regex seekLine(R"(map: marker of fix 0 of \d+ seeks to 0 of \d+)");
    EXPECT_TRUE(WaitUntil([&] { return Count(run_->Errors(), "map: marker of fix ") > markerLines; }, kWindowWait))
        << "no marker click reported; stderr:\n"
        << run_->Errors();
    EXPECT_TRUE(std::regex_search(run_->Errors(), seekLine)) << run_->Errors();
    int thumb = -1;
    EXPECT_TRUE(WaitUntil([&] { return (thumb = WhiteCentreX(Grab(slider))) >= 0 && thumb < 24; }, 5s))
        << "the position slider's thumb is at " << thumb << " of " << slider.width() << ", not at the start";
    std::optional<int> cursor;
    EXPECT_TRUE(WaitUntil([&] { return (cursor = CursorColumn(Grab(graph))) && *cursor <= 2; }, 5s))
        << "the graph's cursor is at " << cursor.value_or(-1) << " of " << graph.width();
    QImage after;
    EXPECT_TRUE(WaitUntil(
        [&] {
            after = Grab(map);
            return ShowsPathAndPosition(after) && std::abs(Find(after, IsPin).centre.x() - centre.x()) < 1.5;
        },
        kWindowWait))
        << "the map does not centre on the pin's fix";
    Keep("5-map-at-the-pin", Grab(panels_[2].geometry), "map-pin");
    const std::optional<QImage> settled = PictureAfterSeek(shown);
    ASSERT_TRUE(settled) << "the paused picture does not follow the seek";
    const QImage& now = *settled;
    Keep("5-map-seek", Grab(Whole()));
    // The picture is the recording's first, not the one at 1 s or at 8 s.
    const double atStart = MeanDifference(now, FrameAt(playing, 0.0));
    for (double other : {1.0, 8.0}) EXPECT_LT(atStart, MeanDifference(now, FrameAt(playing, other))) << other << " s";
    EXPECT_LT(atStart, 4) << "the picture does not look like the recording's start";
}

void UserSession::TheSlidersChangeWhatIsSeenAndHeard() {
    desktop_.Focus(frame_.window);
    desktop_.Xdotool({"key", "space"});
    ASSERT_TRUE(PictureMoves()) << "Space does not resume";

    // Rate: the read-out changes and, away from 1.0, the sound is muted.
    const QRect readout = InFrame(kRateReadout);
    const QImage normalRate = Grab(readout);
    const QRect rate = InFrame(kRateSlider);
    ASSERT_TRUE(ClickAt(QPoint(rate.left() + rate.width() * 3 / 4, rate.center().y())));
    EXPECT_TRUE(WaitUntil([&] { return Grab(readout) != normalRate; }, 5s)) << "the rate read-out stays";
    Keep("6-rate", Grab(Whole()), "rate");
    EXPECT_EQ(Peak(NextSound(500ms)), 0) << "sound at a changed rate";
    ASSERT_TRUE(ClickAt(InFrame(kRateReset)));
    EXPECT_TRUE(WaitUntil([&] { return Grab(readout) == normalRate; }, 5s)) << "the rate reset does not show X 1.0";
    EXPECT_GT(Rms(NextSound(500ms)), kAudible) << "no sound back at the normal rate";

    // Volume: the left end quietens the sound, the reset restores it.
    const QRect volume = InFrame(kVolumeSlider);
    const int volumeThumb = WhiteCentreX(Grab(volume));
    ASSERT_TRUE(ClickAt(QPoint(volume.left() + 2, volume.center().y())));
    EXPECT_TRUE(WaitUntil([&] { return WhiteCentreX(Grab(volume)) < volumeThumb - 10; }, 5s))
        << "the volume thumb stays at " << volumeThumb;
    const double quiet = Rms(NextSound(500ms));
    EXPECT_LT(quiet, playingRms_ / 2) << "turned down, yet " << quiet << " against " << playingRms_;
    ASSERT_TRUE(ClickAt(InFrame(kVolumeReset)));
    EXPECT_TRUE(WaitUntil([&] { return std::abs(WhiteCentreX(Grab(volume)) - volumeThumb) <= 2; }, 5s));
    EXPECT_GT(Rms(NextSound(500ms)), playingRms_ * 0.7) << "the volume reset does not bring the sound back";

    // Brightness: the right end lightens the picture, the reset undoes it.
    const double grey = MeanGrey(Picture());
    const QRect brightness = InFrame(kBrightnessSlider);
    ASSERT_TRUE(ClickAt(QPoint(brightness.right() - 2, brightness.center().y())));
    double lighter = grey;
    EXPECT_TRUE(WaitUntil([&] { return (lighter = MeanGrey(Picture())) > grey + 12; }, 5s))
        << "mean grey " << lighter << ", was " << grey;
    Keep("7-brightness", Grab(Whole()));
    ASSERT_TRUE(ClickAt(InFrame(kBrightnessReset)));
    EXPECT_TRUE(WaitUntil([&] { return std::abs(MeanGrey(Picture()) - grey) < 6; }, 5s))
        << "mean grey " << MeanGrey(Picture()) << " after the reset, was " << grey;
}

void UserSession::FullScreenAndBack() {
    const QRect before = frame_.geometry;
    ASSERT_TRUE(ClickAt(InFrame(QPoint(396, 310)), 2));
    const QRect screen(QPoint(0, 0), kScreen);
    ASSERT_TRUE(WaitUntil([&] { return run_->Frame() && run_->Frame()->geometry == screen; }, kWindowWait))
        << "a double click on the picture does not fill the screen";
    QImage full;
    EXPECT_TRUE(WaitUntil(
        [&] {
            full = Grab(screen);
            for (const QPoint corner : {QPoint(0, 0), QPoint(1919, 0), QPoint(0, 1079), QPoint(1919, 1079)})
                if ((full.pixel(corner) & 0xffffff) == (kRootColour & 0xffffff)) return false;
            return PaintedShare(full) > 0.5;
        },
        kWindowWait))
        << "the full screen picture leaves the desktop showing";
    Keep("8-fullscreen", full, "full-screen");
    for (const TopLevel& t : run_->Windows())
        EXPECT_FALSE(t.geometry.height() == 170) << "a panel shows over the full screen";

    const std::size_t escapes = Count(run_->Errors(), "VK_ESCAPE!!!!!!!!!!!!!!!!");
    desktop_.Focus(run_->Frame()->window);
    desktop_.Xdotool({"key", "Escape"});
    EXPECT_TRUE(WaitUntil([&] { return FramePlaced() && frame_.geometry == before; }, kWindowWait))
        << "Escape does not bring the window back to " << Describe(before);
    EXPECT_GT(Count(run_->Errors(), "VK_ESCAPE!!!!!!!!!!!!!!!!"), escapes);
}

void UserSession::CaptureToPng() {
    const std::filesystem::path file = files_ / "captured.png";
    const std::set<xcb_window_t> before = ShownWindows();
    ASSERT_TRUE(ChooseFromCaptureMenu(0)) << "no capture menu";
    const auto dialog = WaitForNewWindow(before, [](const TopLevel& t) { return t.geometry.width() > 400; });
    ASSERT_TRUE(dialog) << "no file dialog";
    ASSERT_TRUE(WaitUntil([&] { return PaintedShare(Grab(dialog->geometry)) > 0.9; }, kWindowWait));
    Keep("9-capture-dialog", Grab(dialog->geometry));
    ASSERT_TRUE(AnswerFileDialog(*dialog, file.string()));

    QImage captured;
    ASSERT_TRUE(
        WaitUntil([&] { return !(captured = QImage(QString::fromStdString(file.string()))).isNull(); }, kWindowWait))
        << "no picture written to " << file;
    EXPECT_EQ(ReadAll(file).substr(0, 8), std::string("\x89PNG\r\n\x1a\n", 8)) << "not a PNG file";
    // Capturing pauses: the file holds what the window shows.
    ASSERT_TRUE(SteadyPicture(500ms, kWindowWait));
    const QImage shown = Picture();
    EXPECT_LT(MeanDifference(shown, captured), 10) << "the file does not hold the picture shown";
    EXPECT_GT(MeanDifference(shown, QImage(captured.size(), QImage::Format_RGB32)), 40);
}

void UserSession::PrintToPdf() {
    const std::filesystem::path file = files_ / "printed.pdf";
    const std::set<xcb_window_t> before = ShownWindows();
    ASSERT_TRUE(ChooseFromCaptureMenu(1)) << "no capture menu";
    const auto dialog = WaitForNewWindow(before, [](const TopLevel& t) { return t.geometry.width() > 250; });
    ASSERT_TRUE(dialog) << "no print dialog";
    ASSERT_TRUE(desktop_.Focus(dialog->window));
    ASSERT_TRUE(WaitUntil([&] { return PaintedShare(Grab(dialog->geometry)) > 0.9; }, kWindowWait));
    Keep("10-print-dialog", Grab(dialog->geometry), "print");
    // Without a print server the PDF printer is the one chosen; its file name
    // field follows the printer list and its properties.
    desktop_.Xdotool({"key", "Tab", "Tab"});
    desktop_.Xdotool({"key", "ctrl+a"});
    desktop_.Xdotool({"type", "--delay", "8", file.string()});
    desktop_.Xdotool({"key", "Return"});
    std::string pdf;
    ASSERT_TRUE(WaitUntil(
        [&] {
            pdf = ReadAll(file);
            return pdf.find("%%EOF") != std::string::npos;
        },
        kWindowWait))
        << "no PDF written to " << file;
    EXPECT_EQ(pdf.substr(0, 5), "%PDF-");
    EXPECT_EQ(Count(pdf, "/Type /Page\n") + Count(pdf, "/Type /Page\r") + Count(pdf, "/Type /Page "), 1u)
        << "not one page";
    EXPECT_NE(pdf.find("/Subtype /Image"), std::string::npos) << "no picture on the page";
    const std::size_t box = pdf.find("/MediaBox [");
    ASSERT_NE(box, std::string::npos);
    double x0 = 0, y0 = 0, x1 = 0, y1 = 0;
    ASSERT_EQ(std::sscanf(pdf.c_str() + box, "/MediaBox [%lf %lf %lf %lf]", &x0, &y0, &x1, &y1), 4);
    EXPECT_GT(x1 - x0, y1 - y0) << "the page is not landscape";
}

void UserSession::AnAccidentReportReadBack() {
    if (!std::filesystem::exists(LKV_TEST_SOFFICE)) {
        std::cout << "[ skipped  ] LibreOffice is not installed (" << LKV_TEST_SOFFICE
                  << "): no report is written; scripts/install-deps installs it" << std::endl;
        return;
    }
    // The recording the report is about: the marked row's, paused by capture.
    const int row = MarkedRow();
    ASSERT_GE(row, 0) << "no marked row";
    const std::string name = playlist_[std::size_t(row)].filename().string();
    const std::set<xcb_window_t> before = ShownWindows();
    ASSERT_TRUE(ClickAt(InFrame(kReportButton)));
    const auto dialog = WaitForNewWindow(before, [](const TopLevel& t) { return t.geometry.width() > 400; });
    ASSERT_TRUE(dialog) << "no save dialog; stderr:\n" << run_->Errors();
    ASSERT_TRUE(desktop_.Focus(dialog->window));
    ASSERT_TRUE(WaitUntil([&] { return PaintedShare(Grab(dialog->geometry)) > 0.9; }, kWindowWait));
    Keep("10-report-dialog", Grab(dialog->geometry));

    // The name field offers the report's name: the folder typed before it
    // makes the path, and the file appears under that name.
    const std::filesystem::path target = reports_ / "Accidents_report.xls";
    const std::size_t reportLines = Count(run_->Errors(), "report: ");
    desktop_.Xdotool({"key", "Home"});
    desktop_.Xdotool({"type", "--delay", "8", reports_.string() + "/"});
    desktop_.Xdotool({"key", "Return"});
    ASSERT_TRUE(WaitUntil([&] { return !ShownWindows().contains(dialog->window); }, kWindowWait))
        << "the save dialog stays";
    ASSERT_TRUE(
        WaitUntil([&] { return Count(run_->Errors(), "report: ") > reportLines || !run_->Running(); }, kOfficeWait))
        << "the report is never written; stderr:\n"
        << run_->Errors();
    ASSERT_NE(run_->Errors().find("report: saved " + target.string()), std::string::npos) << run_->Errors();
    // A box says where it went; Enter closes it.
    const auto saved = WaitForNewWindow(before);
    ASSERT_TRUE(saved) << "no word that the report was saved";
    ASSERT_TRUE(WaitUntil([&] { return PaintedShare(Grab(saved->geometry)) > 0.9; }, kWindowWait));
    Keep("10-report-saved", Grab(saved->geometry));
    ASSERT_TRUE(desktop_.Focus(saved->window));
    desktop_.Xdotool({"key", "Return"});
    ASSERT_TRUE(WaitUntil([&] { return !ShownWindows().contains(saved->window); }, kWindowWait));
    std::vector<std::string> written;
    for (const auto& entry : std::filesystem::directory_iterator(reports_))
        written.push_back(entry.path().filename().string());
    ASSERT_EQ(written, std::vector<std::string>{target.filename().string()}) << "not the offered name, or more";
    // The desktop is asked to open it.
    const std::string url =
        QUrl::fromLocalFile(QString::fromStdString(target.string())).toString(QUrl::FullyEncoded).toStdString();
    EXPECT_TRUE(WaitUntil([&] { return ReadAll(opener_ / "opened.txt") == url + "\n"; }, kWindowWait))
        << "opened: " << ReadAll(opener_ / "opened.txt") << ", expected " << url;

    const ReportCells cells = ReadReport(LKV_TEST_PYTHON, LKV_TEST_READER, LKV_TEST_SOFFICE, target);
    // The date and time the recording's name holds ("R260812_083010…"), the
    // time in the form's own writing.
    const int hour = std::stoi(name.substr(8, 2));
    EXPECT_EQ(cells.At("H12"), "20" + name.substr(1, 2) + "-" + name.substr(3, 2) + "-" + name.substr(5, 2));
    EXPECT_EQ(cells.At("W12"),
              std::string(hour < 12 ? "AM" : "PM") + "  " + name.substr(8, 2) + "時" + name.substr(10, 2));
    // Today's date at the top: year, month, day.
    EXPECT_EQ(cells.At("AQ2").size(), 4u);
    EXPECT_EQ(cells.At("AU2").size(), 2u);
    EXPECT_EQ(cells.At("AX2").size(), 2u);
    EXPECT_FALSE(cells.At("H14").empty()) << "no address for the paused position";
    // One picture at C35 (column 2, row 34 from 0), 670 x 495 pixels.
    ASSERT_EQ(cells.pictures.size(), 1u);
    EXPECT_TRUE(cells.pictures[0].starts_with("2 34 ")) << cells.pictures[0];
    EXPECT_TRUE(cells.pictures[0].ends_with(" 670 495")) << cells.pictures[0];
}

void UserSession::CameraSettingsSavedToACard() {
    const std::set<xcb_window_t> before = ShownWindows();
    ASSERT_TRUE(ClickAt(InFrame(kCameraSettingsButton)));
    const auto browser = WaitForNewWindow(before, [](const TopLevel& t) { return t.geometry.width() > 400; });
    ASSERT_TRUE(browser) << "no folder browser";
    ASSERT_TRUE(AnswerFileDialog(*browser, fakeCard_.string()));
    const auto dialog =
        WaitForNewWindow(before, [](const TopLevel& t) { return t.geometry.size() == QSize(520, 420); });
    ASSERT_TRUE(dialog) << "no camera settings dialog";
    ASSERT_TRUE(WaitUntil([&] { return PaintedShare(Grab(dialog->geometry)) > 0.9; }, kWindowWait));
    const QPoint at = dialog->geometry.topLeft();
    ASSERT_TRUE(ClickAt(at + kParkingOn));
    ASSERT_TRUE(ClickAt(at + kClipThreeMinutes));
    const QImage changed = Grab(dialog->geometry);
    Keep("11-camera-settings", changed, "camera-settings");
    ASSERT_TRUE(ClickAt(at + kSaveSettings));
    // A box says which card has them; Enter closes it and the dialog.
    std::set<xcb_window_t> withDialog = before;
    withDialog.insert(dialog->window);
    const auto saved = WaitForNewWindow(withDialog);
    ASSERT_TRUE(saved) << "no word that the settings were saved";
    ASSERT_TRUE(WaitUntil([&] { return PaintedShare(Grab(saved->geometry)) > 0.9; }, kWindowWait));
    Keep("11-camera-settings-saved", Grab(saved->geometry));
    ASSERT_TRUE(desktop_.Focus(saved->window));
    desktop_.Xdotool({"key", "Return"});
    EXPECT_TRUE(WaitUntil([&] { return !ShownWindows().contains(dialog->window); }, kWindowWait))
        << "Save leaves the dialog open";
    const std::string config = ReadAll(fakeCard_ / "config.cfg");
    ASSERT_EQ(config.size(), 45u) << "config.cfg";
    // Level, parking, clip length, speaker volume, audio recording.
    EXPECT_EQ(config.substr(21, 5), std::string("\x02\x01\x02\x04\x01", 5));
}

void UserSession::TheInformationDialog() {
    const std::set<xcb_window_t> before = ShownWindows();
    ASSERT_TRUE(ClickAt(InFrame(kInformationButton)));
    const auto dialog = WaitForNewWindow(before, [](const TopLevel& t) { return t.geometry.width() > 400; });
    ASSERT_TRUE(dialog) << "no information dialog";
    EXPECT_EQ(dialog->name, "LKV-20 Player");
    QImage shot;
    ASSERT_TRUE(WaitUntil([&] { return PaintedShare(shot = Grab(dialog->geometry)) > 0.9; }, kWindowWait));
    Keep("12-information", shot, "information");
    // The program's light-blue camera beside its name, on the dark face.
    EXPECT_TRUE(HasColour(shot, qRgb(60, 170, 220), 40)) << "no camera picture";
    EXPECT_LT(MeanGrey(shot), 90);
    ASSERT_TRUE(ClickAt(dialog->geometry.topLeft() + kInformationClose));
    EXPECT_TRUE(WaitUntil([&] { return !ShownWindows().contains(dialog->window); }, kWindowWait))
        << "the close corner leaves the dialog open";
}

void UserSession::NextToTheEndOfTheCard() {
    // The tools above paused playback.
    desktop_.Focus(frame_.window);
    desktop_.Xdotool({"key", "space"});
    ASSERT_TRUE(PictureMoves()) << "Space does not resume";
    const QRect rows = kPlaylistRows.translated(panels_[1].geometry.topLeft());
    int nexts = 0;
    for (std::size_t i = 0; i < playlist_.size(); ++i) {
        const QImage listed = Grab(rows);
        // Clicks a few pixels apart, as a hand makes them.
        ASSERT_TRUE(ClickAt(InFrame(kNextButton) + QPoint(i % 2 ? 8 : -8, 0)));
        if (!WaitUntil([&] { return Grab(rows) != listed; }, 3s)) break;
        ++nexts;
        EXPECT_TRUE(WaitUntil([&] { return PaintedShare(Picture()) > 0.5; }, kWindowWait)) << "row " << i;
    }
    // Rows may have ended on their own before: at least one Next was needed.
    EXPECT_GE(nexts, 1) << "Next does not move down the playlist";
    EXPECT_LT(nexts, int(playlist_.size())) << "Next goes on past the last row";
    const int marked = MarkedRow();
    EXPECT_GE(marked, 0);
    const QImage listed = Grab(rows);
    for (int r = marked + 1; r < kVisibleRows; ++r)
        EXPECT_LE(InkedRows(listed.copy(0, r * kRowHeight, listed.width(), kRowHeight)), 1)
            << "row " << r << " below the marked one is listed: the marked row is not the last";

    // The picture is the last recording's: paused and sought to 5.5 s, it
    // matches that file there and not the one before.
    ASSERT_TRUE(PauseAndWaitForRest());
    const QRect graph = kGraph.translated(panels_[0].geometry.topLeft());
    const QImage shown = Picture();
    // Half a second past the middle: clear of the time stamp's turn of the second.
    ASSERT_TRUE(ClickAt(QPoint(graph.x() + graph.width() * 55 / 100, graph.center().y())));
    const std::optional<QImage> settled = PictureAfterSeek(shown);
    ASSERT_TRUE(settled);
    const QImage& now = *settled;
    // The recordings differ in the time stamp burnt into their lower left:
    // its seconds, "45" against "35".
    const auto stamp = [](const QImage& picture) {
        const QImage common = picture.scaled(640, 480, Qt::IgnoreAspectRatio, Qt::SmoothTransformation);
        return common.copy(256, 437, 45, 38);
    };
    // The seek may land a picture either side of 5.5 s: the best of those.
    const auto closest = [&](const std::filesystem::path& file) {
        double best = 255;
        for (const double t : {5.5 - 1.0 / 30, 5.5, 5.5 + 1.0 / 30})
            best = std::min(best, MeanDifference(stamp(now), stamp(FrameAt(file, t)), QSize(45, 38)));
        return best;
    };
    const double last = closest(playlist_.back());
    const double previous = closest(playlist_[playlist_.size() - 2]);
    EXPECT_LT(last * 2, previous) << "the picture is not the last recording's";

    // Played out from near its end, playback stops: a black picture and no speed.
    ASSERT_TRUE(ClickAt(QPoint(graph.x() + graph.width() * 95 / 100, graph.center().y())));
    desktop_.Focus(frame_.window);
    desktop_.Xdotool({"key", "space"});
    const QRect speed = InFrame(kSpeedReadout);
    EXPECT_TRUE(WaitUntil([&] { return PaintedShare(Picture()) < 0.02 && InkedRows(Grab(speed)) <= 6; }, kWindowWait))
        << "playback does not stop after the last recording";
    Keep("13-end-of-card", Grab(Whole()));
}

void UserSession::AddOpenFolder() {
    const std::set<xcb_window_t> before = ShownWindows();
    ASSERT_TRUE(ClickAt(panels_[1].geometry.topLeft() + kAddButton));
    const auto menu = WaitForNewWindow(before, [](const TopLevel& t) { return t.geometry.height() < 200; });
    ASSERT_TRUE(menu) << "no add menu";
    const QRect m = menu->geometry;
    Keep("14-add-menu", Grab(Whole().united(m)));
    // The first of its six items (open folder, open files, GPX, KML, CSV, recent).
    ASSERT_TRUE(ClickAt(QPoint(m.x() + m.width() / 2, m.y() + m.height() / 12)));
    const auto browser = WaitForNewWindow(before, [](const TopLevel& t) { return t.geometry.width() > 400; });
    ASSERT_TRUE(browser) << "no folder browser";
    ASSERT_TRUE(WaitUntil([&] { return PaintedShare(Grab(browser->geometry)) > 0.9; }, kWindowWait));
    Keep("15-open-folder", Grab(browser->geometry));
    ASSERT_TRUE(AnswerFileDialog(*browser, otherCard_.string()));

    // One row now, marked and playing.
    ASSERT_TRUE(WaitUntil([&] { return PaintedShare(Picture()) > 0.5; }, kWindowWait)) << "nothing plays";
    EXPECT_TRUE(PictureMoves());
    const QImage rows = Grab(kPlaylistRows.translated(panels_[1].geometry.topLeft()));
    const QRgb empty = DominantColour(rows, QRect(0, 3 * kRowHeight, rows.width(), 2 * kRowHeight));
    EXPECT_NE(RowBackground(rows, 0), empty) << "the row is not marked";
    EXPECT_EQ(RowBackground(rows, 1), empty)
        << "more than the folder's one recording listed";
    Keep("16-other-folder", Grab(Whole()));
}

void UserSession::ASecondStartRaisesTheFirst() {
    const xcb_window_t cover = desktop_.x().MapCover(frame_.geometry, 0x00ff00);
    ASSERT_TRUE(WaitUntil([&] { return desktop_.x().StackedAbove(cover, frame_.window); }, kWindowWait));
    PlayerRun second(desktop_);
    ASSERT_TRUE(second.Start({}, Environment()));
    const std::optional<ProcessResult> end = second.WaitForExit();
    ASSERT_TRUE(end) << "the second start did not hand over";
    EXPECT_EQ(end->exitCode, 0) << second.Errors();
    EXPECT_TRUE(WaitUntil([&] { return desktop_.x().StackedAbove(frame_.window, cover); }, kWindowWait))
        << "the running copy did not come forward";
    EXPECT_TRUE(run_->Running());
}

void UserSession::AltF4LeavesNoProcess() {
    ASSERT_TRUE(desktop_.Focus(frame_.window));
    desktop_.Xdotool({"key", "alt+F4"});
    const std::optional<ProcessResult> end = run_->WaitForExit();
    ASSERT_TRUE(end) << "still running after Alt+F4";
    EXPECT_EQ(end->exitCode, 0);
    EXPECT_EQ(end->signal, 0);
    EXPECT_TRUE(WaitUntil([&] { return desktop_.NoProcessLeft(); }, kExitWait)) << "a process is left";
}

void UserSession::NothingLeftTheMachine() {
    // The tiles came from the loopback server, asked for by the program.
    const std::vector<TileServerProcess::Request>& requests = tiles_.Requests();
    EXPECT_FALSE(requests.empty()) << "no tile was asked for";
    static const std::regex tilePath(R"(^/15/\d+/\d+\.png$)");
    for (const TileServerProcess::Request& request : requests) {
        EXPECT_TRUE(std::regex_match(request.path, tilePath)) << request.path;
        EXPECT_TRUE(request.userAgent.starts_with("LKV-20 Player/")) << request.userAgent;
    }
    // Each start's browser asked for those tiles and nothing else, nor looked
    // up any name. A second start hands over before it shows a map.
    ASSERT_GE(netLogs_.size(), 2u);
    int tilesLogged = 0;
    for (const std::filesystem::path& netLog : netLogs_) {
        if (!std::filesystem::exists(netLog)) continue;
        const map_checks::NetLogSummary log = map_checks::ReadNetLog(netLog);
        tilesLogged += log.loopbackTiles;
        std::string list;
        for (const std::string& f : log.foreign) list += f + "\n";
        EXPECT_TRUE(log.foreign.empty()) << netLog.filename() << ":\n" << list;
    }
    EXPECT_TRUE(std::filesystem::exists(netLogs_[1])) << "the session's browser wrote no network log";
    EXPECT_GT(tilesLogged, 0) << "the network logs show no tile request";
}

TEST_F(UserSession, FromTheFirstStartToAltF4) {
    using Step = void (UserSession::*)();
    const std::pair<const char*, Step> steps[] = {
        {"first start sets a password", &UserSession::FirstStartSetsAPassword},
        {"next start asks for it and plays the card from the command line",
         &UserSession::NextStartAsksForItAndPlaysTheCardFromTheCommandLine},
        {"the first recording plays with sound", &UserSession::TheFirstRecordingPlaysWithSound},
        {"Space pauses", &UserSession::SpacePauses},
        {"a click in the graph seeks", &UserSession::AClickInTheGraphSeeks},
        {"a click on the map marker seeks", &UserSession::AClickOnTheMapMarkerSeeks},
        {"the sliders change what is seen and heard", &UserSession::TheSlidersChangeWhatIsSeenAndHeard},
        {"full screen and back", &UserSession::FullScreenAndBack},
        {"capture to PNG", &UserSession::CaptureToPng},
        {"print to PDF", &UserSession::PrintToPdf},
        {"an accident report read back", &UserSession::AnAccidentReportReadBack},
        {"camera settings saved to a card", &UserSession::CameraSettingsSavedToACard},
        {"the information dialog", &UserSession::TheInformationDialog},
        {"Next to the end of the card", &UserSession::NextToTheEndOfTheCard},
        {"Add, Open folder…", &UserSession::AddOpenFolder},
        {"a second start raises the first", &UserSession::ASecondStartRaisesTheFirst},
        {"Alt+F4 leaves no process", &UserSession::AltF4LeavesNoProcess},
        {"nothing left the machine", &UserSession::NothingLeftTheMachine},
    };
    for (const auto& [name, step] : steps) {
        SCOPED_TRACE(std::string("step \"") + name + "\"");
        const auto begun = Clock::now();
        (this->*step)();
        std::cout << "[ step     ] " << name << " (" << SecondsSince(begun) << " s)" << std::endl;
        if (HasFailure()) {
            const std::filesystem::path artefacts = LKV_E2E_ARTEFACTS;
            std::filesystem::create_directories(artefacts);
            Grab(QRect(QPoint(0, 0), kScreen)).save(QString::fromStdString((artefacts / "failed-step.png").string()));
        }
        if (HasFatalFailure()) {
            ADD_FAILURE() << "the steps after \"" << name << "\" did not run; stderr:\n"
                          << (run_ ? run_->Errors() : std::string());
            return;
        }
    }
}

}  // namespace
}  // namespace lkv::test
