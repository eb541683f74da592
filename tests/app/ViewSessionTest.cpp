// SPDX-License-Identifier: GPL-3.0-or-later
// What the main view keeps between runs, offscreen with the built resource
// module and a settings file of the test's own: the volume, the mute, the
// window's place and the panels shown come back at the next start, and a
// place on a screen that is gone comes back on one that is there.

#include <gtest/gtest.h>

#include <QApplication>
#include <QContextMenuEvent>
#include <QMenu>
#include <QWheelEvent>
#include <QTest>

#include "app/shell/CMainFrame.h"
#include "app/view/ViewAssists.h"
#include "app/view/ViewControls.h"
#include "app/view/ViewPlayback.h"
#include "app/view/widgets/EmptyAreaPrompt.h"
#include "app/view/widgets/PictureMenu.h"
#include "platform/resmodule/ModuleHandle.h"
#include "platform/resmodule/ResourceModule.h"
#include "platform/screen/ScreenInfo.h"
#include "platform/settings/SettingsStore.h"
#include "render/HeadlessRenderer.h"
#include "skin/controls/CSliderCtrlEx.h"
#include "tests/support/TempDir.h"

namespace lkv {
namespace {

const ResourceModule& Module() {
    static const auto module = ResourceModule::Open(LKV_RESOURCE_MODULE);
    return *module;
}

class ViewSession : public ::testing::Test {
  protected:
    void SetUp() override { SetProcessResourceModule(&Module()); }
    void TearDown() override { SetProcessResourceModule(nullptr); }

    ViewStartup Startup(const ScreenInfo& screens) {
        ViewStartup s;
        s.rendererFactory = [](int) { return std::make_unique<HeadlessRenderer>(); };
        s.askPassword = [](ResStorage&) { return true; };
        s.showMessage = [](const QString&) {};
        s.abandonProcess = [] {};
        s.screens = &screens;
        s.settings = &store_;
        return s;
    }

    test::TempDir config_;
    const SettingsStore store_{config_.path()};
};

TEST_F(ViewSession, VolumeMutePlaceAndPanelsComeBack) {
    const FakeScreenInfo large({{QRect(0, 0, 1920, 1080), QRect(0, 0, 1920, 1040)}});
    {
        CMainFrame frame(&Module());
        ASSERT_EQ(frame.Create(Startup(large)), StartupResult::Running);
        frame.show();
        QTest::qWait(0);
        CChildView* view = frame.view();
        view->playing()->playback().StepVolume(16);
        view->playing()->playback().ToggleMute();
        frame.move(120, 60);
        ASSERT_TRUE(QTest::qWaitFor([&] { return view->mapPanel()->isVisible(); }, 5000));
        view->mapPanel()->hide();
        const SessionState kept = view->assists()->Capture();
        EXPECT_EQ(kept.window, QRect(120, 60, 1000, 698));
        EXPECT_FALSE(kept.mapShown);
        EXPECT_TRUE(kept.sensorShown && kept.playlistShown);
    }  // closing writes it
    {
        CMainFrame frame(&Module());
        ASSERT_EQ(frame.Create(Startup(large)), StartupResult::Running);
        frame.show();
        CChildView* view = frame.view();
        EXPECT_EQ(frame.geometry(), QRect(120, 60, 1000, 698));
        const AdjustmentState& a = view->playing()->playback().adjustments();
        EXPECT_EQ(a.volume, 80);
        EXPECT_TRUE(a.muted);
        EXPECT_EQ(a.rate, 5) << "every run starts at 1.0";
        auto* volume = qobject_cast<CSliderCtrlEx*>(view->Control(view::kVolumeSlider));
        ASSERT_TRUE(volume);
        EXPECT_EQ(volume->GetPos(), 80);
        EXPECT_TRUE(volume->dimmed());
        // The panels slide in on the first turn of the event loop; the map stays away.
        ASSERT_TRUE(QTest::qWaitFor([&] { return view->sensorPanel()->isVisible(); }, 5000));
        QTest::qWait(0);
        EXPECT_FALSE(view->mapPanel()->isVisible());
        EXPECT_TRUE(view->playlistPanel()->isVisible());
        frame.move(2400, 300);  // on a screen to the right of this one
    }
    {
        const FakeScreenInfo small({{QRect(0, 0, 1366, 768), QRect(0, 0, 1366, 740)}});
        CMainFrame frame(&Module());
        ASSERT_EQ(frame.Create(Startup(small)), StartupResult::Running);
        frame.show();
        const QRect placed = frame.geometry();
        EXPECT_TRUE(QRect(0, 0, 1366, 740).contains(placed)) << placed.x() << "," << placed.y() << " "
                                                             << placed.width() << "x" << placed.height();
    }
}

TEST_F(ViewSession, TheWheelThePictureMenuAndTheEmptyPromptReachTheView) {
    const FakeScreenInfo large({{QRect(0, 0, 1920, 1080), QRect(0, 0, 1920, 1040)}});
    CMainFrame frame(&Module());
    ASSERT_EQ(frame.Create(Startup(large)), StartupResult::Running);
    frame.show();
    CChildView* view = frame.view();
    QWidget* volume = view->Control(view::kVolumeSlider);
    QWheelEvent up(QPointF(5, 5), volume->mapToGlobal(QPointF(5, 5)), QPoint(), QPoint(0, 240), Qt::NoButton,
                   Qt::NoModifier, Qt::NoScrollPhase, false);
    QApplication::sendEvent(volume, &up);
    EXPECT_EQ(view->playing()->playback().adjustments().volume, 64 + 2 * 8);
    EXPECT_EQ(qobject_cast<CSliderCtrlEx*>(volume)->GetPos(), 80);

    // Nothing open: the menu offers its items, none of which can act yet.
    QStringList shown;
    view->assists()->pictureMenu()->exec = [&](QMenu& menu, const QPoint&) -> QAction* {
        for (QAction* a : menu.actions()) shown << a->text() + (a->isEnabled() ? "" : " (off)");
        return nullptr;
    };
    QContextMenuEvent click(QContextMenuEvent::Mouse, QPoint(50, 50), view->videoWindow()->mapToGlobal(QPoint(50, 50)));
    QApplication::sendEvent(view->videoWindow(), &click);
    EXPECT_EQ(shown, (QStringList{"Play (off)", "Save frame as image… (off)", "Save clip… (off)", "Full screen (off)"}));
    // And the video area says how to begin.
    EXPECT_TRUE(QTest::qWaitFor([&] { return view->assists()->emptyAreaPrompt()->isVisible(); }, 5000));
}

}  // namespace
}  // namespace lkv
