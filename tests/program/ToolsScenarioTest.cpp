// SPDX-License-Identifier: GPL-3.0-or-later
// The tools of the running program on the demo card, as a user drives them
// on a private X server: the frame saved as PNG, printed through a private
// print server to a PDF page, the accident report saved through its dialog
// and read back, the camera settings edited on a fake card folder; and every
// tool dialog in each of the four languages, kept as screenshots.

#include <gtest/gtest.h>

#include <sys/stat.h>
#include <unistd.h>

#include <QImage>
#include <QUrl>

#include <algorithm>
#include <csignal>
#include <fstream>
#include <iterator>
#include <map>
#include <set>
#include <sstream>

#include "tests/program/PlayerRun.h"
#include "tests/program/ScreenChecks.h"
#include "tests/program/ReportReadBack.h"
#include "tests/support/Process.h"
#include "tests/support/ScratchMedium.h"
#include "tests/support/Wait.h"

namespace lkv::test {
namespace {

using namespace std::chrono_literals;
namespace fs = std::filesystem;

// Starting the office and writing the form takes seconds; a loaded machine
// may take many times that.
constexpr std::chrono::seconds kOfficeWait{240};

// Places inside the main window at its first size (1000 x 698). The title bar
// icons have see-through middles: a click there reaches nothing.
const QPoint kCaptureButton(504, 664), kReportButton(652, 664), kStopButton(371, 664);
const QPoint kSettingsButton(870, 16), kInformationButton(844, 16), kCardButton(814, 16);
const QRect kPictureArea(10, 40, 770, 550);

// Where a picture of shape lands in an area: as large as fits, centred.
QRect Fitted(QSize area, QSize shape) {
    if (qint64(area.width()) * shape.height() > qint64(area.height()) * shape.width()) {
        const int w = int(qint64(area.height()) * shape.width() / shape.height());
        return QRect((area.width() - w) / 2, 0, w, area.height());
    }
    const int h = int(qint64(area.width()) * shape.height() / shape.width());
    return QRect(0, (area.height() - h) / 2, area.width(), h);
}
const QRect kSpeedReadout(24, 646, 104, 36);
constexpr int kBandBelow = 185;
// Inside the camera settings dialog (520 x 420).
const QPoint kParkingOn(330, 111), kSettingsSave(321, 377), kSettingsCancel(441, 377);
// Inside the information dialog (520 x 200): its close button.
const QPoint kInformationClose(496, 14);

std::string ReadAll(const fs::path& file) {
    std::ifstream in(file, std::ios::binary);
    return std::string((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
}

void WriteAll(const fs::path& file, const std::string& bytes) {
    std::ofstream out(file, std::ios::binary);
    out << bytes;
}

void SaveArtefact(const QImage& image, const std::string& name) {
    fs::create_directories(ArtefactFolder());
    EXPECT_TRUE(image.save(QString::fromStdString((ArtefactFolder() / name).string()))) << name;
}

// Mean difference per channel (0-255) of two pictures brought to one small
// size: a few points for the same picture through different scalers, tens
// for another picture.
double MeanDifference(const QImage& a, const QImage& b) {
    const QSize size(160, 120);
    const QImage x =
        a.convertToFormat(QImage::Format_RGB32).scaled(size, Qt::IgnoreAspectRatio, Qt::SmoothTransformation);
    const QImage y =
        b.convertToFormat(QImage::Format_RGB32).scaled(size, Qt::IgnoreAspectRatio, Qt::SmoothTransformation);
    double sum = 0;
    for (int row = 0; row < size.height(); ++row)
        for (int col = 0; col < size.width(); ++col) {
            const QRgb p = x.pixel(col, row), q = y.pixel(col, row);
            sum += std::abs(qRed(p) - qRed(q)) + std::abs(qGreen(p) - qGreen(q)) + std::abs(qBlue(p) - qBlue(q));
        }
    return sum / (3.0 * size.width() * size.height());
}

// How many colours a picture holds: a handful for an empty area.
std::size_t Colours(const QImage& image) {
    std::set<QRgb> seen;
    for (int y = 0; y < image.height(); y += 2)
        for (int x = 0; x < image.width(); x += 2) seen.insert(image.pixel(x, y) & 0xffffff);
    return seen.size();
}

// The part of a printed page that is not white paper.
QRect InkedArea(const QImage& page) {
    QRect inked;
    for (int y = 0; y < page.height(); ++y)
        for (int x = 0; x < page.width(); ++x)
            if (qGray(page.pixel(x, y)) < 245) inked |= QRect(x, y, 1, 1);
    return inked;
}

// A print server of this test's own on a local socket, with one raw queue
// whose backend keeps each job's data and title in a folder.
class PrivatePrinter {
  public:
    static constexpr char kQueue[] = "DRSPDF";

    bool Start(std::string& why) {
        if (!fs::exists("/usr/sbin/cupsd") || !fs::exists("/usr/sbin/lpadmin")) {
            why = "CUPS (cups-daemon, cups-client) is not installed; scripts/install-deps installs it";
            return false;
        }
        if (::geteuid() != 0) {
            why = "a private print server needs root here";
            return false;
        }
        const fs::path root = folder_.path();
        for (const char* sub : {"spool", "cache", "state", "log", "jobs", "bin/backend"})
            fs::create_directories(root / sub);
        ::chmod((root / "jobs").c_str(), 01777);
        fs::create_directory_symlink("/usr/lib/cups/daemon", root / "bin" / "daemon");
        const fs::path backend = root / "bin" / "backend" / "keep";
        WriteAll(backend,
                 "#!/bin/sh\n"
                 "if [ $# -eq 0 ]; then echo 'direct keep \"Unknown\" \"Job keeper\"'; exit 0; fi\n"
                 "folder=${DEVICE_URI#keep:}\n"
                 "if [ -n \"$6\" ]; then cat \"$6\"; else cat; fi > \"$folder/job-$1.part\"\n"
                 "printf '%s' \"$3\" > \"$folder/job-$1.title\"\n"
                 "mv \"$folder/job-$1.part\" \"$folder/job-$1.data\"\n");
        // Run as root only when not open to others, so 0700.
        ::chmod(backend.c_str(), 0700);
        socket_ = root / "cups.sock";
        WriteAll(root / "cupsd.conf", "Listen " + socket_.string() +
                                          "\nLogLevel warn\nWebInterface No\nBrowsing No\n"
                                          "<Location />\n  Order allow,deny\n  Allow all\n</Location>\n"
                                          "<Policy default>\n  <Limit All>\n    Order deny,allow\n  </Limit>\n"
                                          "</Policy>\n");
        WriteAll(root / "cups-files.conf",
                 "ServerRoot " + root.string() + "\nServerBin " + (root / "bin").string() + "\nRequestRoot " +
                     (root / "spool").string() + "\nTempDir " + (root / "spool").string() + "\nCacheDir " +
                     (root / "cache").string() + "\nStateDir " + (root / "state").string() + "\nErrorLog " +
                     (root / "log" / "error_log").string() + "\nAccessLog " + (root / "log" / "access_log").string() +
                     "\nPageLog " + (root / "log" / "page_log").string() + "\nSandboxing Relaxed\n");
        if (!daemon_.Start({"/usr/sbin/cupsd", "-f", "-c", (root / "cupsd.conf").string(), "-s",
                            (root / "cups-files.conf").string()},
                           {.output = Stream::Discard, .errors = Stream::Discard})) {
            why = "cupsd does not start";
            return false;
        }
        // lpadmin answers once the server listens.
        const bool added = WaitUntil(
            [&] {
                return RunProcess({"/usr/sbin/lpadmin", "-p", kQueue, "-E", "-v", "keep:" + (root / "jobs").string(),
                                   "-m", "raw"},
                                  {.output = Stream::Discard, .errors = Stream::Discard, .environment = {Server()}})
                    .Succeeded();
            },
            30s, 100ms);
        if (!added || !RunProcess({"/usr/sbin/lpadmin", "-d", kQueue},
                                  {.output = Stream::Discard, .errors = Stream::Discard, .environment = {Server()}})
                           .Succeeded()) {
            why = "the print server takes no queue: " + ReadAll(root / "log" / "error_log");
            return false;
        }
        return true;
    }
    // The environment entry that points a program at this server.
    std::string Server() const { return "CUPS_SERVER=" + socket_.string(); }
    // The jobs' data files, oldest first.
    std::vector<fs::path> Jobs() const {
        std::vector<fs::path> jobs;
        for (const auto& entry : fs::directory_iterator(folder_ / "jobs"))
            if (entry.path().extension() == ".data") jobs.push_back(entry.path());
        std::sort(jobs.begin(), jobs.end());
        return jobs;
    }
    std::string TitleOf(const fs::path& job) const {
        fs::path title = job;
        return ReadAll(title.replace_extension(".title"));
    }

  private:
    TempDir folder_;
    fs::path socket_;
    ChildProcess daemon_;
};

// Stands in for the desktop's opener: writes what it is asked to open into a
// file, and opens nothing.
class FakeOpener {
  public:
    FakeOpener() {
        const fs::path script = folder_ / "xdg-open";
        WriteAll(script, "#!/bin/sh\nprintf '%s\\n' \"$*\" >> '" + (folder_ / "opened.txt").string() + "'\n");
        ::chmod(script.c_str(), 0755);
    }
    std::string Path() const {
        const char* path = std::getenv("PATH");
        return "PATH=" + folder_.path().string() + ":" + (path ? path : "/usr/bin:/bin");
    }
    std::string Opened() const { return ReadAll(folder_ / "opened.txt"); }

  private:
    TempDir folder_;
};

class ToolsScenario : public ::testing::Test {
  protected:
    void SetUp() override {
        ASSERT_TRUE(desktop_.Start(1920, 1080, false)) << desktop_.Error();
        ASSERT_TRUE(RunProcess({LKV_DEMO_CARD_TOOL, card_.path().string()}, {.output = Stream::Discard}).Succeeded());
    }

    // Starts the player on the card (or on nothing) and waits for its frame
    // and its three panels.
    void StartPlayer(const std::vector<std::string>& environment = {}, bool withCard = true) {
        std::vector<std::string> env = {"LKV_MAP_ONLINE=0", opener_.Path()};
        env.insert(env.end(), environment.begin(), environment.end());
        run_ = std::make_unique<PlayerRun>(desktop_);
        ASSERT_TRUE(
            run_->Start(withCard ? std::vector<std::string>{card_.path().string()} : std::vector<std::string>{}, env));
        const std::optional<FrameAndPanels> placed = run_->WaitForFrameAndPanels();
        ASSERT_TRUE(placed) << "the main window and its three panels do not show; stderr:\n" << run_->Errors();
        frame_ = placed->frame;
        // Nothing else shows yet: every later window is a dialog.
        ASSERT_TRUE(WaitUntil([&] { return run_->Windows().size() == 4; }, kWindowWait)) << "windows beside the four";
        mainWindows_.clear();
        for (const TopLevel& t : run_->Windows()) mainWindows_.insert(t.window);
    }

    QPoint InFrame(QPoint p) const { return p + frame_.geometry.topLeft(); }
    bool ClickFrame(QPoint p) { return desktop_.Click(InFrame(p).x(), InFrame(p).y()); }
    bool ClickIn(const TopLevel& window, QPoint p) {
        return desktop_.Click(window.geometry.x() + p.x(), window.geometry.y() + p.y());
    }
    bool Key(const std::string& key) { return desktop_.Xdotool({"key", key}); }
    void Type(const std::string& text) { desktop_.Xdotool({"type", "--delay", "10", text}); }

    // The one window beside the main four, once it shows and paints.
    std::optional<TopLevel> WaitForDialog(std::chrono::milliseconds timeout = kWindowWait) {
        return run_->WaitForWindowBeside(mainWindows_, timeout);
    }
    bool DialogGone(std::chrono::milliseconds timeout = kWindowWait) {
        return run_->NoWindowBeside(mainWindows_, timeout);
    }
    // The window once its pixels have come to rest.
    QImage SteadyShot(const QRect& area) {
        QImage shot;
        WaitUntilSteady(
            [&] {
                shot = desktop_.x().Grab(area);
                return QByteArray(reinterpret_cast<const char*>(shot.constBits()), qsizetype(shot.sizeInBytes()));
            },
            400ms, kWindowWait);
        return shot;
    }
    // Waits for the picture to move, so that the recording plays.
    void WaitForPlaying() {
        const QRect picture = kPictureArea.translated(frame_.geometry.topLeft());
        const QImage first = desktop_.x().Grab(picture);
        ASSERT_TRUE(WaitUntil([&] { return desktop_.x().Grab(picture) != first; }, kWindowWait))
            << "the recording does not play; stderr:\n"
            << run_->Errors();
    }
    // Waits until the speed read-out shows a figure: the recording has
    // reached its valid fixes ("---" before them inks a few rows only).
    void WaitForFix() {
        const QRect readout = kSpeedReadout.translated(frame_.geometry.topLeft());
        const auto inkedRows = [&] {
            const QImage shot = desktop_.x().Grab(readout);
            int rows = 0;
            for (int y = 0; y < shot.height(); ++y)
                for (int x = 0; x < shot.width(); ++x)
                    if (qGray(shot.pixel(x, y)) > 110) {
                        ++rows;
                        break;
                    }
            return rows;
        };
        ASSERT_TRUE(WaitUntil([&] { return inkedRows() >= 12; }, kWindowWait)) << "the read-out shows no figure";
    }
    // The capture menu's item, by its place: 1 saves, 2 prints.
    std::optional<TopLevel> OpenFromCaptureMenu(int item) {
        if (!ClickFrame(kCaptureButton)) return std::nullopt;
        const std::optional<TopLevel> menu = WaitForDialog();
        if (!menu) return std::nullopt;
        for (int i = 0; i < item; ++i) Key("Down");
        Key("Return");
        if (!WaitUntil(
                [&] {
                    const std::vector<TopLevel> now = run_->Windows();
                    return std::none_of(now.begin(), now.end(),
                                        [&](const TopLevel& t) { return t.window == menu->window; });
                },
                kWindowWait))
            return std::nullopt;
        return WaitForDialog();
    }
    // Types a full path into a file dialog's name field and accepts it.
    void ChoosePath(const TopLevel& dialog, const fs::path& path) {
        desktop_.Focus(dialog.window);
        Key("ctrl+a");
        Type(path.string());
        Key("Return");
    }

    Desktop desktop_;
    TempDir card_;
    TempDir out_;
    FakeOpener opener_;
    std::unique_ptr<PlayerRun> run_;
    TopLevel frame_;
    std::set<xcb_window_t> mainWindows_;
};

// --- capture

TEST_F(ToolsScenario, CaptureSavesTheShownPictureAsPng) {
    StartPlayer();
    WaitForPlaying();
    const fs::path target = out_ / "frame.png";
    const std::optional<TopLevel> dialog = OpenFromCaptureMenu(1);
    ASSERT_TRUE(dialog) << "no save dialog; stderr:\n" << run_->Errors();
    ChoosePath(*dialog, target);
    ASSERT_TRUE(WaitUntil([&] { return fs::exists(target); }, kWindowWait)) << run_->Errors();
    ASSERT_TRUE(DialogGone());

    QImage saved;
    ASSERT_TRUE(WaitUntil([&] { return saved.load(QString::fromStdString(target.string()), "PNG"); }, kWindowWait))
        << "not a PNG";
    // The recording's own pixels (the camera file is 1280 × 720).
    EXPECT_EQ(saved.size(), QSize(1280, 720));
    // Capture paused playback: the screen still shows the saved picture, in
    // its shape between black bars.
    const QRect picture = Fitted(kPictureArea.size(), saved.size());
    const QImage shown = SteadyShot(picture.translated(kPictureArea.topLeft() + frame_.geometry.topLeft()));
    SaveArtefact(shown, "tools-capture-shown.png");
    EXPECT_GT(Colours(saved), 8u) << "an empty picture";
    EXPECT_LT(MeanDifference(saved, shown), 12.0) << "the file is not the picture on the screen";

    // The same name again is refused and the file stays as it is.
    const std::string bytes = ReadAll(target);
    const std::optional<TopLevel> again = OpenFromCaptureMenu(1);
    ASSERT_TRUE(again);
    ChoosePath(*again, target);
    std::optional<TopLevel> box;
    ASSERT_TRUE(WaitUntil([&] { return (box = WaitForDialog(100ms)) && box->window != again->window; }, kWindowWait))
        << "no box for an existing name";
    SaveArtefact(SteadyShot(box->geometry), "tools-capture-exists.png");
    Key("Return");
    EXPECT_TRUE(DialogGone());
    EXPECT_EQ(ReadAll(target), bytes);
}

// --- printing

TEST_F(ToolsScenario, PrintSendsOneLandscapePageNamedDrs) {
    if (!fs::exists("/usr/bin/pdftoppm") || !fs::exists("/usr/bin/pdfinfo")) GTEST_SKIP() << "poppler-utils missing";
    PrivatePrinter printer;
    std::string why;
    if (!printer.Start(why)) GTEST_SKIP() << "no printer to print to: " << why;
    StartPlayer({printer.Server()});
    WaitForPlaying();
    const std::optional<TopLevel> dialog = OpenFromCaptureMenu(2);
    ASSERT_TRUE(dialog) << "no print dialog; stderr:\n" << run_->Errors();
    SaveArtefact(SteadyShot(dialog->geometry), "tools-print-dialog.png");
    desktop_.Focus(dialog->window);
    Key("Return");
    ASSERT_TRUE(DialogGone());
    ASSERT_TRUE(WaitUntil([&] { return printer.Jobs().size() == 1; }, kWindowWait))
        << "no job reached the printer; stderr:\n"
        << run_->Errors();
    const fs::path job = printer.Jobs().front();
    EXPECT_EQ(printer.TitleOf(job), "DRS");

    const ProcessResult info = RunProcess({"/usr/bin/pdfinfo", job.string()}, {.output = Stream::Capture});
    ASSERT_TRUE(info.Succeeded()) << "not a PDF";
    EXPECT_NE(info.output.find("Pages:           1\n"), std::string::npos) << info.output;
    EXPECT_NE(info.output.find("Title:           DRS\n"), std::string::npos) << info.output;
    double width = 0, height = 0;
    const std::size_t size = info.output.find("Page size:");
    ASSERT_NE(size, std::string::npos);
    std::istringstream(info.output.substr(size + 10)) >> width;
    std::istringstream(info.output.substr(info.output.find(" x ", size) + 3)) >> height;
    EXPECT_GT(width, height) << "not landscape: " << info.output;

    const fs::path raster = out_ / "page";
    ASSERT_TRUE(RunProcess({"/usr/bin/pdftoppm", "-png", "-r", "72", "-singlefile", job.string(), raster.string()})
                    .Succeeded());
    QImage page;
    ASSERT_TRUE(page.load(QString::fromStdString(raster.string() + ".png")));
    SaveArtefact(page, "tools-print-page.png");
    // The picture fills the printable width in the recording's 16:9 shape:
    // the paper's margins stay white, the rest is the shown picture.
    const QRect inked = InkedArea(page);
    EXPECT_GT(inked.width(), page.width() * 9 / 10);
    EXPECT_NEAR(double(inked.width()) / inked.height(), 16.0 / 9.0, 0.05);
    const QRect picture = Fitted(kPictureArea.size(), QSize(16, 9));
    const QImage shown = SteadyShot(picture.translated(kPictureArea.topLeft() + frame_.geometry.topLeft()));
    EXPECT_LT(MeanDifference(page.copy(inked), shown), 14.0) << "the page is not the picture on the screen";
}

// --- the accident report

TEST_F(ToolsScenario, ReportIsSavedThroughItsDialogAndReadsBack) {
    if (!fs::exists(LKV_TEST_SOFFICE))
        GTEST_SKIP() << "LibreOffice is not installed (" << LKV_TEST_SOFFICE
                     << "): the report cannot be written; scripts/install-deps installs it";
    StartPlayer();
    WaitForPlaying();
    WaitForFix();
    ASSERT_TRUE(ClickFrame(kReportButton));
    const std::optional<TopLevel> dialog = WaitForDialog();
    ASSERT_TRUE(dialog) << "no save dialog; stderr:\n" << run_->Errors();
    // The view is paused and pictured before the dialog shows.
    const QRect whole(frame_.geometry.topLeft(), QSize(1000, 698 + kBandBelow));
    const fs::path target = out_ / "accident report.xls";
    ChoosePath(*dialog, target);
    ASSERT_TRUE(DialogGone());
    ASSERT_TRUE(WaitUntil([&] { return run_->Errors().find("report: ") != std::string::npos; }, kOfficeWait))
        << "the writer never ended; stderr:\n"
        << run_->Errors();
    ASSERT_NE(run_->Errors().find("report: saved " + target.string()), std::string::npos) << run_->Errors();
    ASSERT_TRUE(fs::exists(target));
    // A box says where it went; Enter closes it.
    const std::optional<TopLevel> saved = WaitForDialog(kWindowWait);
    ASSERT_TRUE(saved) << "no word that the report was saved";
    SaveArtefact(SteadyShot(saved->geometry), "tools-report-saved.png");
    desktop_.Focus(saved->window);
    Key("Return");
    ASSERT_TRUE(DialogGone());
    // The desktop is asked to open the saved file.
    const std::string url =
        QUrl::fromLocalFile(QString::fromStdString(target.string())).toString(QUrl::FullyEncoded).toStdString();
    EXPECT_TRUE(WaitUntil([&] { return opener_.Opened() == url + "\n"; }, kWindowWait))
        << "opened: " << opener_.Opened() << ", expected " << url;
    // No temporary file is left beside it.
    std::vector<std::string> left;
    for (const auto& entry : fs::directory_iterator(out_.path())) left.push_back(entry.path().filename().string());
    EXPECT_EQ(left, std::vector<std::string>{target.filename().string()});

    const ReportCells cells = ReadReport(LKV_TEST_PYTHON, LKV_TEST_READER, LKV_TEST_SOFFICE, target);
    EXPECT_EQ(cells.At("AQ2").size(), 4u);
    EXPECT_EQ(cells.At("AU2").size(), 2u);
    EXPECT_EQ(cells.At("AX2").size(), 2u);
    // The card's first recordings start at 08:30 on 12 August 2026.
    EXPECT_EQ(cells.At("H12"), "2026-08-12");
    EXPECT_EQ(cells.At("W12"), "AM  08時30");
    EXPECT_FALSE(cells.At("H14").empty()) << "no address for the card's fix";
    ASSERT_EQ(cells.pictures.size(), 1u);
    // Column 2 and row 34 counted from 0: C35; 670 x 495 pixels.
    EXPECT_TRUE(cells.pictures[0].starts_with("2 34 ")) << cells.pictures[0];
    EXPECT_TRUE(cells.pictures[0].ends_with(" 670 495")) << cells.pictures[0];

    // The picture is the player as it shows, paused: window and panels.
    const fs::path picturePng = out_ / "picture.png";
    ASSERT_TRUE(RunProcess({LKV_TEST_PYTHON, LKV_TEST_PICTURE, LKV_TEST_SOFFICE, target.string(), picturePng.string()})
                    .Succeeded());
    QImage picture;
    ASSERT_TRUE(picture.load(QString::fromStdString(picturePng.string())));
    fs::remove(picturePng);
    EXPECT_EQ(picture.size(), QSize(670, 495));
    QImage shown = SteadyShot(whole);
    // Below the panels no window of ours lies: the screen shows the root
    // there, the picture black. (The test video has the root's colour too.)
    for (int y = 698; y < shown.height(); ++y)
        for (int x = 0; x < shown.width(); ++x)
            if ((shown.pixel(x, y) & 0xffffff) == (kRootColour & 0xffffff)) shown.setPixel(x, y, qRgb(0, 0, 0));
    SaveArtefact(shown, "tools-report-shown.png");
    SaveArtefact(picture, "tools-report-picture.png");
    EXPECT_LT(MeanDifference(picture, shown), 8.0) << "the report's picture is not the player as it shows";
    EXPECT_GT(Colours(picture.copy(0, 0, 670, 390)), 50u);
    EXPECT_GT(Colours(picture.copy(0, 395, 670, 95)), 20u) << "the docked panels are missing";

    // The window works again: a second report's dialog opens, and cancelling
    // it writes nothing.
    ASSERT_TRUE(ClickFrame(kReportButton));
    const std::optional<TopLevel> second = WaitForDialog();
    ASSERT_TRUE(second) << "the window stays disabled after the report";
    desktop_.Focus(second->window);
    Key("Escape");
    EXPECT_TRUE(DialogGone());
    EXPECT_EQ(run_->Stop().signal, SIGTERM);
    EXPECT_TRUE(WaitUntil([&] { return desktop_.NoProcessLeft(); }, kExitWait)) << "the office outlived the program";
}

// A folder that takes no file: a box says so at once, before any office
// starts, and nothing is left there.
TEST_F(ToolsScenario, ReportToAReadOnlyFolderSaysWhy) {
    ScratchMedium medium;
    if (!medium.Available()) GTEST_SKIP() << "no scratch file system: " << medium.Why();
    ASSERT_TRUE(medium.MakeReadOnly());
    StartPlayer();
    WaitForPlaying();
    ASSERT_TRUE(ClickFrame(kReportButton));
    const std::optional<TopLevel> dialog = WaitForDialog();
    ASSERT_TRUE(dialog) << "no save dialog; stderr:\n" << run_->Errors();
    const fs::path target = medium / "Accidents_report.xls";
    ChoosePath(*dialog, target);
    std::optional<TopLevel> box;
    ASSERT_TRUE(WaitUntil([&] { return (box = WaitForDialog(100ms)) && box->window != dialog->window; }, kWindowWait))
        << "no box; stderr:\n"
        << run_->Errors();
    SaveArtefact(SteadyShot(box->geometry), "tools-report-read-only.png");
    EXPECT_NE(run_->Errors().find("report: folder-unwritable " + target.string()), std::string::npos) << run_->Errors();
    EXPECT_NE(run_->Errors().find("report: not saved " + target.string()), std::string::npos) << run_->Errors();
    desktop_.Focus(box->window);
    Key("Return");
    EXPECT_TRUE(DialogGone());
    EXPECT_TRUE(fs::is_empty(medium.path()));
    EXPECT_TRUE(opener_.Opened().empty()) << "nothing to open: " << opener_.Opened();
}

// From full screen the report leaves it first: its dialog and its picture
// show the window at its own size with its panels, not the full-screen video.
TEST_F(ToolsScenario, ReportFromFullScreenPicturesTheWindow) {
    if (!fs::exists(LKV_TEST_SOFFICE))
        GTEST_SKIP() << "LibreOffice is not installed (" << LKV_TEST_SOFFICE
                     << "): the report cannot be written; scripts/install-deps installs it";
    StartPlayer();
    WaitForPlaying();
    const QRect normal = frame_.geometry;
    const QRect whole(normal.topLeft(), QSize(1000, 698 + kBandBelow));
    const QPoint middle = InFrame(kPictureArea.center());
    ASSERT_TRUE(desktop_.Click(middle.x(), middle.y(), 2));
    ASSERT_TRUE(WaitUntil(
        [&] {
            const std::optional<TopLevel> f = run_->Frame();
            return f && f->geometry == QRect(0, 0, 1920, 1080);
        },
        kWindowWait))
        << "no full screen";
    // The control panel comes up from the bottom edge; its report button.
    desktop_.Xdotool({"mousemove", "960", "1076"});
    const std::optional<TopLevel> panel = run_->WaitForWindow(QSize(720, 96));
    ASSERT_TRUE(panel) << "no control panel in full screen";
    mainWindows_.insert(panel->window);
    ASSERT_TRUE(ClickIn(*panel, QPoint(474, 64)));
    const std::optional<TopLevel> dialog = WaitForDialog();
    ASSERT_TRUE(dialog) << "no save dialog; stderr:\n" << run_->Errors();
    const std::optional<TopLevel> frame = run_->Frame();
    ASSERT_TRUE(frame);
    EXPECT_EQ(frame->geometry, normal) << "full screen is not left before the dialog";
    const fs::path target = out_ / "from-full-screen.xls";
    ChoosePath(*dialog, target);
    ASSERT_TRUE(DialogGone());
    ASSERT_TRUE(WaitUntil([&] { return run_->Errors().find("report: ") != std::string::npos; }, kOfficeWait))
        << run_->Errors();
    ASSERT_NE(run_->Errors().find("report: saved " + target.string()), std::string::npos) << run_->Errors();
    const std::optional<TopLevel> saved = WaitForDialog(kWindowWait);
    ASSERT_TRUE(saved) << "no word that the report was saved";
    desktop_.Focus(saved->window);
    Key("Return");
    ASSERT_TRUE(DialogGone());

    const fs::path picturePng = out_ / "picture.png";
    ASSERT_TRUE(RunProcess({LKV_TEST_PYTHON, LKV_TEST_PICTURE, LKV_TEST_SOFFICE, target.string(), picturePng.string()})
                    .Succeeded());
    QImage picture;
    ASSERT_TRUE(picture.load(QString::fromStdString(picturePng.string())));
    QImage shown = SteadyShot(whole);
    for (int y = 698; y < shown.height(); ++y)
        for (int x = 0; x < shown.width(); ++x)
            if ((shown.pixel(x, y) & 0xffffff) == (kRootColour & 0xffffff)) shown.setPixel(x, y, qRgb(0, 0, 0));
    SaveArtefact(picture, "tools-report-from-full-screen.png");
    SaveArtefact(shown, "tools-report-from-full-screen-shown.png");
    EXPECT_LT(MeanDifference(picture, shown), 8.0) << "the picture is not the window as it shows after full screen";
    EXPECT_GT(Colours(picture.copy(0, 395, 670, 95)), 20u) << "the docked panels are missing";
}

// --- camera settings

TEST_F(ToolsScenario, SettingsDialogEditsTheChosenFolder) {
    StartPlayer({}, false);
    // A card folder with a settings file longer than the camera writes:
    // sensitivity 1, parking off, clip 2, volume 3, audio off.
    const fs::path folder = out_ / "CARD";
    fs::create_directories(folder);
    std::string before(60, '\0');
    for (std::size_t i = 0; i < before.size(); ++i) before[i] = char(0x40 + i);
    const char values[] = {1, 0, 2, 3, 0};
    std::copy(values, values + 5, before.begin() + 21);
    WriteAll(folder / "config.cfg", before);

    ASSERT_TRUE(ClickFrame(kSettingsButton));
    const std::optional<TopLevel> browser = WaitForDialog();
    ASSERT_TRUE(browser) << "no folder browser; stderr:\n" << run_->Errors();
    ChoosePath(*browser, folder);
    std::optional<TopLevel> dialog;
    ASSERT_TRUE(WaitUntil(
        [&] {
            dialog = WaitForDialog(100ms);
            return dialog && dialog->geometry.size() == QSize(520, 420);
        },
        kWindowWait))
        << "no settings dialog";
    SaveArtefact(SteadyShot(dialog->geometry), "tools-settings-card.png");
    ASSERT_TRUE(ClickIn(*dialog, kParkingOn));
    ASSERT_TRUE(ClickIn(*dialog, kSettingsSave));
    // A box over the dialog says which card has them; Enter closes both.
    std::optional<TopLevel> saved;
    ASSERT_TRUE(WaitUntil([&] { return (saved = WaitForDialog(100ms)) && saved->window != dialog->window; },
                          kWindowWait))
        << "no word that the settings were saved";
    SaveArtefact(SteadyShot(saved->geometry), "tools-settings-saved.png");
    desktop_.Focus(saved->window);
    Key("Return");
    ASSERT_TRUE(DialogGone()) << "the dialog stays after Save";

    std::string expected = before;
    expected[22] = 1;
    const std::string after = ReadAll(folder / "config.cfg");
    ASSERT_EQ(after.size(), before.size()) << "the file changed its length";
    EXPECT_EQ(after, expected) << "only the parking byte may change";
    EXPECT_FALSE(fs::exists(folder / "time.txt") || fs::exists(folder / "TIME.TXT"))
        << "the clock is written only when asked for";
}

// --- every tool dialog in each language

TEST_F(ToolsScenario, EachDialogInEachLanguage) {
    PrivatePrinter printer;
    std::string why;
    const bool printing = printer.Start(why);
    const fs::path folder = out_ / "CARD";
    fs::create_directories(folder);
    const std::pair<const char*, const char*> languages[] = {
        {"en", "en_US.UTF-8"}, {"ja", "ja_JP.UTF-8"}, {"ko", "ko_KR.UTF-8"}, {"ru", "ru_RU.UTF-8"}};
    std::map<std::string, std::vector<QImage>> byDialog;
    for (const auto& [code, locale] : languages) {
        SCOPED_TRACE(locale);
        std::vector<std::string> env = {std::string("LANG=") + locale, std::string("LC_ALL=") + locale};
        if (printing) env.push_back(printer.Server());
        // A first start each time: the password is set again.
        fs::remove_all(desktop_.ConfigHome() / "lkv20-player");
        ASSERT_NO_FATAL_FAILURE(StartPlayer(env));
        WaitForPlaying();

        const auto keep = [&](const std::string& name, const TopLevel& window) {
            const QImage shot = SteadyShot(window.geometry);
            ASSERT_FALSE(shot.isNull()) << name;
            SaveArtefact(shot, "tools-" + name + "-" + code + ".png");
            byDialog[name].push_back(shot);
        };
        const auto cancel = [&](const TopLevel& window) {
            desktop_.Focus(window.window);
            Key("Escape");
            ASSERT_TRUE(DialogGone()) << "Escape leaves it open";
        };

        ASSERT_TRUE(ClickFrame(kCaptureButton));
        std::optional<TopLevel> shown = WaitForDialog();
        ASSERT_TRUE(shown) << "no capture menu";
        keep("capture-menu", *shown);
        cancel(*shown);

        shown = OpenFromCaptureMenu(1);
        ASSERT_TRUE(shown) << "no capture dialog";
        keep("capture-dialog", *shown);
        cancel(*shown);

        shown = OpenFromCaptureMenu(2);
        ASSERT_TRUE(shown) << "no print dialog";
        keep("print-dialog", *shown);
        cancel(*shown);

        ASSERT_TRUE(ClickFrame(kReportButton));
        shown = WaitForDialog();
        ASSERT_TRUE(shown) << "no report dialog";
        keep("report-dialog", *shown);
        cancel(*shown);

        ASSERT_TRUE(ClickFrame(kSettingsButton));
        shown = WaitForDialog();
        ASSERT_TRUE(shown) << "no folder browser";
        keep("settings-browser", *shown);
        ChoosePath(*shown, folder);
        ASSERT_TRUE(WaitUntil(
            [&] {
                shown = WaitForDialog(100ms);
                return shown && shown->geometry.size() == QSize(520, 420);
            },
            kWindowWait));
        keep("settings-dialog", *shown);
        ASSERT_TRUE(ClickIn(*shown, kSettingsCancel));
        ASSERT_TRUE(DialogGone());

        ASSERT_TRUE(ClickFrame(kInformationButton));
        shown = WaitForDialog();
        ASSERT_TRUE(shown) << "no information dialog";
        keep("information", *shown);
        // Escape closes it, though its close button holds the keyboard; so
        // does that button.
        cancel(*shown);
        ASSERT_TRUE(ClickFrame(kInformationButton));
        shown = WaitForDialog();
        ASSERT_TRUE(shown) << "no information dialog the second time";
        ASSERT_TRUE(ClickIn(*shown, kInformationClose));
        ASSERT_TRUE(DialogGone());

        // The card button never does nothing: its dialog, or on a machine
        // without a removable drive a box that says no card was found.
        ASSERT_TRUE(ClickFrame(kCardButton));
        shown = WaitForDialog();
        ASSERT_TRUE(shown) << "the card button shows nothing";
        keep("card", *shown);
        cancel(*shown);

        // Stopped, nothing is open: the report asks for a recording first.
        ASSERT_TRUE(ClickFrame(kStopButton));
        ASSERT_TRUE(WaitUntil(
            [&] {
                ClickFrame(kReportButton);
                return (shown = WaitForDialog(2s)).has_value();
            },
            kWindowWait));
        keep("report-no-recording", *shown);
        desktop_.Focus(shown->window);
        Key("Return");
        ASSERT_TRUE(DialogGone());
        EXPECT_EQ(run_->Stop().signal, SIGTERM) << "ended before it was asked to";
    }
    // Every dialog reads differently in each language: ours by our texts,
    // Qt's file and print dialogs by its own translations.
    for (const char* name : {"settings-dialog", "report-no-recording", "capture-menu", "capture-dialog",
                             "report-dialog", "print-dialog", "settings-browser", "card"}) {
        const std::vector<QImage>& shots = byDialog[name];
        ASSERT_EQ(shots.size(), 4u) << name;
        for (std::size_t i = 0; i < shots.size(); ++i)
            for (std::size_t j = i + 1; j < shots.size(); ++j)
                EXPECT_NE(shots[i], shots[j]) << name << ": " << languages[i].first << " and " << languages[j].first;
    }
    if (!printing) std::cout << "print dialog shown without a printer: " << why << "\n";
}

}  // namespace
}  // namespace lkv::test
