// SPDX-License-Identifier: GPL-3.0-or-later
// lkv-inspect frame [--size WxH] PATH SECONDS OUT: the picture the player
// shows at a position, as an image file (format from OUT's extension) of the
// recording's own size, or scaled once to WxH.

#include <QCoreApplication>
#include <QSize>

#include <charconv>
#include <chrono>
#include <cmath>
#include <cstdlib>
#include <filesystem>
#include <iostream>
#include <memory>
#include <optional>
#include <thread>

#include "app/cli/Commands.h"
#include "player/Player.h"
#include "render/FrameFile.h"
#include "render/HeadlessRenderer.h"

namespace lkv::inspect {

namespace {

// Saves the picture at one position of a recording by running the playback engine without a
// window. The arguments and the output format are checked before the engine starts. The player is
// then opened, held paused and sent to the position, and the command polls its statistics until
// the seek has settled and a new picture has been shown. That picture is grabbed, scaled if a size
// was given, and written to the file. HeadlessEngine closes the player and stops the engine on
// every way out after it is created.
bool ParseSeconds(const std::string& text, double& seconds) {
    const char* end = text.data() + text.size();
    const auto [ptr, ec] = std::from_chars(text.data(), end, seconds);
    return ec == std::errc() && ptr == end && std::isfinite(seconds) && seconds >= 0;
}

// "WxH", each side 1..8192.
bool ParseSize(const std::string& text, QSize& size) {
    // Splits at the first x: "1280x720" gives 1280 from characters 0 to 3 and 720 from character 5
    // on.
    const std::size_t x = text.find('x');
    if (x == std::string::npos) return false;
    int w = 0, h = 0;
    const char* begin = text.data();
    const auto [wEnd, wEc] = std::from_chars(begin, begin + x, w);
    const auto [hEnd, hEc] = std::from_chars(begin + x + 1, begin + text.size(), h);
    // Both numbers must fill their part completely. An empty side fails to parse, and in "1x2x3"
    // the second number stops at the second x, short of the end.
    if (wEc != std::errc() || hEc != std::errc() || wEnd != begin + x || hEnd != begin + text.size()) return false;
    if (w < 1 || h < 1 || w > 8192 || h > 8192) return false;
    size = QSize(w, h);
    return true;
}

// Returns the exit code so that a caller can report and leave in one statement.
int Fail(const std::string& message) {
    std::cerr << "lkv-inspect: " << message << '\n';
    return kExitBadInput;
}

// Engine start and stop around one command.
class HeadlessEngine {
  public:
    // The engine is given a factory that makes a HeadlessRenderer whichever index it is called
    // with.
    HeadlessEngine() {
        started_ = InitEngine(nullptr, nullptr, [](int) { return std::make_unique<HeadlessRenderer>(); });
    }
    ~HeadlessEngine() {
        // The player goes first, while the engine it runs on is still up. player_ stays null until
        // a player has been opened, and a failed start skips the shutdown.
        if (player_) ClosePlayer(player_);
        if (started_) ShutdownEngine();
    }
    bool started_ = false;
    VideoState* player_ = nullptr;
};

}  // namespace

int InspectFrame(Args args) {
    std::optional<QSize> size;
    // The option counts only as the first word and with five arguments in all; otherwise the count
    // check below gives the usage.
    if (args.size() == 5 && args[0] == "--size") {
        QSize parsed;
        if (!ParseSize(args[1], parsed)) {
            std::cerr << "lkv-inspect: --size must be WIDTHxHEIGHT (1..8192 each), not '" << args[1] << "'\n";
            return kExitUsage;
        }
        size = parsed;
        // Drops the option and its value, so that PATH, SECONDS and OUT have the same indexes with
        // and without it.
        args = args.subspan(2);
    }
    if (args.size() != 3) {
        std::cerr << "usage: lkv-inspect frame [--size WxH] PATH SECONDS OUT.png\n";
        return kExitUsage;
    }
    const std::filesystem::path path = args[0];
    const std::filesystem::path out = args[2];
    double seconds = 0;
    if (!ParseSeconds(args[1], seconds)) {
        std::cerr << "lkv-inspect: SECONDS must be a number of seconds, not '" << args[1] << "'\n";
        return kExitUsage;
    }
    if (FrameFileFormat(out).empty()) return Fail("no image format for '" + out.string() + "'");

    // The last argument 0 leaves a driver already set in the environment alone.
    setenv("SDL_AUDIODRIVER", "dummy", 0);  // the sound is not needed
    int argc = 1;
    char name[] = "lkv-inspect";
    char* argv[] = {name, nullptr};
    std::unique_ptr<QCoreApplication> app;
    // Qt allows one application object per process, so an existing one is used. A new one is
    // declared before the engine and therefore destroyed after it.
    if (!QCoreApplication::instance()) app = std::make_unique<QCoreApplication>(argc, argv);

    HeadlessEngine engine;
    if (!engine.started_) return Fail("the playback engine cannot start");
    VideoState* player = OpenPlayer(path.parent_path(), path.filename().string());
    if (!player) return Fail("cannot play '" + path.string() + "'");
    engine.player_ = player;
    const PlayerStats opened = GetPlayerStats(player);
    if (!opened.hasVideo) return Fail("'" + path.string() + "' has no pictures");
    // The duration is the divisor for the seek below, so zero or less cannot be used.
    if (opened.durationSeconds <= 0) return Fail("'" + path.string() + "' has no known duration");
    if (seconds > opened.durationSeconds)
        return Fail("position " + args[1] + " s lies beyond the end of '" + path.string() + "'");

    if (auto renderer = EngineRenderer(0)) renderer->ResetPictureIndexes();
    SetVisible(player, true);
    HoldPaused(player);
    // Read before the seek, so that a picture already shown cannot pass for the one at the new
    // position.
    const std::int64_t shownBefore = GetPlayerStats(player).picturesShown;
    // The player takes a fraction of the duration: second 30 of 120 becomes 0.25.
    SeekToFraction(player, seconds / opened.durationSeconds);
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(30);
    for (;;) {
        const PlayerStats stats = GetPlayerStats(player);
        // Tested before the failures, so a seek that shows its picture and reaches the end of the
        // recording at once still succeeds.
        if (stats.seekSettled && stats.picturesShown > shownBefore) break;
        // The engine gave up on the position: no reason to wait any longer.
        const bool failed = stats.seekFailed || stats.readError || HasEnded(player);
        if (failed || std::chrono::steady_clock::now() > deadline)
            return Fail("no picture at " + args[1] + " s in '" + path.string() + "'");
        std::this_thread::sleep_for(std::chrono::milliseconds(5));
    }
    GrabbedPicture picture;
    // Without --size an empty QSize is passed, which leaves the picture at its own size.
    if (GrabCurrentFrame(player, picture, size.value_or(QSize())) != kRenderOk)
        return Fail("no picture at " + args[1] + " s in '" + path.string() + "'");
    if (SaveFrameFile(out, picture, true) != FrameFileResult::kSaved)
        return Fail("cannot write '" + out.string() + "'");
    return kExitOk;
}

}  // namespace lkv::inspect
