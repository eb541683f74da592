// SPDX-License-Identifier: GPL-3.0-or-later
// The program's start-up on the offscreen platform: placement on common
// screens, the state after start, the engine's start-up wait counted from the
// password dialog's close, and the failure exits.

#include <gtest/gtest.h>

#include <QApplication>

#include <QMenu>
#include <QTest>
#include <QTimer>

#include <atomic>
#include <chrono>
#include <condition_variable>
#include <mutex>
#include <thread>

#include "app/shell/CMainFrame.h"
#include "app/view/ViewControls.h"
#include "media/SpeedUnitSetting.h"
#include "panels/playlist/PlaylistDlg.h"
#include "platform/messages/WindowMessage.h"
#include "platform/settings/SettingsStore.h"
#include "tests/support/TempDir.h"
#include "platform/resmodule/ModuleHandle.h"
#include "platform/resmodule/ResourceModule.h"
#include "platform/screen/ScreenInfo.h"
#include "player/Player.h"
#include "render/HeadlessRenderer.h"
#include "skin/controls/CStaticEx.h"
#include "skin/store/UiText.h"

namespace lkv {
namespace {

using namespace std::chrono_literals;


// The application object lives in main: the browser engine the program links
// cleans up when it goes, which must happen before static destruction.
QApplication& App() { return *qobject_cast<QApplication*>(QCoreApplication::instance()); }

// Opened on the first call and kept for the rest of the run, so the reference outlives the frames
// that the tests build on it.
const ResourceModule& Module() {
    static const auto module = ResourceModule::Open(LKV_RESOURCE_MODULE);
    return *module;
}

// A renderer whose set-up waits for the test.
class GatedRenderer : public HeadlessRenderer {
  public:
    // An empty gate means no delay: set-up then goes straight to the headless renderer.
    explicit GatedRenderer(std::function<void()> gate) : gate_(std::move(gate)) {}
    RenderResult Initialize(QWidget* window, bool windowed) override {
        // The gate runs before the base class's set-up, so a sleeping or blocked gate holds back
        // the engine's start. It runs on another thread than the caller of Create: the
        // stalled-engine test gets its result from Create while the gate is still closed.
        if (gate_) gate_();
        return HeadlessRenderer::Initialize(window, windowed);
    }

  private:
    std::function<void()> gate_;
};

// Starts the real frame with replacements for what would need a user or a display: the renderer,
// the password dialog, the message box and the process exit. A test changes single fields of the
// ViewStartup before handing it to Create, then reads the result, the widgets and the two records
// below.
class MainViewStartup : public ::testing::Test {
  protected:
    void SetUp() override {
        App();
        ASSERT_NE(&Module(), nullptr);
        SetProcessResourceModule(&Module());
    }
    // The module pointer is process-wide, so it is cleared between tests. The frames are locals of
    // the test bodies and are already gone by now.
    void TearDown() override { SetProcessResourceModule(nullptr); }

    // The result holds a pointer to screens and lambdas that capture the fixture. The tests
    // therefore declare screens before the frame, so that it is destroyed after it.
    ViewStartup Startup(const ScreenInfo& screens, std::function<void()> gate = {}) {
        ViewStartup s;
        // Every call makes a new renderer with its own copy of the gate, whatever number is asked
        // for. Anything the gate captured by reference is still shared between them.
        s.rendererFactory = [gate](int) { return std::make_unique<GatedRenderer>(gate); };
        s.askPassword = [](ResStorage&) { return true; };
        s.showMessage = [this](const QString& text) { messages.push_back(text); };
        // Sets a flag and returns, so the test program goes on and can check it.
        s.abandonProcess = [this] { abandoned = true; };
        s.screens = &screens;
        s.locale = QLocale::c();  // km/h, whatever the machine's locale
        return s;
    }

    // The expected wording comes from the same resource text as the program's, in English, so the
    // tests hold no copy of it.
    static QString Text(ids::StringId id) { return LoadUiText(id, kLangEnglish); }

    // Filled by showMessage in the order shown. GoogleTest builds a new fixture for each test, so
    // both records start out clear.
    std::vector<QString> messages;
    bool abandoned = false;
};

// The frame's expected place and minimum height on one screen size; the screen serves as its own
// work area here.
struct ScreenCase {
    const char* name;
    QSize screen;
    QRect frame;
    int minimumHeight;
};

TEST_F(MainViewStartup, PlacesTheWindowAndDocksThePanelsOnCommonScreens) {
    // On 1920 x 1080 the frame is centred across, (1920 - 1000) / 2 = 460, and the panels' room is
    // taken off before centring it down: (1080 - 698 - 170 - 40) / 2 = 86. The 768-row screen gets
    // the short 540-row window.
    const ScreenCase cases[] = {
        {"1920x1080", {1920, 1080}, {460, 86, 1000, 698}, 698},
        {"1366x768", {1366, 768}, {183, 0, 1000, 540}, 540},
        // The frame's top is never above the screen: (900 - 698 - 170 - 40) / 2 is negative.
        {"1440x900", {1440, 900}, {220, 0, 1000, 698}, 698},
    };
    for (const ScreenCase& c : cases) {
        SCOPED_TRACE(c.name);
        const FakeScreenInfo screens({{QRect(QPoint(0, 0), c.screen), QRect(QPoint(0, 0), c.screen)}});
        CMainFrame frame(&Module());
        ASSERT_EQ(frame.Create(Startup(screens)), StartupResult::Running);
        frame.show();
        QTest::qWait(0);
        EXPECT_EQ(frame.geometry(), c.frame);
        EXPECT_EQ(frame.minimumHeight(), c.minimumHeight);
        CChildView* view = frame.view();
        // Docked below the frame: G-sensor at the left, playlist in the middle, map at the right.
        const int bottom = c.frame.y() + c.frame.height();
        // These are copies from before the wait and serve the horizontal checks. The wait below
        // reads the map's geometry afresh at each try, because the panel may still be sliding down
        // to the frame's bottom edge.
        const QRect sensor = view->sensorPanel()->frameGeometry();
        const QRect playlist = view->playlistPanel()->frameGeometry();
        const QRect map = view->mapPanel()->frameGeometry();
        EXPECT_TRUE(QTest::qWaitFor([&] { return view->mapPanel()->frameGeometry().y() == bottom; }, 5000));
        EXPECT_EQ(sensor.x() - c.frame.x(), 0);
        // The panels fill the frame's 1000 pixels without gaps: the playlist runs from 290 to 710,
        // and the map ends at the frame's right edge.
        EXPECT_EQ(playlist.x() - c.frame.x(), 290);
        EXPECT_EQ(playlist.x() + playlist.width() - c.frame.x(), 710);
        EXPECT_EQ(map.x() + map.width() - c.frame.x(), 1000);
        EXPECT_TRUE(view->sensorPanel()->isVisible() && view->playlistPanel()->isVisible() &&
                    view->mapPanel()->isVisible());
        EXPECT_FALSE(view->bigMapPanel()->isVisible());
        EXPECT_TRUE(messages.empty());
    }
}

TEST_F(MainViewStartup, StateAfterStart) {
    const FakeScreenInfo screens({{QRect(0, 0, 1920, 1080), QRect(0, 0, 1920, 1040)}});
    CMainFrame frame(&Module());
    ASSERT_EQ(frame.Create(Startup(screens)), StartupResult::Running);
    frame.show();
    CChildView* view = frame.view();
    EXPECT_EQ(frame.windowTitle(), QStringLiteral("LKV-20 Player"));
    // isVisibleTo asks whether the control itself is hidden relative to the view, so the answer
    // does not depend on the window being on screen.
    EXPECT_FALSE(view->Control(view::Button(cmd::kPause))->isVisibleTo(view));
    EXPECT_FALSE(view->Control(view::Button(cmd::kShowPlaylist))->isVisibleTo(view));
    EXPECT_FALSE(view->Control(view::kSecondUnitLabel)->isVisibleTo(view));
    EXPECT_TRUE(view->Control(view::kUnitLabel)->isVisibleTo(view));
    EXPECT_EQ(qobject_cast<CStaticEx*>(view->Control(view::kSpeedText))->text(), QStringLiteral("    ---"));
    EXPECT_EQ(qobject_cast<CStaticEx*>(view->Control(view::kRateText))->text(), QStringLiteral("X 1.0"));
    // The control panel writes the rate in another form than the main view does: 1x against X 1.0.
    EXPECT_EQ(qobject_cast<CStaticEx*>(view->controlPanel()->Control(23015))->text(), QStringLiteral("1x"));
    // The sliders show 64; the engine plays at what they show.
    EXPECT_EQ(EngineVolume().load(), 64);
    EXPECT_FALSE(view->controlPanel()->isVisible());
    // Picture window and backdrop of the 1000 x 698 layout.
    EXPECT_EQ(view->videoWindow()->geometry(), QRect(6, 17, 780, 585));
    EXPECT_EQ(view->videoBackdrop()->geometry(), QRect(6, 32, 760, 570));
}

// Both unit pictures sit at one place; the chosen unit's shows, in the
// control bar and on the full-screen panel alike.
TEST_F(MainViewStartup, TheSpeedUnitFollowsTheSettingElseTheLocale) {
    const FakeScreenInfo screens({{QRect(0, 0, 1920, 1080), QRect(0, 0, 1920, 1040)}});
    test::TempDir config;
    // The store lives in a temporary directory, so the user's own settings are neither read nor
    // changed.
    const SettingsStore store(config.path());
    const struct {
        const char* locale;
        const char* stored;  // nullptr: none
        bool mph;
    } cases[] = {
        {"en_US", nullptr, true}, {"en_GB", nullptr, true}, {"ja_JP", nullptr, false},
        {"en_US", "km/h", false}, {"de_DE", "mph", true},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(testing::Message() << c.locale << " " << (c.stored ? c.stored : "-"));
        // One store serves all the cases, so a value left by an earlier case has to be removed.
        // Remove must also succeed when nothing was stored, as in the first case.
        if (c.stored)
            ASSERT_TRUE(store.WriteString(kUnitsSettingsKey, kSpeedUnitValue, QString::fromLatin1(c.stored)).ok());
        else
            ASSERT_TRUE(store.Remove(kUnitsSettingsKey, kSpeedUnitValue).ok());
        ViewStartup startup = Startup(screens);
        startup.settings = &store;
        startup.locale = QLocale(QString::fromLatin1(c.locale));
        // A new frame for each case, since the unit is settled during start-up.
        CMainFrame frame(&Module());
        ASSERT_EQ(frame.Create(std::move(startup)), StartupResult::Running);
        frame.show();
        CChildView* view = frame.view();
        EXPECT_EQ(view->Control(view::kUnitLabel)->isVisibleTo(view), !c.mph);
        EXPECT_EQ(view->Control(view::kSecondUnitLabel)->isVisibleTo(view), c.mph);
        QWidget* panel = view->controlPanel();
        EXPECT_EQ(view->controlPanel()->Control(23016)->isVisibleTo(panel), !c.mph);
        EXPECT_EQ(view->controlPanel()->Control(23017)->isVisibleTo(panel), c.mph);
    }
}

// A right click on the speed offers both units; the choice shows at once and
// the next start keeps it.
TEST_F(MainViewStartup, ARightClickOnTheSpeedChoosesItsUnitAndTheNextStartKeepsIt) {
    const FakeScreenInfo screens({{QRect(0, 0, 1920, 1080), QRect(0, 0, 1920, 1040)}});
    test::TempDir config;
    const SettingsStore store(config.path());
    ViewStartup startup = Startup(screens);
    startup.settings = &store;
    startup.locale = QLocale(QStringLiteral("ja_JP"));
    {
        CMainFrame frame(&Module());
        ASSERT_EQ(frame.Create(std::move(startup)), StartupResult::Running);
        frame.show();
        CChildView* view = frame.view();
        ASSERT_EQ(view->speedUnit(), SpeedUnit::kKmh);
        // The first round clicks the speed text and changes km/h to mph. The second clicks the
        // unit label and chooses mph again, which must leave it chosen.
        for (const int id : {view::kSpeedText, view::kUnitLabel}) {
            QStringList offered;
            QTimer poll;
            // The menu holds up the sendEvent call below until it closes, so the test must act
            // from inside that wait. The timer is started beforehand and looks for the open popup
            // every 10 ms.
            QObject::connect(&poll, &QTimer::timeout, [&] {
                auto* menu = qobject_cast<QMenu*>(QApplication::activePopupWidget());
                if (!menu) return;
                // Stopped at the first menu found, so the choice is made once; the check after
                // sendEvent also uses the stopped timer as proof that a menu came up.
                poll.stop();
                for (QAction* action : menu->actions()) {
                    offered << action->text() + (action->isChecked() ? QStringLiteral("*") : QString());
                    if (action->text() == QStringLiteral("mph")) action->trigger();
                }
                // Triggering an action from code does not close the menu, so it is closed here to
                // let sendEvent return.
                menu->close();
            });
            poll.start(10);
            // After the first round the unit is mph and the km/h label is hidden, so the click
            // goes to the label that shows in its place.
            QWidget* control = id == view::kUnitLabel && view->speedUnit() == SpeedUnit::kMph
                                   ? view->Control(view::kSecondUnitLabel)
                                   : view->Control(id);
            QContextMenuEvent click(QContextMenuEvent::Mouse, QPoint(5, 5), control->mapToGlobal(QPoint(5, 5)));
            QApplication::sendEvent(control, &click);
            EXPECT_FALSE(poll.isActive()) << "no menu on " << id;
            EXPECT_EQ(offered.size(), 2) << offered.join(u' ').toStdString();
            EXPECT_EQ(view->speedUnit(), SpeedUnit::kMph);
        }
        EXPECT_FALSE(view->Control(view::kUnitLabel)->isVisibleTo(view));
        EXPECT_TRUE(view->Control(view::kSecondUnitLabel)->isVisibleTo(view));
        // The choice is already in the store while the frame is still open; it does not wait for
        // the program's end.
        EXPECT_EQ(store.ReadString(kUnitsSettingsKey, kSpeedUnitValue), QStringLiteral("mph"));
    }
    ViewStartup again = Startup(screens);
    again.settings = &store;
    // This locale alone would give km/h, so mph after this start can come only from the store.
    again.locale = QLocale(QStringLiteral("ja_JP"));
    CMainFrame frame(&Module());
    ASSERT_EQ(frame.Create(std::move(again)), StartupResult::Running);
    EXPECT_EQ(frame.view()->speedUnit(), SpeedUnit::kMph);
}

TEST_F(MainViewStartup, SlowRendererSetUpAfterAQuickPasswordIsNoFailure) {
    const FakeScreenInfo screens({{QRect(0, 0, 1920, 1080), QRect(0, 0, 1920, 1080)}});
    CMainFrame frame(&Module());
    // Each renderer's set-up takes a second and a half, more than the
    // password took; the wait for the engine covers it.
    ViewStartup startup = Startup(screens, [] { std::this_thread::sleep_for(1500ms); });
    EXPECT_EQ(frame.Create(std::move(startup)), StartupResult::Running);
    EXPECT_TRUE(messages.empty());
    EXPECT_FALSE(abandoned);
}

TEST_F(MainViewStartup, TimeInThePasswordDialogDoesNotCountAgainstTheEngine) {
    const FakeScreenInfo screens({{QRect(0, 0, 1920, 1080), QRect(0, 0, 1920, 1080)}});
    CMainFrame frame(&Module());
    ViewStartup startup = Startup(screens);
    // If the wait were counted from the dialog's opening, its 1000 ms would have run out 500 ms
    // before the dialog closed, and Create would report a failure.
    startup.engineWait = 1000ms;
    // The user takes longer than the whole wait before confirming.
    startup.askPassword = [](ResStorage&) {
        // qWait keeps handling events while it waits, as an open dialog would, instead of blocking
        // the GUI thread.
        QTest::qWait(1500);
        return true;
    };
    EXPECT_EQ(frame.Create(std::move(startup)), StartupResult::Running);
    EXPECT_TRUE(messages.empty());
}

TEST_F(MainViewStartup, StalledEngineShowsItsMessageAndAbandonsTheProcess) {
    const FakeScreenInfo screens({{QRect(0, 0, 1920, 1080), QRect(0, 0, 1920, 1080)}});
    // The gate captures these three by reference and uses them on another thread, so they are
    // declared outside the block that holds the frame and outlive it.
    std::mutex mutex;
    std::condition_variable released;
    bool release = false;
    {
        CMainFrame frame(&Module());
        ViewStartup startup = Startup(screens, [&] {
            std::unique_lock lock(mutex);
            // The predicate covers spurious wake-ups and also a renderer that reaches the gate
            // after release was set, which then passes without waiting for a notification.
            released.wait(lock, [&] { return release; });
        });
        // Short, because this test has to sit out the whole wait.
        startup.engineWait = 300ms;
        EXPECT_EQ(frame.Create(std::move(startup)), StartupResult::Failed);
        // Exactly one message is expected. The gate is still closed at this point, so Create has
        // given up on the engine without waiting for it to finish.
        EXPECT_EQ(messages, std::vector<QString>{Text(ids::kStrEngineFailed)});
        EXPECT_TRUE(abandoned);
        {
            // Opens the gate before the frame is destroyed at the end of the block, so a renderer
            // held in it can go on. The flag is changed under the mutex so that a waiter cannot
            // miss it between its check and its sleep.
            std::lock_guard lock(mutex);
            release = true;
        }
        released.notify_all();
    }
}

TEST_F(MainViewStartup, CancelledPasswordEndsWithoutAMessage) {
    const FakeScreenInfo screens({{QRect(0, 0, 1920, 1080), QRect(0, 0, 1920, 1080)}});
    CMainFrame frame(&Module());
    ViewStartup startup = Startup(screens);
    startup.askPassword = [](ResStorage&) { return false; };
    // Cancelling has a result of its own, apart from Failed, and the empty message list shows that
    // it is not reported as an error.
    EXPECT_EQ(frame.Create(std::move(startup)), StartupResult::Cancelled);
    EXPECT_TRUE(messages.empty());
}

// Maximise and restore reach every docked panel: the map's top and bottom
// edges stop sizing it, and a closed playlist comes back without its button.
TEST_F(MainViewStartup, MaximiseAndRestoreDockThePanelsAndTheirControls) {
    const FakeScreenInfo screens({{QRect(0, 0, 1920, 1080), QRect(0, 0, 1920, 1040)}});
    CMainFrame frame(&Module());
    ASSERT_EQ(frame.Create(Startup(screens)), StartupResult::Running);
    frame.show();
    CChildView* view = frame.view();
    QWidget* playlistButton = view->Control(view::Button(cmd::kShowPlaylist));
    // The command takes effect before SendMessage returns, so the panel and the button can be
    // checked at once. Closing the playlist is what brings up its button in the view.
    SendMessage(view->playlistPanel(), {msg::WM_COMMAND, static_cast<WParam>(PlaylistDlg::kClose), 0});
    ASSERT_FALSE(view->playlistPanel()->isVisible());
    ASSERT_TRUE(playlistButton->isVisibleTo(view));

    view->ToggleMaximized();
    // The maximised frame leaves 178 rows of the work area free. It ends at 1040 - 178 = 862, and
    // docked panels 170 high end at 1032.
    EXPECT_EQ(frame.geometry(), QRect(0, 0, 1920, 1040 - 178));
    EXPECT_TRUE(view->mapPanel()->mainFrameMaximised());
    EXPECT_TRUE(view->playlistPanel()->isVisible());
    EXPECT_FALSE(playlistButton->isVisibleTo(view)) << "the playlist is back: its button goes";

    // Closed again while maximised, so that the restore too has a playlist to bring back and a
    // button to hide.
    SendMessage(view->playlistPanel(), {msg::WM_COMMAND, static_cast<WParam>(PlaylistDlg::kClose), 0});
    view->ToggleMaximized();
    // The height of 86 comes from the whole screen's 1080 rows; the 1040 of the work area would
    // have given (1040 - 698 - 170 - 40) / 2 = 66.
    EXPECT_EQ(frame.geometry(), QRect(460, 86, 1000, 698));
    EXPECT_FALSE(view->mapPanel()->mainFrameMaximised());
    EXPECT_TRUE(view->playlistPanel()->isVisible());
    EXPECT_FALSE(playlistButton->isVisibleTo(view));
}

TEST_F(MainViewStartup, ADoubleClickOnTheTitleBandMaximisesAndRestores) {
    const FakeScreenInfo screens({{QRect(0, 0, 1920, 1080), QRect(0, 0, 1920, 1040)}});
    CMainFrame frame(&Module());
    ASSERT_EQ(frame.Create(Startup(screens)), StartupResult::Running);
    frame.show();
    CChildView* view = frame.view();
    QWidget* band = view->Control(view::kTitleBar);
    // The point is halfway down the 32-pixel band and well left of the window buttons. It is
    // relative to the band, so the same point also works for the restore once the frame has grown
    // and moved.
    QTest::mouseDClick(band, Qt::LeftButton, {}, QPoint(400, 16));
    EXPECT_TRUE(view->maximised());
    EXPECT_EQ(frame.geometry(), QRect(0, 0, 1920, 1040 - 178));
    QTest::mouseDClick(band, Qt::LeftButton, {}, QPoint(400, 16));
    EXPECT_FALSE(view->maximised());
    EXPECT_EQ(frame.geometry(), QRect(460, 86, 1000, 698));
    // Its top edge sizes the window: a double click there does not maximise.
    QTest::mouseDClick(band, Qt::LeftButton, {}, QPoint(400, 0));
    EXPECT_FALSE(view->maximised());
}

}  // namespace
}  // namespace lkv
