// SPDX-License-Identifier: GPL-3.0-or-later
// The player as a returning user meets it, on a private X server: the time
// read-out while a recording plays, the volume, mute and window place kept
// from one run to the next, and a camera card mounted while the program runs
// (a fake UDisks2 on a private bus) offered once and opened on the prompt.

#include <gtest/gtest.h>

#include <QDBusConnection>
#include <QDBusMessage>

#include <cstdlib>
#include <fstream>
#include <sstream>

#include "tests/program/PlayerRun.h"
#include "tests/program/ScreenChecks.h"
#include "tests/support/PrivateBus.h"
#include "tests/support/Process.h"
#include "tests/support/TempDir.h"
#include "tests/support/Wait.h"

namespace lkv::test {
namespace {

// The read-out at the right end of the slider's row, in the frame at its first size.
const QRect kTimeReadout(818, 606, 168, 22);
const QPoint kCloseButton(980, 16);

std::size_t Count(const std::string& text, const std::string& what) {
    std::size_t n = 0;
    for (std::size_t at = text.find(what); at != std::string::npos; at = text.find(what, at + what.size())) ++n;
    return n;
}

// Pixels near the read-out's text colour.
int TextPixels(const QImage& image) {
    int n = 0;
    for (int y = 0; y < image.height(); ++y)
        for (int x = 0; x < image.width(); ++x) {
            const QColor c = image.pixelColor(x, y);
            if (c.blue() > 170 && c.green() > 150 && c.red() < 190 && c.blue() - c.red() > 50) ++n;
        }
    return n;
}

class SessionScenario : public ::testing::Test {
  protected:
    void SetUp() override { ASSERT_TRUE(desktop_.Start(1920, 1080, false)) << desktop_.Error(); }

    // The second and later starts ask for the password once.
    std::optional<TopLevel> EnterPasswordAndWaitForFrame(PlayerRun& run) {
        // The returning user's dialog has one field: it is lower than the first start's.
        const std::optional<TopLevel> dialog = run.WaitForWindow(QSize(400, 210));
        if (!dialog || !desktop_.Focus(dialog->window)) return std::nullopt;
        desktop_.Xdotool({"type", "--delay", "15", "road-42"});
        desktop_.Xdotool({"key", "Return"});
        std::optional<TopLevel> frame;
        WaitUntil([&] { return (frame = run.Frame()).has_value() || !run.Running(); }, kWindowWait,
                  std::chrono::milliseconds(20));
        return frame;
    }
    bool WaitForLine(PlayerRun& run, const std::string& line) {
        return WaitUntil([&] { return Count(run.Errors(), line) >= 1; }, kWindowWait, std::chrono::milliseconds(20));
    }
    // Among the artefacts; with a name for the README, small in the
    // screenshot folder when one is given (scripts/screenshots).
    void Save(const QImage& shot, const std::string& name, const std::string& readmeName = {}) {
        std::filesystem::create_directories(ArtefactFolder());
        EXPECT_TRUE(shot.save(QString::fromStdString((ArtefactFolder() / name).string()))) << name;
        const char* screenshots = std::getenv("LKV_E2E_SCREENSHOTS");
        if (!screenshots || !*screenshots || readmeName.empty()) return;
        const std::filesystem::path file = std::filesystem::path(screenshots) / (readmeName + ".png");
        EXPECT_TRUE(ForDocumentation(shot, 640).save(QString::fromStdString(file.string()), "PNG", 0)) << file;
    }

    Desktop desktop_;
    TempDir card_;
};

TEST_F(SessionScenario, TheReadOutShowsAndVolumeMuteAndPlaceComeBackAfterARestart) {
    ASSERT_TRUE(RunProcess({LKV_DEMO_CARD_TOOL, card_.path().string()}).Succeeded());
    {
        PlayerRun run(desktop_);
        ASSERT_TRUE(run.Start({card_.path().string()}, {"LKV_MAP_ONLINE=0"}));
        std::optional<TopLevel> frame = run.SetPasswordAndWaitForFrame();
        ASSERT_TRUE(frame) << run.Errors();
        ASSERT_TRUE(WaitForLine(run, "playback: row 0 plays")) << run.Errors();
        // The read-out shows the position, the length and the clock, and moves on.
        const QRect readout = kTimeReadout.translated(frame->geometry.topLeft());
        QImage first;
        ASSERT_TRUE(WaitUntil([&] { return TextPixels(first = desktop_.x().Grab(readout)) > 60; }, kWindowWait))
            << "no read-out text";
        Save(first, "session-readout.png");
        QImage later;
        EXPECT_TRUE(WaitUntil([&] { return (later = desktop_.x().Grab(readout)) != first; }, kWindowWait))
            << "the read-out does not follow the picture";

        // Louder by two steps, muted, the window moved.
        ASSERT_TRUE(desktop_.Focus(frame->window));
        ASSERT_TRUE(desktop_.Xdotool({"key", "Up", "Up", "m"}));
        ASSERT_TRUE(WaitForLine(run, "playback: muted")) << run.Errors();
        ASSERT_TRUE(desktop_.Xdotool({"windowmove", std::to_string(frame->window), "300", "120"}));
        ASSERT_TRUE(WaitUntil([&] {
            frame = run.Frame();
            return frame && frame->geometry.topLeft() == QPoint(300, 120);
        }, kWindowWait));
        ASSERT_TRUE(desktop_.Click(frame->geometry.left() + kCloseButton.x(), frame->geometry.top() + kCloseButton.y()));
        const std::optional<ProcessResult> end = run.WaitForExit();
        ASSERT_TRUE(end) << "still running after the close button";
        EXPECT_EQ(end->exitCode, 0);
        ASSERT_TRUE(WaitUntil([&] { return desktop_.NoProcessLeft(); }, kExitWait));
    }
    {
        PlayerRun run(desktop_);
        ASSERT_TRUE(run.Start({}, {"LKV_MAP_ONLINE=0"}));
        const std::optional<TopLevel> frame = EnterPasswordAndWaitForFrame(run);
        ASSERT_TRUE(frame) << run.Errors();
        EXPECT_TRUE(WaitForLine(run, "playback: volume 80 muted, brightness 15")) << run.Errors();
        EXPECT_TRUE(WaitUntil([&] {
            const auto f = run.Frame();
            return f && f->geometry == QRect(300, 120, 1000, 698);
        }, kWindowWait)) << run.Errors();
        // The card opened last is the newest of the recent folders.
        const std::string settings = [&] {
            std::ifstream in(desktop_.SettingsFile());
            std::stringstream s;
            s << in.rdbuf();
            return s.str();
        }();
        EXPECT_NE(settings.find("\"Recent1\"=\"" + card_.path().string() + "\""), std::string::npos) << settings;
        run.Stop();
    }
}

TEST_F(SessionScenario, AMountedCameraCardIsOfferedOnceAndOpensOnThePrompt) {
    PrivateBus bus;
    ASSERT_FALSE(bus.address().empty()) << "dbus-daemon did not start";
    ChildProcess udisks;
    ASSERT_TRUE(udisks.Start({FAKE_UDISKS_MOUNTS, bus.address()}, {.output = Stream::Capture}));
    ASSERT_EQ(udisks.ReadLine(std::chrono::seconds(10)), "ready");
    // Two camera cards and a stick without the camera's folders.
    TempDir second, stick;
    ASSERT_TRUE(RunProcess({LKV_DEMO_CARD_TOOL, card_.path().string()}).Succeeded());
    ASSERT_TRUE(RunProcess({LKV_DEMO_CARD_TOOL, second.path().string()}).Succeeded());

    PlayerRun run(desktop_);
    ASSERT_TRUE(run.Start({}, {"LKV_MAP_ONLINE=0", "DBUS_SYSTEM_BUS_ADDRESS=" + bus.address()}));
    ASSERT_TRUE(run.SetPasswordAndWaitForFrame()) << run.Errors();

    const QString address = QString::fromStdString(bus.address());
    QDBusConnection control = QDBusConnection::connectToBus(address, QStringLiteral("session-scenario"));
    const auto mount = [&](const std::filesystem::path& at, const char* object, const char* uuid) {
        QDBusMessage call = QDBusMessage::createMethodCall(
            QStringLiteral("org.freedesktop.UDisks2"), QStringLiteral("/org/lkv/FakeMounts"),
            QStringLiteral("org.lkv.FakeMounts"), at.empty() ? QStringLiteral("Unmount") : QStringLiteral("Mount"));
        if (!at.empty()) call << QString::fromStdString(at.string());
        call << QString::fromLatin1(object);
        if (!at.empty()) call << QString::fromLatin1(uuid);
        return control.call(call, QDBus::Block, 5000).type() == QDBusMessage::ReplyMessage;
    };
    ASSERT_TRUE(mount(card_.path(), "sdz1", "CARD-1"));
    ASSERT_TRUE(WaitForLine(run, "card prompt: offers " + card_.path().string())) << run.Errors();
    // Out and in again, and a stick: no second offer for either. The next
    // card's offer comes after both, the signals keep their order.
    ASSERT_TRUE(mount({}, "sdz1", ""));
    ASSERT_TRUE(mount(card_.path(), "sdz1", "CARD-1"));
    ASSERT_TRUE(mount(stick.path(), "sdx1", "STICK"));
    ASSERT_TRUE(mount(second.path(), "sdy1", "CARD-2"));
    const std::string offer = "card prompt: offers " + second.path().string() + " open at ";
    ASSERT_TRUE(WaitForLine(run, offer)) << run.Errors();
    const std::string errors = run.Errors();
    EXPECT_EQ(Count(errors, "card prompt: offers " + card_.path().string() + " "), 1u);
    EXPECT_EQ(Count(errors, "card prompt: offers " + stick.path().string()), 0u);

    const std::size_t at = errors.find(offer) + offer.size();
    const std::string where = errors.substr(at, errors.find('\n', at) - at);
    const int x = std::stoi(where), y = std::stoi(where.substr(where.find(',') + 1));
    if (const auto frame = run.Frame())
        Save(desktop_.x().Grab(frame->geometry), "session-card-prompt.png", "card-prompt");
    ASSERT_TRUE(desktop_.Click(x, y));
    EXPECT_TRUE(WaitForLine(run, "card prompt: open " + second.path().string())) << run.Errors();
    EXPECT_TRUE(WaitForLine(run, "playback: row 0 plays")) << run.Errors();
    run.Stop();
    QDBusConnection::disconnectFromBus(QStringLiteral("session-scenario"));
}

}  // namespace
}  // namespace lkv::test
