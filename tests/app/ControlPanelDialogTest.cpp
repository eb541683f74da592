// SPDX-License-Identifier: GPL-3.0-or-later
// The full-screen control panel as a widget: what its buttons and sliders
// send to the main view, and its five-second hide timer.

#include <gtest/gtest.h>

#include <QApplication>
#include <QTest>

#include "app/control/PlaybackControlDialog.h"
#include "platform/messages/MainViewHandle.h"
#include "platform/messages/PlayerKeys.h"
#include "platform/messages/WindowMessage.h"
#include "platform/resmodule/ModuleHandle.h"
#include "platform/resmodule/ResourceModule.h"
#include "skin/adapter/StoreSkinSource.h"
#include "skin/controls/CSliderCtrlEx.h"
#include "skin/store/ResStorage.h"
#include "app/control/ControlPanelTable.h"
#include "tests/support/MessageProbe.h"

namespace lkv {
namespace {


// Feeds a real panel the messages, keys and timer ticks it would meet in use, and reads the result
// from a probe or from the panel's own geometry, visibility and timer state. SetUpTestSuite opens
// the resource module before a fixture exists, and the member initialisers take it from there.
// SetUp then loads a layout and builds the panel, so a test body starts with a complete one.
class ControlPanelDialogTest : public ::testing::Test {
  protected:
    // Runs once, before the first fixture is constructed, because the skin member takes its module
    // pointer in its initialiser. The object stays on the heap, which keeps the process-wide
    // pointer valid from test to test.
    static void SetUpTestSuite() {
        module = new std::optional<ResourceModule>(ResourceModule::Open(LKV_RESOURCE_MODULE));
        SetProcessResourceModule(&**module);
    }
    // The language and the layout go into the skin before Build, which is handed that skin through
    // source. A failed ASSERT leaves SetUp early, and gtest then skips the test body.
    void SetUp() override {
        ASSERT_TRUE(skin.SelectLanguage(std::filesystem::temp_directory_path(), QLocale(QStringLiteral("en_US"))));
        ASSERT_TRUE(skin.LoadLayout(kLayoutSecond));
        panel.Build(&source, kLangEnglish, QSize(1920, 1080));
    }

    // What a slider of the panel reports when the user lets go of it at pos.
    void Release(int panelSlider, int pos, unsigned code = msg::SB_ENDSCROLL) {
        QWidget* slider = panel.Control(panelSlider);
        // The handle in lParam is what tells the panel which slider moved, as the message number
        // is the same for all of them.
        SendMessage(&panel, {msg::WM_HSCROLL, MakeScrollWParam(code, pos), HandleParam(slider)});
    }

    static inline std::optional<ResourceModule>* module = nullptr;
    ResStorage skin{module ? &**module : nullptr};
    StoreSkinSource source{skin};
    test::MessageProbe view;
    QObject viewPosition, viewVolume, viewRate, viewBrightness;
    // Declared last so that it is destroyed first, while the view, source and skin it was given
    // still exist.
    PlaybackControlDialog panel{&view};

    // The commands the panel sent the view, in order.
    std::vector<WParam> CommandsSent() const {
        std::vector<WParam> commands;
        for (const auto& received : view.received)
            if (received.message.number == msg::WM_COMMAND) commands.push_back(received.message.wParam);
        return commands;
    }
};

TEST_F(ControlPanelDialogTest, BuiltCentredAtTheBottomOfThePrimaryScreen) {
    // Centred across, (1920 - 720) / 2 = 600, and resting on the bottom edge, 1080 - 96 = 984.
    EXPECT_EQ(panel.geometry(), QRect(600, 984, 720, 96));
    panel.PlaceForFullScreen(QRect(1920, 0, 1280, 1024));
    // The monitor's own left edge counts: 1920 + (1280 - 720) / 2 = 2200, and 1024 - 96 = 928.
    EXPECT_EQ(panel.geometry(), QRect(2200, 928, 720, 96));
}

TEST_F(ControlPanelDialogTest, SlidersReportAsTheMainViewsOwnWithTheWholePosition) {
    Release(23011, 90000);  // a frame count past 16 bits
    EXPECT_TRUE(view.received.empty()) << "nothing is sent before the view's sliders are known";

    panel.SetViewSlider(PlaybackControlDialog::kPosition, &viewPosition);
    panel.SetViewSlider(PlaybackControlDialog::kVolume, &viewVolume);
    panel.SetViewSlider(PlaybackControlDialog::kRate, &viewRate);
    panel.SetViewSlider(PlaybackControlDialog::kBrightness, &viewBrightness);
    // Position and volume pass on the end of a drag but not its tracking, while rate and
    // brightness pass on both, so the last four rows have a target.
    struct Case {
        int slider;
        unsigned code;
        int pos;
        QObject* target;  // null: nothing sent
    } cases[] = {
        {23011, msg::SB_ENDSCROLL, 90000, &viewPosition}, {23011, msg::SB_THUMBTRACK, 5, nullptr},
        {23012, msg::SB_ENDSCROLL, 100, &viewVolume},     {23012, msg::SB_THUMBTRACK, 3, nullptr},
        {23013, msg::SB_THUMBTRACK, 7, &viewRate},        {23013, msg::SB_ENDSCROLL, 8, &viewRate},
        {23021, msg::SB_THUMBTRACK, 20, &viewBrightness}, {23021, msg::SB_ENDSCROLL, 21, &viewBrightness},
    };
    for (const Case& c : cases) {
        view.received.clear();
        Release(c.slider, c.pos, c.code);
        if (!c.target) {
            EXPECT_TRUE(view.received.empty()) << c.slider << " code " << c.code;
            continue;
        }
        ASSERT_EQ(view.received.size(), 1u) << c.slider;
        const WindowMessage& m = view.received[0].message;
        EXPECT_EQ(m.number, msg::WM_HSCROLL);
        EXPECT_EQ(ScrollCode(m.wParam), c.code);
        EXPECT_EQ(ScrollPosition(m.wParam), c.pos);
        // The handle is swapped on the way: the view receives its own slider's, not that of the
        // panel's slider.
        EXPECT_EQ(m.lParam, HandleParam(c.target));
    }
}

TEST_F(ControlPanelDialogTest, ButtonsSendTheMainViewItsCommandsAndRestartTheHideTimer) {
    // The view's command numbers, written out from the program's tables.
    const std::pair<int, WParam> buttons[] = {
        {23003, 20007}, {23004, 20008}, {23005, 20009}, {23006, 20010}, {23007, 20012}, {23008, 20011},
        {23009, 20013}, {23018, 20026}, {23019, 20027}, {23020, 20028}, {23023, 20025},
    };
    for (const auto& [id, command] : buttons) {
        view.received.clear();
        panel.HideTick(0);  // stops the timer: the cursor is far above the band
        SendMessage(&panel, {msg::WM_COMMAND, WParam(id), 0});
        EXPECT_EQ(CommandsSent(), std::vector<WParam>{command}) << id;
        // Only the command can have started the timer again, since the tick above left it stopped.
        EXPECT_TRUE(panel.hideTimerActive()) << id;
        EXPECT_EQ(panel.hideTimerInterval(), 5000);
    }
    view.received.clear();
    // 23010 is not in the table above, and nothing reaches the view for it.
    SendMessage(&panel, {msg::WM_COMMAND, WParam(23010), 0});
    SendMessage(&panel, {msg::WM_COMMAND, WParam(20008), 0});  // the view's own number means nothing here
    EXPECT_TRUE(view.received.empty());
}

TEST_F(ControlPanelDialogTest, PlayerKeysGoToTheMainView) {
    test::MessageProbe mainView;
    // The keys travel by the process-wide handle, not by the pointer the panel was constructed
    // with, so a second probe has to listen here.
    SetMainViewHandle(&mainView);
    for (int key : {Qt::Key_Right, Qt::Key_Left, Qt::Key_Period, Qt::Key_F}) QTest::keyClick(&panel, Qt::Key(key));
    QTest::keyClick(&panel, Qt::Key_Right, Qt::ControlModifier);  // the next event
    QTest::keyClick(&panel, Qt::Key_Right, Qt::AltModifier);      // not a player key
    // Cleared before the checks because mainView is a local, and the handle would otherwise
    // outlive it.
    SetMainViewHandle(nullptr);
    std::vector<WParam> keys;
    for (const WindowMessage& m : mainView.Messages())
        if (m.number == msg::WM_VIEW_PLAYER_KEY) keys.push_back(m.wParam);
    // The values follow the order of the presses: Right 2, Left 1, Period 4, F 3, then Control
    // with Right. Alt with Right adds nothing.
    EXPECT_EQ(keys, (std::vector<WParam>{2, 1, 4, 3, WParam(PlayerKey::kNextEvent)}));
    EXPECT_TRUE(CommandsSent().empty());
}

TEST_F(ControlPanelDialogTest, HidesAtATickOnlyWithTheCursorAboveTheBottomBand) {
    panel.PlaceForFullScreen(QRect(0, -1024, 1280, 1024));  // a monitor above the primary one
    panel.show();
    EXPECT_TRUE(panel.hideTimerActive()) << "showing starts the timer";
    // This monitor's bottom edge is at y = 0, so the 70-pixel band starts at -70, and -71 is just
    // above it. Measured on the 1080 rows of the primary screen, both values would count as above
    // the band.
    panel.HideTick(-1024 + 1024 - 70);  // in the band
    EXPECT_TRUE(panel.isVisible());
    panel.HideTick(-1024 + 1024 - 71);
    EXPECT_FALSE(panel.isVisible());
    EXPECT_FALSE(panel.hideTimerActive());
}

}  // namespace
}  // namespace lkv
