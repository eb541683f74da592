// SPDX-License-Identifier: GPL-3.0-or-later
// The small widgets over the main view's own, offscreen: the speedometer's
// needle, the wheel and the hover text over a slider, the picture's menu,
// the empty video area's prompt and the inserted card's prompt.
#include <gtest/gtest.h>

#include <QMenu>
#include <QPushButton>
#include <QWheelEvent>

#include <cmath>
#include <fstream>

#include "app/view/widgets/CardPrompt.h"
#include "app/view/widgets/EmptyAreaPrompt.h"
#include "app/view/widgets/PictureMenu.h"
#include "app/view/widgets/SliderMouse.h"
#include "app/view/widgets/SpeedGauge.h"
#include "skin/controls/CSliderCtrlEx.h"
#include "tests/controls/GuiTestSupport.h"
#include "tests/support/TempDir.h"

namespace lkv::test {
namespace {

// The cases fix a straight line from -110 degrees at 0 to 110 at 200, which is 1.1 degrees for
// each unit of speed: 20 gives -110 + 22 = -88, and 100 stands upright at 0. Speeds outside that
// range, -1 and 260 here, stop at the nearer end.
TEST(SpeedGauge, NeedleAngleOfEachSpeed) {
    const struct {
        int speed;
        double degrees;
    } cases[] = {{-1, -110}, {0, -110}, {20, -88}, {100, 0}, {200, 110}, {260, 110}};
    for (const auto& c : cases) EXPECT_DOUBLE_EQ(gauge::NeedleDegrees(c.speed), c.degrees) << c.speed;
}

// Whether the needle's white reaches the point at its tip for a speed.
bool NeedleTipWhite(const QImage& shot, int speed) {
    // The angle counts clockwise from straight up, so x takes the sine and y the cosine, with a
    // minus because y grows downward. At speed 0 the angle is -110, which puts the point left of
    // the centre and a little below it.
    const double a = gauge::NeedleDegrees(speed) * M_PI / 180;
    // Six pixels short of the full length, so that the sample falls on the needle and not just
    // past its end.
    const double r = gauge::kNeedleLength - 6;
    const QColor c = shot.pixelColor(int(std::lround(gauge::kCentreX + r * std::sin(a))),
                                     int(std::lround(gauge::kCentreY - r * std::cos(a))));
    // The limit of 200 leaves room for a softened edge, while the black dial behind stays far
    // under it.
    return c.red() > 200 && c.green() > 200 && c.blue() > 200;
}

// Looks at two tip positions before and after the change: the needle has to appear at the new
// place and also be gone from the old one.
TEST(SpeedGauge, TheNeedleIsDrawnAtTheSpeedShown) {
    App();
    QWidget dial;
    dial.resize(228, 240);
    // NeedleTipWhite looks for near-white pixels, so a light default background would pass it
    // wherever the needle pointed.
    dial.setStyleSheet(QStringLiteral("background: black"));
    auto* gauge = new SpeedGauge(&dial);
    EXPECT_EQ(gauge->geometry(), dial.rect());
    QImage shot = Grab(&dial);
    EXPECT_TRUE(NeedleTipWhite(shot, 0));
    EXPECT_FALSE(NeedleTipWhite(shot, 120));
    // The image taken before is a copy, so the dial has to be grabbed again to see the new speed.
    gauge->SetSpeed(120);
    shot = Grab(&dial);
    EXPECT_TRUE(NeedleTipWhite(shot, 120));
    EXPECT_FALSE(NeedleTipWhite(shot, 0));
    // It lets the mouse through to the picture (the frame drags by it).
    EXPECT_TRUE(gauge->testAttribute(Qt::WA_TransparentForMouseEvents));
}

// One WheelNotches takes the whole list, so the order of the steps matters. The first 60 gives
// nothing but is kept, and the second completes a notch. In the same way -30 is kept and -90
// brings the sum to -120, one notch back.
TEST(SliderMouse, WheelNotchesKeepTheirParts) {
    WheelNotches notches;
    const struct {
        int delta, whole;
    } steps[] = {{120, 1}, {-240, -2}, {60, 0}, {60, 1}, {-30, 0}, {-90, -1}, {360, 3}};
    for (const auto& s : steps) EXPECT_EQ(notches.Take(s.delta), s.whole) << s.delta;
}

// Sends a wheel turn of dy, where 120 is one notch, straight to the widget. sendEvent returns
// after the event is handled, so callers can check the result on the next line.
void Wheel(QWidget* w, int dy, bool inverted = false) {
    QWheelEvent e(QPointF(10, 5), w->mapToGlobal(QPointF(10, 5)), QPoint(), QPoint(0, dy), Qt::NoButton,
                  Qt::NoModifier, Qt::NoScrollPhase, inverted);
    QApplication::sendEvent(w, &e);
}

TEST(SliderMouse, TheWheelOverASliderStepsIt) {
    App();
    CSliderCtrlEx slider;
    slider.resize(200, 18);
    std::vector<int> told;
    // The callback receives whole notches with their sign; a turn that completes none must not
    // call it, not even with 0.
    new SliderWheel(&slider, [&](int n) { told.push_back(n); });
    Wheel(&slider, 120);
    Wheel(&slider, -360);
    Wheel(&slider, 60);  // half a notch: nothing yet
    Wheel(&slider, 120, true);  // "natural" scrolling turns the direction round
    // The inverted 120 counts as -120. Added to the 60 still held it makes -60, which is short of
    // a notch, so there is no third call yet.
    EXPECT_EQ(told, (std::vector<int>{1, -3}));
    // Held -60 and this -60 make -120, which is the one notch back now reported.
    Wheel(&slider, -60);
    EXPECT_EQ(told, (std::vector<int>{1, -3, -1}));
}

TEST(SliderMouse, HoveringShowsTheTextOfThePositionUnderThePointer) {
    App();
    CSliderCtrlEx slider;
    slider.resize(210, 18);
    slider.SetRangeMax(1000);
    std::vector<int> asked;
    // The tip asks this function for its text and passes the slider position under the pointer. No
    // value, as above 900 here, means that there is nothing to show.
    SliderHoverTip tip(&slider, [&](int at) -> std::optional<QString> {
        asked.push_back(at);
        if (at > 900) return std::nullopt;
        return QString::number(at);
    });
    const SliderGeometry g = slider.Geometry();
    // The middle is taken from the stretch the thumb travels, not from the widget's width, because
    // positions are spread over that stretch.
    const int middle = g.TravelStart() + g.TravelLength() / 2;
    Move(&slider, {middle, 9}, Qt::NoButton);
    ASSERT_EQ(asked.size(), 1u);
    // A slider 210 pixels wide spreads 1000 positions over its travel, so neighbouring pixels lie
    // several positions apart and exactly 500 can't be expected.
    EXPECT_NEAR(asked[0], 500, 10);
    EXPECT_EQ(tip.shownText(), QString::number(asked[0]));
    // Past either end: the ends themselves.
    Move(&slider, {-50, 9}, Qt::NoButton);
    EXPECT_EQ(asked.back(), 0);
    Move(&slider, {400, 9}, Qt::NoButton);
    EXPECT_EQ(asked.back(), 1000);
    // The pointer past the right end asked for 1000, which the function above answers with no
    // text, so the text shown before has to go.
    EXPECT_TRUE(tip.shownText().isEmpty());
    Leave(&slider);
    EXPECT_TRUE(tip.shownText().isEmpty());
}

TEST(SliderMouse, TheTipStaysClearOfThePointer) {
    App();
    CSliderCtrlEx slider;
    // Placed well below the top of the screen, so that there is room for the tip above the slider.
    slider.setGeometry(200, 300, 400, 18);
    slider.SetRangeMax(100);
    slider.show();
    SliderHoverTip tip(&slider, [](int at) -> std::optional<QString> { return QString::number(at); });
    const QPoint at(200, 9);
    Move(&slider, at, Qt::NoButton);
    const QWidget* label = nullptr;
    // The tip is a top-level window of its own and not a child of the slider. It is found by the
    // object name Qt gives its tooltip label.
    for (const QWidget* w : QApplication::topLevelWidgets())
        if (w->objectName() == QLatin1String("qtooltip_label") && w->isVisible()) label = w;
    ASSERT_TRUE(label) << "no tip shown";
    // Under the pointer the tip would take the pointer from the slider, and
    // the slider's leave would hide it at once.
    EXPECT_FALSE(label->frameGeometry().contains(slider.mapToGlobal(at)));
    // Stricter than staying off the pointer: the whole tip ends above the slider's top edge, so
    // moving along the slider can't run into it.
    EXPECT_LT(label->frameGeometry().bottom(), slider.mapToGlobal(QPoint(0, 0)).y());
    Leave(&slider);
}

TEST(PictureMenu, TheChosenItemRunsAndADisabledOneNever) {
    App();
    QWidget picture;
    std::vector<std::string> ran;
    // The items come from a function, each with its text, its action and whether it is enabled.
    PictureMenu menu(&picture, [&] {
        return std::vector<PictureMenuItem>{
            {QStringLiteral("Play"), [&] { ran.push_back("play"); }, true},
            {QStringLiteral("Capture"), [&] { ran.push_back("capture"); }, false},
            {QStringLiteral("Full screen"), [&] { ran.push_back("full"); }, true},
        };
    });
    QStringList shown;
    int pick = 0;
    // Stands in for showing the menu, which would otherwise wait for a user. It notes what was
    // offered and returns the action at index pick as the choice.
    menu.exec = [&](QMenu& m, const QPoint&) -> QAction* {
        shown.clear();
        for (QAction* a : m.actions()) shown << a->text() + (a->isEnabled() ? "" : " (off)");
        // value() gives null for an index past the end, so a pick of 7 acts like a menu closed
        // without a choice.
        return m.actions().value(pick);
    };
    // A right click on the picture opens it.
    QContextMenuEvent click(QContextMenuEvent::Mouse, QPoint(5, 5), QPoint(105, 105));
    QApplication::sendEvent(&picture, &click);
    EXPECT_EQ(shown, (QStringList{"Play", "Capture (off)", "Full screen"}));
    EXPECT_EQ(ran, (std::vector<std::string>{"play"}));
    // Index 1 is the disabled item. A user could not click it, but here it is returned as chosen,
    // and Show still must not run it.
    pick = 1;
    menu.Show({0, 0});
    pick = 2;
    menu.Show({0, 0});
    pick = 7;  // dismissed
    menu.Show({0, 0});
    EXPECT_EQ(ran, (std::vector<std::string>{"play", "full"}));
}

TEST(EmptyAreaPrompt, ShowsWhileTheRuleSaysAndItsButtonsAct) {
    App();
    QWidget picture;
    picture.resize(640, 480);
    picture.show();
    bool empty = true;
    std::vector<std::string> done;
    std::vector<std::filesystem::path> recent;
    EmptyAreaActions actions;
    // The prompt reads this rule again and again, so the test shows or hides it just by changing
    // the flag.
    actions.shouldShow = [&] { return empty; };
    actions.openFolder = [&] { done.push_back("folder"); };
    actions.openFiles = [&] { done.push_back("files"); };
    actions.recentFolders = [&] { return recent; };
    auto* prompt = new EmptyAreaPrompt(&picture, actions, {"Open a card or drop it here", "Folder", "Files", "Recent"});
    EXPECT_TRUE(prompt->isVisible());
    // Centred in the picture; drops go through to it.
    EXPECT_EQ(prompt->geometry().center(), picture.rect().center());
    EXPECT_FALSE(prompt->acceptDrops());
    // The list of recent folders is still empty, so its button has nothing to offer.
    EXPECT_FALSE(prompt->recentButton()->isEnabled());
    prompt->openFolderButton()->click();
    prompt->openFilesButton()->click();
    EXPECT_EQ(done, (std::vector<std::string>{"folder", "files"}));
    recent = {"/media/u/CARD"};
    // Makes the prompt ask for the recent folders again at once, so the test need not wait for its
    // next look.
    prompt->Refresh();
    EXPECT_TRUE(prompt->recentButton()->isEnabled());
    // Something opens: the prompt goes by itself, at its next look.
    empty = false;
    // No call tells the prompt of the change. PumpUntil keeps events running until the prompt has
    // noticed it by itself, and the same holds for its return below.
    EXPECT_TRUE(PumpUntil([&] { return !prompt->isVisible(); }));
    empty = true;
    EXPECT_TRUE(PumpUntil([&] { return prompt->isVisible(); }));
    // The prompt follows the picture's new size without being told to, and is centred again as
    // soon as resize returns.
    picture.resize(1000, 700);
    EXPECT_EQ(prompt->geometry().center(), picture.rect().center());
}

// Offers are remembered by the card's id and not by its path. The second argument goes to the
// function that tells whether the folder is a camera card.
TEST(CardOffers, EachCameraCardIsOfferedOnce) {
    std::vector<std::filesystem::path> looked;
    CardOffers offers([&](const std::filesystem::path& p) {
        looked.push_back(p);
        return p.filename() != "USBSTICK";
    });
    EXPECT_TRUE(offers.ShouldOffer("uuid:1", "/media/u/CARD"));
    EXPECT_FALSE(offers.ShouldOffer("uuid:1", "/media/u/CARD"));
    // The same card mounted elsewhere later is still the same card.
    EXPECT_FALSE(offers.ShouldOffer("uuid:1", "/media/u/CARD1"));
    // A new id, so the folder is looked at, but the function says no and nothing is offered.
    EXPECT_FALSE(offers.ShouldOffer("uuid:2", "/media/u/USBSTICK"));
    EXPECT_TRUE(offers.ShouldOffer("uuid:3", "/media/u/SECOND"));
    EXPECT_EQ(looked.size(), 3u);  // a card offered before is not looked at again
}

TEST(CardPrompt, OffersTheCardAndOpensItOnlyWhenAsked) {
    App();
    QWidget picture;
    picture.resize(640, 480);
    picture.show();
    std::vector<std::filesystem::path> opened;
    CardPrompt prompt(&picture, {"A camera card was inserted:", "Open", "Not now"},
                      [&](const std::filesystem::path& p) { opened.push_back(p); });
    EXPECT_FALSE(prompt.isVisible());
    prompt.Offer("/media/u/CARD");
    EXPECT_TRUE(prompt.isVisible());
    // It never takes the keyboard from the player.
    EXPECT_EQ(prompt.focusPolicy(), Qt::NoFocus);
    EXPECT_EQ(prompt.openButton()->focusPolicy(), Qt::NoFocus);
    prompt.notNowButton()->click();
    EXPECT_FALSE(prompt.isVisible());
    EXPECT_TRUE(opened.empty());
    // Turning one card down doesn't close the prompt for good: the next offer shows it again, and
    // Open passes on the path of that latest offer.
    prompt.Offer("/media/u/OTHER");
    prompt.openButton()->click();
    EXPECT_EQ(opened, (std::vector<std::filesystem::path>{"/media/u/OTHER"}));
    EXPECT_FALSE(prompt.isVisible());
}

}  // namespace
}  // namespace lkv::test
