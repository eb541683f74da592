// SPDX-License-Identifier: GPL-3.0-or-later
// The information dialog over the module's skin: its one line, where its
// pieces go, that it moves, and that Enter or Escape closes it.

#include "panels/information/ProInformation.h"

#include "resources/app/AppResources.h"
#include "skin/controls/CButtonEx.h"
#include "skin/controls/CStaticEx.h"
#include "skin/controls/DialogCentring.h"
#include "skin/store/UiText.h"
#include "tests/controls/GuiTestSupport.h"
#include "tests/support/ModuleSkin.h"

#include <QTest>

#include <gtest/gtest.h>

#include <map>

namespace lkv {
namespace {

// Builds the information dialog over the real module's skin and checks it from outside: texts and
// fonts per language, geometry, dragging, and the ways it closes. The tests find the pieces by
// control id through the dialog and send them synthetic mouse and key events. Closing is awaited
// by running the event loop, then the dialog's result tells accepting from rejecting. The last
// test passes no skin at all.
class ProInformationTest : public ::testing::Test, public test::WithApp {
  protected:
    static const test::ModuleSkin& Skin(LanguageId language) { return test::ModuleSkin::Shared(language); }
};

TEST_F(ProInformationTest, ShowsTheLabelAndThisBuildsVersionInEveryLanguage) {
    // An empty version would let the text check below pass on the label alone.
    ASSERT_FALSE(appres::FileVersion().isEmpty());
    for (LanguageId language : test::kAllLanguages) {
        SCOPED_TRACE(language);
        const test::ModuleSkin& skin = Skin(language);
        ProInformation dialog(&skin.source(), skin.language());
        dialog.show();
        auto* text = qobject_cast<CStaticEx*>(dialog.Control(info::kVersionText));
        // A missing control or one of another class gives null here, and the lines below
        // dereference it.
        ASSERT_TRUE(text);
        const QString label = LoadUiText(ids::kStrVersionLabel, language);
        ASSERT_FALSE(label.isEmpty());
        EXPECT_EQ(text->text(), label + appres::FileVersion());
        EXPECT_EQ(text->fontFace, QStringLiteral("Arial"));
        EXPECT_EQ(text->fontSize, 120);
        EXPECT_EQ(text->textColor, QColor(250, 236, 255));
        EXPECT_EQ(text->textFormat, 37u);
        test::KeepScreenshot(&dialog, "information-" + std::to_string(language));
    }
}

TEST_F(ProInformationTest, PiecesSitOnTheirParentsAndTheTitleStaysOnTop) {
    const test::ModuleSkin& skin = Skin(kLangEnglish);
    ProInformation dialog(&skin.source(), kLangEnglish);
    EXPECT_EQ(dialog.size(), QSize(520, 200));
    QWidget* title = dialog.Control(info::kTitleBar);
    QWidget* body = dialog.Control(info::kBody);
    QWidget* close = dialog.Control(info::kClose);
    QWidget* text = dialog.Control(info::kVersionText);
    ASSERT_TRUE(title && body && close && text);
    EXPECT_EQ(close->parentWidget(), title);
    EXPECT_EQ(text->parentWidget(), body);
    EXPECT_EQ(close->geometry(), QRect(488, 6, 24, 24));
    EXPECT_EQ(text->geometry(), QRect(40, 100, 440, 32));
    // The point is the middle of the button, 488 + 12 and 6 + 12, so the hit test must find the
    // button and not the title bar it sits on.
    EXPECT_EQ(dialog.childAt(QPoint(500, 18)), close);
    EXPECT_EQ(close->toolTip(), LoadUiText(ids::kStrTipPanelClose, kLangEnglish));
    for (QWidget* frame : {title, body}) {
        auto* s = qobject_cast<CStaticEx*>(frame);
        EXPECT_EQ(s->frameMask(), 0x100000u);
        EXPECT_EQ(s->frameTarget(), &dialog);
    }
}

TEST_F(ProInformationTest, CentresOnTheReferenceAndClosesByItsButton) {
    const test::ModuleSkin& skin = Skin(kLangEnglish);
    // The reference has to be set before the dialog is built, as the position is checked before it
    // is shown. For 2000 by 1300 the corner is at (740, 550).
    SetDialogCentringReference({1000 + 1000, 300 + 1000});
    ProInformation dialog(&skin.source(), kLangEnglish);
    EXPECT_EQ(dialog.pos(), QPoint((2000 - 520) / 2, (1300 - 200) / 2));
    dialog.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&dialog));

    QWidget* close = dialog.Control(info::kClose);
    // Other keys on the button do nothing.
    for (Qt::Key key : {Qt::Key_Space, Qt::Key_A}) {
        QTest::keyClick(close, key);
        EXPECT_TRUE(dialog.isVisible()) << key;
    }
    // Dragging the body moves the dialog.
    QWidget* body = dialog.Control(info::kBody);
    const QPoint before = dialog.pos();
    test::Press(body, QPoint(100, 150));
    test::Move(body, QPoint(130, 170));
    test::Release(body, QPoint(130, 170));
    // The pointer went from (100, 150) to (130, 170), so the window must follow by exactly 30 and
    // 20.
    EXPECT_EQ(dialog.pos(), before + QPoint(30, 20));

    test::Press(close, QPoint(12, 12));
    test::Release(close, QPoint(12, 12));
    // The dialog may close only once the event loop runs, so this waits instead of checking at
    // once.
    EXPECT_TRUE(test::PumpUntil([&] { return !dialog.isVisible(); }));
    EXPECT_EQ(dialog.result(), QDialog::Accepted);
}

// The skinned button swallows Enter and Escape for itself; the dialog still
// closes on either, wherever the keyboard is.
TEST_F(ProInformationTest, EnterOrEscapeClosesItWhereverTheKeyboardIs) {
    const test::ModuleSkin& skin = Skin(kLangEnglish);
    struct Case {
        int focus;  // control id, 0 for the dialog itself
        Qt::Key key;
        int result;
    };
    const Case cases[] = {
        {info::kClose, Qt::Key_Return, QDialog::Accepted}, {info::kClose, Qt::Key_Escape, QDialog::Rejected},
        {info::kClose, Qt::Key_Enter, QDialog::Accepted},  {info::kBody, Qt::Key_Escape, QDialog::Rejected},
        {0, Qt::Key_Return, QDialog::Accepted},            {0, Qt::Key_Escape, QDialog::Rejected},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << c.focus << " " << c.key);
        ProInformation dialog(&skin.source(), kLangEnglish);
        // A new QDialog's result is 0, which equals Rejected. Starting from -1 makes the Escape
        // cases prove that the key really set it.
        dialog.setResult(-1);
        dialog.show();
        ASSERT_TRUE(QTest::qWaitForWindowExposed(&dialog));
        // Id 0 stands for no control: the key goes to the dialog itself.
        QWidget* target = c.focus ? dialog.Control(c.focus) : &dialog;
        QTest::keyClick(target, c.key);
        EXPECT_TRUE(test::PumpUntil([&] { return !dialog.isVisible(); }));
        EXPECT_EQ(dialog.result(), c.result);
    }
}

TEST_F(ProInformationTest, WithoutASkinItIsAPlainDialog) {
    ProInformation dialog(nullptr, kLangEnglish);
    // Without a skin there are no pieces to look up, so Control must answer null, yet the window
    // still needs a usable size.
    EXPECT_EQ(dialog.Control(info::kVersionText), nullptr);
    EXPECT_FALSE(dialog.size().isEmpty());
}

}  // namespace
}  // namespace lkv
