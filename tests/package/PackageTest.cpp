// SPDX-License-Identifier: GPL-3.0-or-later
// The program as a user installs it: an install prefix moved to another place,
// and the Debian package unpacked into a temporary root. Each is started from
// a folder that holds none of its files, so whatever it finds, it found from
// where it is installed.

#include <gtest/gtest.h>

#include <QImage>

#include <cstdlib>
#include <fstream>
#include <iterator>
#include <optional>
#include <string>
#include <vector>

#include "tests/program/PlayerRun.h"
#include "tests/support/Process.h"
#include "tests/support/TempDir.h"
#include "tests/support/Wait.h"

namespace lkv::test {
namespace {

namespace fs = std::filesystem;

// Puts the built program into a temporary place, runs it from there and judges it by its output,
// its files and what it draws on a test desktop. One test installs with CMake and moves the
// result; the other unpacks a Debian package. Both share ExpectInspectFindsItsFiles, which runs
// the command line tool under a given prefix. WorkingFolder must be in place before the programs
// start, because they take over the current folder of this process.
const fs::path kBuildTree = LKV_BUILD_TREE;
const fs::path kShipped = "lib/lkv-20-player";
const std::string kDesktopId = "com.example.lkv20.Player";
constexpr int kIconSizes[] = {16, 22, 24, 32, 48, 64, 128, 256};
constexpr QRgb kRootColour = qRgb(255, 0, 255);

// The programs this test starts inherit it; the previous one returns at scope end.
class WorkingFolder {
  public:
    explicit WorkingFolder(const fs::path& folder) : before_(fs::current_path()) { fs::current_path(folder); }
    ~WorkingFolder() {
        // The form with an error code does not throw, since an exception leaving a destructor
        // would end the program.
        std::error_code ec;
        fs::current_path(before_, ec);
    }
    // A copy would set the folder back a second time, perhaps in the middle of another scope.
    WorkingFolder(const WorkingFolder&) = delete;
    WorkingFolder& operator=(const WorkingFolder&) = delete;

  private:
    fs::path before_;
};

ProcessResult RunTool(const std::vector<std::string>& argv) {
    // The offscreen platform lets Qt tools run without a display. The fixed locale keeps messages
    // untranslated and output in UTF-8, which the comparisons of text rely on.
    return RunProcess(argv, {.output = Stream::Capture,
                             .errors = Stream::Capture,
                             .environment = {"QT_QPA_PLATFORM=offscreen", "LC_ALL=C.UTF-8"}});
}

std::string Describe(const ProcessResult& r) {
    return "exit " + std::to_string(r.exitCode) + "\nstdout: " + r.output + "\nstderr: " + r.errors;
}

std::string ReadAll(const fs::path& file) {
    // A file that cannot be opened gives an empty string, so the callers' searches for text in it
    // then fail.
    std::ifstream in(file, std::ios::binary);
    return std::string((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
}

bool Contains(const std::string& text, const std::string& part) { return text.find(part) != std::string::npos; }

// Share of the area's pixels that are neither black nor the root's colour.
double PaintedShare(const QImage& image) {
    // A failed grab has no pixels, and the share would be zero divided by zero.
    if (image.isNull()) return 0;
    int painted = 0;
    for (int y = 0; y < image.height(); ++y)
        for (int x = 0; x < image.width(); ++x) {
            // The mask drops the alpha byte, which would otherwise keep an opaque black pixel from
            // comparing equal to 0.
            const QRgb p = image.pixel(x, y) & 0xffffff;
            if (p != 0 && p != (kRootColour & 0xffffff)) ++painted;
        }
    return double(painted) / double(image.width() * image.height());
}

fs::path MakeDemoCard(const fs::path& folder) {
    EXPECT_TRUE(RunProcess({LKV_DEMO_CARD_TOOL, folder.string()}, {.output = Stream::Discard}).Succeeded());
    return folder;
}

// lkv-inspect under prefix finds the resource module, the address database
// through libPlacefind.so, and, when they were built, the report form and
// the office plugin: all in prefix's shipped folder.
void ExpectInspectFindsItsFiles(const fs::path& prefix, const fs::path& card, const fs::path& scratch) {
    const std::string inspect = (prefix / "bin/lkv-inspect").string();
    const fs::path shipped = prefix / kShipped;

    const ProcessResult res = RunTool({inspect, "res"});
    EXPECT_TRUE(res.Succeeded()) << Describe(res);
    EXPECT_TRUE(Contains(res.output, "\"strings\": {\"1033\"")) << "no English strings from the module";
    EXPECT_TRUE(Contains(res.output, "\"bitmaps\"")) << "no pictures from the module";

    const ProcessResult address = RunTool({inspect, "address", "35.6812", "139.7671"});
    EXPECT_TRUE(address.Succeeded()) << Describe(address);
    // The full path is compared, so a database found anywhere but under this prefix does not pass.
    EXPECT_TRUE(Contains(address.output, "\"database\": \"" + (shipped / "Address_DB/BRENMAR_ADDR.db").string() + "\""))
        << address.output;
    EXPECT_TRUE(Contains(address.output, "東京都")) << "no address for Tokyo station: " << address.output;

    // The report run below relies on both files, so a missing one is named here and the rest is
    // skipped.
    if (!fs::exists(shipped / "liblkv_report_uno.so") || !fs::exists(shipped / "Report.src")) {
        ADD_FAILURE() << "the report form or the office plugin is not installed";
        return;
    }
    const fs::path report = scratch / "report.xls";
    const ProcessResult written =
        RunTool({inspect, "report", (card / "Event/R260812_083050fe.mp4").string(), "3", report.string()});
    EXPECT_TRUE(written.Succeeded()) << Describe(written);
    EXPECT_TRUE(Contains(written.output, "\"outcome\": \"saved\"")) << written.output;
    EXPECT_TRUE(Contains(written.output, "\"addressLookup\": true")) << written.output;
    std::error_code ec;
    EXPECT_GT(fs::file_size(report, ec), 0u) << "no workbook written";
}

std::string DesktopEntryValue(const std::string& entry, const std::string& key) {
    // The newline in front ties the key to the start of a line: "Exec" must not match inside
    // "TryExec=".
    const std::string mark = "\n" + key + "=";
    const std::size_t at = entry.find(mark);
    if (at == std::string::npos) return {};
    const std::size_t start = at + mark.size();
    // On a last line without a newline, find() gives npos and the length becomes very large;
    // substr then stops at the end of the text.
    return entry.substr(start, entry.find('\n', start) - start);
}

TEST(InstalledPrefix, MovedElsewhereStillFindsItsFilesAndShowsOnTheDesktop) {
    TempDir root;
    const fs::path first = root / "first", moved = root / "moved", elsewhere = root / "elsewhere";
    const ProcessResult install = RunProcess({LKV_CMAKE, "--install", kBuildTree.string(), "--prefix", first.string()},
                                             {.output = Stream::Capture, .errors = Stream::Capture});
    ASSERT_TRUE(install.Succeeded()) << Describe(install);
    // Moved and not copied, so nothing is left at the first place and a path fixed during
    // installation would lead nowhere.
    fs::rename(first, moved);
    fs::create_directories(elsewhere);
    const fs::path card = MakeDemoCard(root / "card");
    // Declared after root and so destroyed before it: the process has left the folder by the time
    // root goes.
    const WorkingFolder working(elsewhere);

    ExpectInspectFindsItsFiles(moved, card, elsewhere);

    // The desktop's view: a valid entry that hands the chosen files to the
    // program, valid metainfo, and the icon drawn at each size.
    const fs::path entry = moved / "share/applications" / (kDesktopId + ".desktop");
    const ProcessResult entryCheck = RunTool({"desktop-file-validate", entry.string()});
    // The validator can succeed and still print warnings, so its output has to be empty as well.
    EXPECT_TRUE(entryCheck.Succeeded() && entryCheck.output.empty()) << Describe(entryCheck);
    const std::string entryText = ReadAll(entry);
    const std::string exec = DesktopEntryValue(entryText, "Exec");
    // The blank after the name rules out a longer program name. %F passes a list of files and %U a
    // list of URLs, while %f or %u would pass just one.
    EXPECT_TRUE(exec.starts_with("lkv-20-player ") && (Contains(exec, "%F") || Contains(exec, "%U"))) << exec;
    EXPECT_EQ(DesktopEntryValue(entryText, "MimeType"), "video/mp4;video/quicktime;inode/directory;");
    EXPECT_EQ(DesktopEntryValue(entryText, "Icon"), kDesktopId);
    // Without --no-net the validator would try links over the network, and the result would depend
    // on the connection.
    const ProcessResult metainfoCheck = RunTool(
        {"appstreamcli", "validate", "--no-net", (moved / "share/metainfo" / (kDesktopId + ".metainfo.xml")).string()});
    EXPECT_TRUE(metainfoCheck.Succeeded()) << Describe(metainfoCheck);
    for (const int size : kIconSizes) {
        const std::string folder = std::to_string(size) + "x" + std::to_string(size);
        const QImage icon(
            QString::fromStdString((moved / "share/icons/hicolor" / folder / "apps" / (kDesktopId + ".png")).string()));
        // Stops the test here, since the pixel checks below need an image.
        ASSERT_FALSE(icon.isNull()) << "no icon " << folder;
        EXPECT_EQ(icon.size(), QSize(size, size)) << folder;
        EXPECT_EQ(icon.pixelColor(0, 0).alpha(), 0) << folder << ": the rounded corner is not transparent";
        EXPECT_GT(icon.pixelColor(size / 2, size / 2).alpha(), 200) << folder << ": the middle is not drawn";
    }

    // The program itself loads its resource module: the first-start password
    // dialog, drawn from the module, shows (without it a failure box would).
    Desktop desktop;
    ASSERT_TRUE(desktop.Start(1280, 1024, false)) << desktop.Error();
    PlayerRun run(desktop);
    ASSERT_TRUE(run.Start({}, {}, moved / "bin/lkv-20-player"));
    EXPECT_TRUE(run.WaitForWindow(QSize(400, 260))) << "no password dialog; stderr:\n" << run.Errors();
    run.Stop();
}

// The package built from this tree, or the one LKV_PACKAGE_DEB names.
fs::path Package(const fs::path& out) {
    // An empty variable counts as not set. A given package is returned as it is, and nothing is
    // built.
    if (const char* given = std::getenv("LKV_PACKAGE_DEB"); given && *given) return given;
    const ProcessResult made =
        RunProcess({LKV_CPACK, "--config", (kBuildTree / "CPackConfig.cmake").string(), "-B", out.string()},
                   {.output = Stream::Capture, .errors = Stream::Capture});
    EXPECT_TRUE(made.Succeeded()) << Describe(made);
    // An empty path tells the caller that no package was found, even where cpack reported success.
    for (const auto& file : fs::directory_iterator(out))
        if (file.path().extension() == ".deb") return file.path();
    return {};
}

std::string ControlField(const fs::path& deb, const std::string& field) {
    const ProcessResult r = RunTool({"dpkg-deb", "--field", deb.string(), field});
    EXPECT_TRUE(r.Succeeded()) << Describe(r);
    return r.output;
}

TEST(DebianPackage, UnpackedPlaysTheDemoCardAndFindsItsFiles) {
    TempDir work;
    fs::create_directories(work / "out");
    const fs::path deb = Package(work / "out");
    ASSERT_FALSE(deb.empty()) << "no package";

    // Libraries found by dpkg-shlibdeps; the office and UDisks2 only recommended.
    const std::string depends = ControlField(deb, "Depends");
    const std::string recommends = ControlField(deb, "Recommends");
    EXPECT_TRUE(Contains(depends, "libqt6widgets6") && Contains(depends, "libavcodec")) << depends;
    EXPECT_FALSE(Contains(depends, "libreoffice") || Contains(depends, "udisks2")) << depends;
    EXPECT_TRUE(Contains(recommends, "libreoffice-calc") && Contains(recommends, "udisks2")) << recommends;

    const fs::path root = work / "root";
    // -x just extracts the files: it needs no root rights, runs no package scripts and does not
    // check dependencies.
    const ProcessResult unpacked = RunTool({"dpkg", "-x", deb.string(), root.string()});
    ASSERT_TRUE(unpacked.Succeeded()) << Describe(unpacked);
    const std::string copyright = ReadAll(root / "usr/share/doc/lkv-20-player/copyright");
    EXPECT_TRUE(Contains(copyright, "GeoNames") && Contains(copyright, "creativecommons.org/licenses/by/4.0"))
        << "the GeoNames notice is missing";
    EXPECT_TRUE(Contains(copyright, "Leaflet") && Contains(copyright, "License: BSD-2-clause"))
        << "the Leaflet notice is missing";

    fs::create_directories(work / "elsewhere");
    const fs::path card = MakeDemoCard(work / "card");
    const WorkingFolder working(work / "elsewhere");
    // The package lays its files out under usr, so that folder plays the part of the prefix.
    ExpectInspectFindsItsFiles(root / "usr", card, work / "elsewhere");

    // The installed player on the demo card: its window, with the first
    // recording playing in it.
    Desktop desktop;
    ASSERT_TRUE(desktop.Start(1920, 1080, false)) << desktop.Error();
    PlayerRun run(desktop);
    ASSERT_TRUE(run.Start({card.string()}, {"LKV_MAP_ONLINE=0"}, root / "usr/bin/lkv-20-player"));
    ASSERT_TRUE(run.SetPasswordAndWaitForFrame()) << "no main window; stderr:\n" << run.Errors();
    std::optional<TopLevel> frame;
    ASSERT_TRUE(WaitUntil(
        [&] {
            // Asked for again on each try, because the window may not be there yet or may still be
            // changing its size.
            frame = run.Frame();
            return frame && frame->geometry.size() == QSize(1000, 698);
        },
        kWindowWait))
        << "the main window does not take its size";
    // The picture's place is given relative to the window and moved to screen coordinates for
    // Grab. The frame is known to be set, as the wait above succeeds only with one.
    const QRect picture = QRect(10, 40, 770, 550).translated(frame->geometry.topLeft());
    QImage first;
    ASSERT_TRUE(WaitUntil(
        [&] {
            first = desktop.x().Grab(picture);
            // The area has 770 * 550 = 423,500 pixels, so more than 127,050 must be neither black
            // nor the root's colour. A bare window or an empty desktop stays below that.
            return PaintedShare(first) > 0.3;
        },
        kWindowWait, std::chrono::milliseconds(20)))
        << "no picture; stderr:\n"
        << run.Errors();
    // The last grab of the wait above is the one compared, and a single differing pixel is enough.
    // A frozen first frame would stay equal until the time runs out.
    EXPECT_TRUE(WaitUntil([&] { return desktop.x().Grab(picture) != first; }, kWindowWait))
        << "the picture does not move; stderr:\n"
        << run.Errors();
    // save() does not create folders, so this one has to exist first.
    fs::create_directories(ArtefactFolder());
    EXPECT_TRUE(desktop.x()
                    .Grab(frame->geometry)
                    .save(QString::fromStdString((ArtefactFolder() / "deb-playing.png").string())));
    run.Stop();
    // Checked after Stop(), as the player itself would count before it, and with a wait because
    // processes take a moment to end.
    EXPECT_TRUE(WaitUntil([&] { return desktop.NoProcessLeft(); }, kExitWait)) << "a process of the program is left";
}

}  // namespace
}  // namespace lkv::test
