// SPDX-License-Identifier: GPL-3.0-or-later
// The camera settings dialog over the module's skin, on a card folder of the
// test's own: what it shows, what its commands write, and that a save that
// fails keeps the dialog open with a message.

#include "tests/support/FileBytes.h"
#include "tools/settings/OptDlg.h"

#include "skin/controls/CButtonEx.h"
#include "skin/controls/CSliderCtrlEx.h"
#include "skin/controls/CStaticEx.h"
#include "skin/controls/DialogCentring.h"
#include "skin/store/BitmapNames.h"
#include "skin/store/UiText.h"
#include "tests/controls/GuiTestSupport.h"
#include "tests/support/ModuleSkin.h"
#include "tests/support/ScratchMedium.h"
#include "tests/support/TempDir.h"
#include "tools/settings/CameraSettingsCommand.h"

#include <QDateEdit>
#include <QTest>
#include <QTimeEdit>

#include <gtest/gtest.h>

#include <sys/stat.h>

#include <fstream>
#include <map>
#include <vector>

namespace lkv {
namespace {

namespace fs = std::filesystem;
using Bytes = std::vector<std::uint8_t>;

using test::ReadFile;
using test::WriteFile;

// Builds a 45-byte config image whose filler runs from 0x41 to 0x6D, so no two filler bytes are
// equal and a byte that a save shifts or loses shows in a comparison. The five settings go over
// bytes 21 to 25: for {3, 1, 2, 9, 0} byte 21 is 3 and byte 24 is 9.
Bytes Pattern(std::array<std::uint8_t, 5> settings) {
    Bytes bytes(45);
    for (std::size_t i = 0; i < bytes.size(); ++i) bytes[i] = std::uint8_t(0x41 + i);
    std::copy(settings.begin(), settings.end(), bytes.begin() + 21);
    return bytes;
}

// Takes the place of the message box: the texts are kept in order, and the test goes on without a
// window to dismiss.
struct Messages {
    std::vector<QString> shown;
    // The returned function holds a pointer to this object, so the object must stay where it is
    // for as long as the dialog may report something.
    OptDlg::MessageBox Box() {
        return [this](QWidget*, const QString& text) { shown.push_back(text); };
    }
};

// Every test runs on a fresh fixture, so the card folder starts empty and the message list starts
// clear. A test that runs several rounds on one fixture has to reset both itself.
class OptDlgTest : public ::testing::Test, public test::WithApp {
  protected:
    static const test::ModuleSkin& Skin(LanguageId language) { return test::ModuleSkin::Shared(language); }
    // The message box is replaced before the dialog is shown, so whatever it reports lands in
    // messages_. show() returns at once, unlike exec(), which lets the test drive the dialog from
    // the same thread.
    std::unique_ptr<OptDlg> Open(LanguageId language = kLangEnglish) {
        const test::ModuleSkin& skin = Skin(language);
        auto dialog = std::make_unique<OptDlg>(skin.source(), skin.language(), card_.path());
        dialog->SetMessageBox(messages_.Box());
        dialog->show();
        return dialog;
    }
    // Presses and releases in the middle of the control, then delivers the posted events, so that
    // a command the control posted to the dialog has run before the caller checks its effect.
    static void Click(QWidget* button) {
        test::Press(button, QPoint(button->width() / 2, button->height() / 2));
        test::Release(button, QPoint(button->width() / 2, button->height() / 2));
        QCoreApplication::sendPostedEvents();
    }
    fs::path Config() const { return card_ / "config.cfg"; }
    fs::path Clock() const { return card_ / "data_time.cfg"; }

    test::TempDir card_;
    Messages messages_;
};

TEST_F(OptDlgTest, OpensWithTheFilesValuesAndOutOfRangeOnesAsDefaults) {
    // Four values are within range; the 9 for byte 24 lies beyond the numeric slider's top of 5
    // and must come up as the default 4, without disturbing its neighbours.
    WriteFile(Config(), Pattern({3, 1, 2, 9, 0}));
    auto dialog = Open();
    EXPECT_EQ(dialog->Settings(), (camera::CameraSettings{3, 1, 2, 4, 0}));
    const auto* level = qobject_cast<CSliderCtrlEx*>(dialog->Control(opt::kLevelSlider));
    const auto* numeric = qobject_cast<CSliderCtrlEx*>(dialog->Control(opt::kNumericSlider));
    ASSERT_TRUE(level && numeric);
    EXPECT_EQ(level->GetPos(), 3);
    EXPECT_EQ(level->rangeMax(), 4);
    EXPECT_EQ(numeric->GetPos(), 4);
    EXPECT_EQ(numeric->rangeMax(), 5);
    // The level is shown as a word from the string table, at the base id plus the level, here 3.
    // The numeric value is shown as its plain digits.
    EXPECT_EQ(qobject_cast<CStaticEx*>(dialog->Control(opt::kLevelLabel))->text(),
              LoadUiText(ids::kStrLevelBase + 3, kLangEnglish));
    EXPECT_EQ(qobject_cast<CStaticEx*>(dialog->Control(opt::kNumericLabel))->text(), QStringLiteral("4"));
    // The cast is not checked, so the id passed in must be that of a CButtonEx.
    const auto checked = [&](int id) { return qobject_cast<CButtonEx*>(dialog->Control(id))->checked(); };
    EXPECT_FALSE(checked(opt::kFirstOff));
    EXPECT_TRUE(checked(opt::kFirstOn));
    EXPECT_TRUE(checked(opt::kThreeWay2));
    EXPECT_FALSE(checked(opt::kThreeWay0));
    EXPECT_TRUE(checked(opt::kSecondOff));
    EXPECT_FALSE(checked(opt::kSecondOn));
    // The clock switch starts off whatever the file holds, and the pickers stay disabled with it;
    // a plain save therefore leaves the camera's clock alone.
    EXPECT_FALSE(dialog->ClockSwitchOn());
    EXPECT_FALSE(dialog->DatePicker()->isEnabled());
    EXPECT_FALSE(dialog->TimePicker()->isEnabled());
}

TEST_F(OptDlgTest, ClicksEditTheSettingsAndSaveWritesOnlyTheirBytes) {
    // Byte 24 starts as 9 on purpose. The test does not touch that slider, yet the save must write
    // the 4 the dialog shows in its place.
    const Bytes before = Pattern({2, 0, 0, 9, 1});
    WriteFile(Config(), before);
    WriteFile(Clock(), Bytes{'o', 'l', 'd'});
    auto dialog = Open();
    Click(dialog->Control(opt::kFirstOn));
    Click(dialog->Control(opt::kThreeWay1));
    Click(dialog->Control(opt::kSecondOff));
    // The level slider: dragged to its right end and released.
    auto* level = qobject_cast<CSliderCtrlEx*>(dialog->Control(opt::kLevelSlider));
    // Level 2 is halfway between 0 and 4, so the press in the middle falls where the thumb stands.
    // The release on the last pixel, width - 1, takes it to 4.
    test::Press(level, QPoint(level->width() / 2, level->height() / 2));
    test::Release(level, QPoint(level->width() - 1, level->height() / 2));
    EXPECT_EQ(dialog->Settings(), (camera::CameraSettings{4, 1, 1, 4, 0}));
    EXPECT_EQ(qobject_cast<CStaticEx*>(dialog->Control(opt::kLevelLabel))->text(),
              LoadUiText(ids::kStrLevelBase + 4, kLangEnglish));

    Click(dialog->Control(opt::kSave));
    // One word that the card has them, naming the card.
    ASSERT_EQ(messages_.shown.size(), 1u);
    EXPECT_EQ(messages_.shown[0],
              LoadUiText(ids::kStrSettingsSaved, kLangEnglish).arg(QString::fromStdString(card_.path().string())));
    EXPECT_TRUE(messages_.shown[0].contains(QString::fromStdString(card_.path().string())));
    EXPECT_EQ(dialog->result(), QDialog::Accepted);
    // The expected file is made from the bytes written at the start, with 21 to 25 replaced, so a
    // change to one of the other 40 bytes fails the comparison.
    Bytes expected = before;
    const std::uint8_t written[] = {4, 1, 1, 4, 0};
    std::copy(std::begin(written), std::end(written), expected.begin() + 21);
    EXPECT_EQ(ReadFile(Config()), expected);
    // The clock switch was off: the clock file is as it was.
    EXPECT_EQ(ReadFile(Clock()), (Bytes{'o', 'l', 'd'}));
}

TEST_F(OptDlgTest, ClockIsWrittenFromThePickersOnlyWhileTheSwitchIsOn) {
    auto dialog = Open();
    // No file exists on the card yet. Turning the switch on is what enables the pickers and makes
    // the save below write data_time.cfg as well as config.cfg.
    Click(dialog->Control(opt::kClockSwitch));
    ASSERT_TRUE(dialog->ClockSwitchOn());
    EXPECT_TRUE(dialog->DatePicker()->isEnabled());
    EXPECT_TRUE(dialog->TimePicker()->isEnabled());
    dialog->DatePicker()->setDate(QDate(2017, 1, 1));
    dialog->TimePicker()->setTime(QTime(8, 5, 9));
    Click(dialog->Control(opt::kSave));
    const Bytes text = ReadFile(Clock());
    // Month, day, hour, minute and second are padded to two digits: 8, 5, 9 becomes 08 05 09.
    EXPECT_EQ(std::string(text.begin(), text.end()), "2017 01 01 08 05 09");
    // config.cfg did not exist: made with 45 bytes, the defaults at 21-25.
    Bytes created(45, 0);
    const std::uint8_t defaults[] = {2, 0, 0, 4, 1};
    std::copy(std::begin(defaults), std::end(defaults), created.begin() + 21);
    EXPECT_EQ(ReadFile(Config()), created);

    // Switched on and off again: nothing is written to the clock.
    auto again = Open();
    // The first save left a clock file. It is removed so that finding one at the end could only
    // mean the second save wrote it.
    std::filesystem::remove(Clock());
    Click(again->Control(opt::kClockSwitch));
    Click(again->Control(opt::kClockSwitch));
    EXPECT_FALSE(again->DatePicker()->isEnabled());
    Click(again->Control(opt::kSave));
    EXPECT_FALSE(fs::exists(Clock()));
}

TEST_F(OptDlgTest, DefaultsAndClosingWriteNothing) {
    // These values differ from the defaults {2, 0, 0, 4, 1} in every byte, so a close that saved
    // the edited state would be plain in the file.
    const Bytes before = Pattern({0, 1, 2, 0, 0});
    WriteFile(Config(), before);
    // Equal bytes alone would not reveal a rewrite with the same content, so the modification time
    // is taken before and after as well.
    struct stat was {};
    ASSERT_EQ(::stat(Config().c_str(), &was), 0);
    // Both ways of closing by button are tried after the defaults button has left an unsaved
    // change. The file must be untouched by the first round for the second to start from the same
    // values.
    for (int close : {opt::kClose, opt::kCloseCorner}) {
        auto dialog = Open();
        Click(dialog->Control(opt::kDefaults));
        EXPECT_EQ(dialog->Settings(), camera::CameraSettings{});
        EXPECT_TRUE(qobject_cast<CButtonEx*>(dialog->Control(opt::kSecondOn))->checked());
        EXPECT_TRUE(dialog->isVisible()) << "the defaults button does not close";
        Click(dialog->Control(close));
        // The close buttons end with Accepted although nothing was saved, whereas Escape ends with
        // Rejected. The result therefore does not tell a caller whether the card was written.
        EXPECT_EQ(dialog->result(), QDialog::Accepted);
        EXPECT_FALSE(dialog->isVisible());
    }
    struct stat now {};
    ASSERT_EQ(::stat(Config().c_str(), &now), 0);
    EXPECT_EQ(ReadFile(Config()), before);
    EXPECT_EQ(now.st_mtim.tv_nsec, was.st_mtim.tv_nsec);
    EXPECT_FALSE(fs::exists(Clock()));
}

TEST_F(OptDlgTest, AFailedSaveSaysSoAndKeepsTheDialogOpen) {
    // Each make function puts something at a file's name that a save cannot write to, and reported
    // is the file the message must name. The clock flag turns the switch on, without which
    // data_time.cfg would not be attempted.
    struct Case {
        const char* name;
        bool clock;
        void (*make)(const fs::path& card);
        const char* reported;
    };
    // In the last case config.cfg itself can be saved and the clock file cannot. The user must
    // still get one message, the failure, and no word that the settings were saved.
    const Case cases[] = {
        {"config.cfg is a folder", false, [](const fs::path& c) { fs::create_directory(c / "config.cfg"); },
         "config.cfg"},
        {"config.cfg links to /dev/full", false,
         [](const fs::path& c) { fs::create_symlink("/dev/full", c / "config.cfg"); }, "config.cfg"},
        {"data_time.cfg is a folder", true, [](const fs::path& c) { fs::create_directory(c / "data_time.cfg"); },
         "data_time.cfg"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // A new card for each case keeps the obstacle of one from affecting the next.
        test::TempDir card;
        c.make(card.path());
        OptDlg dialog(Skin(kLangEnglish).source(), kLangEnglish, card.path());
        Messages messages;
        dialog.SetMessageBox(messages.Box());
        dialog.show();
        if (c.clock) Click(dialog.Control(opt::kClockSwitch));
        Click(dialog.Control(opt::kSave));
        ASSERT_EQ(messages.shown.size(), 1u);
        EXPECT_TRUE(messages.shown[0].startsWith(LoadUiText(ids::kStrSettingsSaveFailed, kLangEnglish)));
        // The message closes with the file's name and a bracket, for example "config.cfg)".
        EXPECT_TRUE(messages.shown[0].endsWith(QStringLiteral("%1)").arg(c.reported)))
            << messages.shown[0].toStdString();
        EXPECT_TRUE(dialog.isVisible());
        // The value 0 is also QDialog::Rejected, so it is the visible check above that proves the
        // dialog was not closed.
        EXPECT_EQ(dialog.result(), 0);
    }
}

// Sends the key straight to the given widget, whether or not it has the focus. sendEvent returns
// after delivery and does not take ownership, so the events may live on the stack. The release is
// sent even if the press closed the dialog; the widget must therefore outlive its closing.
void SendKey(QWidget* target, Qt::Key key) {
    QKeyEvent press(QEvent::KeyPress, key, Qt::NoModifier);
    QApplication::sendEvent(target, &press);
    QKeyEvent release(QEvent::KeyRelease, key, Qt::NoModifier);
    QApplication::sendEvent(target, &release);
    QCoreApplication::sendPostedEvents();
}

TEST_F(OptDlgTest, SpaceAndCancelAreSwallowed) {
    auto dialog = Open();
    // A focused Qt button is normally clicked by the space bar, so the save and close buttons are
    // the targets that matter most here; the dialog itself and the date picker are tried too.
    for (QWidget* target : {static_cast<QWidget*>(dialog.get()), static_cast<QWidget*>(dialog->DatePicker()),
                            dialog->Control(opt::kSave), dialog->Control(opt::kClose)}) {
        for (Qt::Key key : {Qt::Key_Space, Qt::Key_Cancel}) {
            SendKey(target, key);
            EXPECT_TRUE(dialog->isVisible()) << key;
        }
    }
    EXPECT_EQ(dialog->result(), 0);
    EXPECT_FALSE(fs::exists(Config())) << "no key saved";
}

// Wherever the keyboard is: Enter saves and closes, Escape closes and
// writes nothing.
TEST_F(OptDlgTest, EnterSavesAndEscapeClosesWithoutSaving) {
    struct Case {
        Qt::Key key;
        bool saves;
    };
    const Case keys[] = {{Qt::Key_Return, true}, {Qt::Key_Enter, true}, {Qt::Key_Escape, false}};
    for (const Case& c : keys) {
        // A focus of 0 stands for the dialog itself. Enter on the close button must save like
        // anywhere else, instead of pressing the button under the focus.
        for (int focus : {0, int(opt::kDatePicker), int(opt::kSave), int(opt::kClose), int(opt::kLevelSlider)}) {
            SCOPED_TRACE(testing::Message() << c.key << " on " << focus);
            // All fifteen rounds, three keys on five targets, share one card and one message list.
            // Both are cleared so that a file or message found later belongs to this round.
            fs::remove(Config());
            messages_.shown.clear();
            auto dialog = Open();
            // Makes an unsaved change that can be recognised: the first switch is byte 22, which
            // goes from the default 0 to 1 if the key saves.
            Click(dialog->Control(opt::kFirstOn));
            SendKey(focus ? dialog->Control(focus) : dialog.get(), c.key);
            EXPECT_FALSE(dialog->isVisible());
            if (c.saves) {
                EXPECT_EQ(dialog->result(), QDialog::Accepted);
                ASSERT_TRUE(fs::exists(Config()));
                EXPECT_EQ(ReadFile(Config())[22], 1);
                // A key handled by both the control and the dialog would save twice and give two
                // messages.
                EXPECT_EQ(messages_.shown.size(), 1u) << "saved once, said once";
            } else {
                EXPECT_EQ(dialog->result(), QDialog::Rejected);
                EXPECT_FALSE(fs::exists(Config()));
                EXPECT_TRUE(messages_.shown.empty());
            }
        }
    }
}

// The box says why: the card is full, read-only or gone; and a clock file
// the save began is not left empty on a full card.
TEST_F(OptDlgTest, AFailedSaveNamesTheCause) {
    test::ScratchMedium probe;
    // The skip leaves the whole test, including the pulled card at its end, which needs no scratch
    // file system.
    if (!probe.Available()) GTEST_SKIP() << "no scratch file system: " << probe.Why();
    struct Case {
        const char* name;
        ids::StringId cause;
        // The functions return nothing because the ASSERT macros require it. A failed ASSERT
        // inside one leaves that function, not the loop.
        void (*make)(test::ScratchMedium& card);
    };
    const Case cases[] = {
        {"full", ids::kStrCauseNoSpace,
         [](test::ScratchMedium& card) {
             // config.cfg is written before the card is filled, so its 45 bytes have their space
             // and can be rewritten in place. What fails for lack of space is the new clock file.
             WriteFile(card / "config.cfg", Pattern({2, 0, 0, 4, 1}));
             ASSERT_TRUE(card.Fill());
         }},
        {"read-only", ids::kStrCauseReadOnly, [](test::ScratchMedium& card) { ASSERT_TRUE(card.MakeReadOnly()); }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        test::ScratchMedium card;
        c.make(card);
        OptDlg dialog(Skin(kLangEnglish).source(), kLangEnglish, card.path());
        Messages messages;
        dialog.SetMessageBox(messages.Box());
        dialog.show();
        Click(dialog.Control(opt::kClockSwitch));
        Click(dialog.Control(opt::kSave));
        ASSERT_EQ(messages.shown.size(), 1u);
        const QString& text = messages.shown[0];
        EXPECT_TRUE(text.startsWith(LoadUiText(ids::kStrSettingsSaveFailed, kLangEnglish))) << text.toStdString();
        EXPECT_TRUE(text.contains(LoadUiText(c.cause, kLangEnglish))) << text.toStdString();
        EXPECT_TRUE(dialog.isVisible());
        // Not existing is required here, not just being empty: neither case had a clock file
        // before the save.
        EXPECT_FALSE(fs::exists(card / "data_time.cfg")) << "an empty clock file stays";
    }

    // A card pulled while the dialog was open.
    test::TempDir root;
    fs::create_directory(root / "card");
    OptDlg dialog(Skin(kLangEnglish).source(), kLangEnglish, root / "card");
    Messages messages;
    dialog.SetMessageBox(messages.Box());
    dialog.show();
    // The folder goes after the dialog has opened, so the save is the first to notice. fs::remove
    // takes only an empty folder, which holds because opening the dialog writes nothing.
    fs::remove(root / "card");
    Click(dialog.Control(opt::kSave));
    ASSERT_EQ(messages.shown.size(), 1u);
    EXPECT_TRUE(messages.shown[0].contains(LoadUiText(ids::kStrCauseGone, kLangEnglish)))
        << messages.shown[0].toStdString();
    EXPECT_FALSE(messages.shown[0].contains(QStringLiteral("write-protected")));
}

TEST_F(OptDlgTest, LayoutFollowsTheSkin) {
    auto dialog = Open();
    EXPECT_EQ(dialog->size(), QSize(520, 420));
    // Positions are compared as distances between columns, so a row may move as a whole. The
    // three-way buttons span two steps of 121, the switches one.
    const auto x = [&](int id) { return dialog->Control(id)->geometry().x(); };
    EXPECT_EQ(x(opt::kThreeWay1) - x(opt::kThreeWay0), 121);
    EXPECT_EQ(x(opt::kThreeWay2) - x(opt::kThreeWay1), 121);
    EXPECT_EQ(x(opt::kSecondOn) - x(opt::kSecondOff), 121);
    EXPECT_EQ(x(opt::kFirstOn) - x(opt::kFirstOff), 121);
    EXPECT_EQ(dialog->Control(opt::kFirstOff)->size(), QSize(20, 20));
    EXPECT_EQ(dialog->DatePicker()->geometry(), QRect(180, 292, 180, 24));
    EXPECT_EQ(dialog->TimePicker()->geometry(), QRect(380, 292, 130, 24));
    EXPECT_EQ(dialog->Control(opt::kCloseCorner)->toolTip(), LoadUiText(ids::kStrTipPanelClose, kLangEnglish));
}

TEST_F(OptDlgTest, StandsOverTheMainWindowALittleLow) {
    QWidget main;
    main.setGeometry(100, 50, 1000, 698);
    main.show();
    // The frame can be relied on only once the window system has put the window up, and the
    // expected position is computed from it.
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&main));
    OptDlg dialog(Skin(kLangEnglish).source(), kLangEnglish, card_.path(), &main);
    const QRect frame = main.frameGeometry();
    // QRect::right() is left + width - 1, hence the + 1. For a frame equal to the geometry set
    // above, x is (100 + 1099 + 1 - 520) / 2 = 340.
    EXPECT_EQ(dialog.pos().x(), (frame.left() + frame.right() + 1 - 520) / 2);
    // The extra 20 is halved with the rest and lowers the dialog by 10 pixels: with the same
    // frame, (50 + 747 + 1 + 20 - 420) / 2 = 199 instead of 189.
    EXPECT_EQ(dialog.pos().y(), (frame.top() + frame.bottom() + 1 + 20 - 420) / 2);
}

TEST_F(OptDlgTest, CommandMapsAChosenFolderToTheDialogAndRemembersIt) {
    const SkinSource& skin = Skin(kLangEnglish).source();
    SettingsFolderMemory memory;
    std::vector<fs::path> starts;
    std::vector<QString> titles;
    std::optional<fs::path> answer = card_.path();
    fs::path opened;
    CameraSettingsHooks hooks;
    // Stands in for the folder browser. It captures answer by reference, so resetting that
    // variable later turns the next call into a cancel.
    hooks.chooseFolder = [&](QWidget*, const QString& title, const fs::path& start) {
        titles.push_back(title);
        starts.push_back(start);
        return answer;
    };
    // Notes which file the dialog was opened on and returns without showing it, so the command
    // runs through with no user.
    hooks.runDialog = [&](OptDlg& dialog) { opened = dialog.Paths().config; };
    RunCameraSettings(nullptr, skin, kLangEnglish, memory, hooks);
    EXPECT_EQ(opened, card_ / "config.cfg");
    ASSERT_EQ(starts.size(), 1u);
    EXPECT_TRUE(starts[0].empty());
    EXPECT_EQ(titles[0], LoadUiText(ids::kStrBrowseSettingsCard, kLangEnglish));

    answer.reset();
    // Cleared so that a path left from the first run cannot pass for a dialog opened by the
    // second.
    opened.clear();
    RunCameraSettings(nullptr, skin, kLangEnglish, memory, hooks);
    EXPECT_EQ(starts.at(1), card_.path()) << "the browser starts where the last choice was";
    EXPECT_TRUE(opened.empty()) << "cancel opens no dialog";
}

TEST_F(OptDlgTest, ScreenshotsInEveryLanguage) {
    // The title and the row labels are words of the background picture: the
    // dialog shows its own language's copy.
    const QRect words(0, 0, 200, 240);
    std::map<LanguageId, QImage> shownWords;
    for (LanguageId language : test::kAllLanguages) {
        auto dialog = Open(language);
        ASSERT_EQ(dialog->size(), QSize(520, 420));
        Click(dialog->Control(opt::kClockSwitch));
        // A fixed date and time keep the screenshots from changing with the day they are taken.
        dialog->DatePicker()->setDate(QDate(2017, 1, 1));
        dialog->TimePicker()->setTime(QTime(8, 5, 9));
        test::KeepScreenshot(dialog.get(), "settings-" + std::to_string(language));
        // The card has no config.cfg, so the level is the default 2.
        EXPECT_EQ(qobject_cast<CStaticEx*>(dialog->Control(opt::kLevelLabel))->text(),
                  LoadUiText(ids::kStrLevelBase + 2, language));
        EXPECT_FALSE(LoadUiText(ids::kStrSettingsSaveFailed, language).isEmpty()) << language;

        // QImage equality also compares the pixel format, so the grabbed picture is brought to
        // RGB32 before the area is cut out.
        const QImage shown = dialog->grab().toImage().convertToFormat(QImage::Format_RGB32).copy(words);
        const SkinPicture own =
            LoadModuleBitmap(Skin(language).module(), LocalisedBitmapNumber(498, language), language);
        ASSERT_TRUE(own) << language;
        EXPECT_EQ(shown, own.opaque().copy(words)) << language;
        shownWords[language] = shown;
    }
    // If every language loaded the English picture, the comparison above could still pass. These
    // three must therefore differ from the English one.
    for (LanguageId language : {kLangJapanese, kLangKorean, kLangRussian})
        EXPECT_NE(shownWords[language], shownWords[kLangEnglish]) << language;
}

}  // namespace
}  // namespace lkv
