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

Bytes Pattern(std::array<std::uint8_t, 5> settings) {
    Bytes bytes(45);
    for (std::size_t i = 0; i < bytes.size(); ++i) bytes[i] = std::uint8_t(0x41 + i);
    std::copy(settings.begin(), settings.end(), bytes.begin() + 21);
    return bytes;
}

struct Messages {
    std::vector<QString> shown;
    OptDlg::MessageBox Box() {
        return [this](QWidget*, const QString& text) { shown.push_back(text); };
    }
};

class OptDlgTest : public ::testing::Test, public test::WithApp {
  protected:
    static const test::ModuleSkin& Skin(LanguageId language) { return test::ModuleSkin::Shared(language); }
    std::unique_ptr<OptDlg> Open(LanguageId language = kLangEnglish) {
        const test::ModuleSkin& skin = Skin(language);
        auto dialog = std::make_unique<OptDlg>(skin.source(), skin.language(), card_.path());
        dialog->SetMessageBox(messages_.Box());
        dialog->show();
        return dialog;
    }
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
    EXPECT_EQ(qobject_cast<CStaticEx*>(dialog->Control(opt::kLevelLabel))->text(),
              LoadUiText(ids::kStrLevelBase + 3, kLangEnglish));
    EXPECT_EQ(qobject_cast<CStaticEx*>(dialog->Control(opt::kNumericLabel))->text(), QStringLiteral("4"));
    const auto checked = [&](int id) { return qobject_cast<CButtonEx*>(dialog->Control(id))->checked(); };
    EXPECT_FALSE(checked(opt::kFirstOff));
    EXPECT_TRUE(checked(opt::kFirstOn));
    EXPECT_TRUE(checked(opt::kThreeWay2));
    EXPECT_FALSE(checked(opt::kThreeWay0));
    EXPECT_TRUE(checked(opt::kSecondOff));
    EXPECT_FALSE(checked(opt::kSecondOn));
    EXPECT_FALSE(dialog->ClockSwitchOn());
    EXPECT_FALSE(dialog->DatePicker()->isEnabled());
    EXPECT_FALSE(dialog->TimePicker()->isEnabled());
}

TEST_F(OptDlgTest, ClicksEditTheSettingsAndSaveWritesOnlyTheirBytes) {
    const Bytes before = Pattern({2, 0, 0, 9, 1});
    WriteFile(Config(), before);
    WriteFile(Clock(), Bytes{'o', 'l', 'd'});
    auto dialog = Open();
    Click(dialog->Control(opt::kFirstOn));
    Click(dialog->Control(opt::kThreeWay1));
    Click(dialog->Control(opt::kSecondOff));
    // The level slider: dragged to its right end and released.
    auto* level = qobject_cast<CSliderCtrlEx*>(dialog->Control(opt::kLevelSlider));
    test::Press(level, QPoint(level->width() / 2, level->height() / 2));
    test::Release(level, QPoint(level->width() - 1, level->height() / 2));
    EXPECT_EQ(dialog->Settings(), (camera::CameraSettings{4, 1, 1, 4, 0}));
    EXPECT_EQ(qobject_cast<CStaticEx*>(dialog->Control(opt::kLevelLabel))->text(),
              LoadUiText(ids::kStrLevelBase + 4, kLangEnglish));

    Click(dialog->Control(opt::kSave));
    EXPECT_TRUE(messages_.shown.empty());
    EXPECT_EQ(dialog->result(), QDialog::Accepted);
    Bytes expected = before;
    const std::uint8_t written[] = {4, 1, 1, 4, 0};
    std::copy(std::begin(written), std::end(written), expected.begin() + 21);
    EXPECT_EQ(ReadFile(Config()), expected);
    // The clock switch was off: the clock file is as it was.
    EXPECT_EQ(ReadFile(Clock()), (Bytes{'o', 'l', 'd'}));
}

TEST_F(OptDlgTest, ClockIsWrittenFromThePickersOnlyWhileTheSwitchIsOn) {
    auto dialog = Open();
    Click(dialog->Control(opt::kClockSwitch));
    ASSERT_TRUE(dialog->ClockSwitchOn());
    EXPECT_TRUE(dialog->DatePicker()->isEnabled());
    EXPECT_TRUE(dialog->TimePicker()->isEnabled());
    dialog->DatePicker()->setDate(QDate(2017, 1, 1));
    dialog->TimePicker()->setTime(QTime(8, 5, 9));
    Click(dialog->Control(opt::kSave));
    const Bytes text = ReadFile(Clock());
    EXPECT_EQ(std::string(text.begin(), text.end()), "2017 01 01 08 05 09");
    // config.cfg did not exist: made with 45 bytes, the defaults at 21-25.
    Bytes created(45, 0);
    const std::uint8_t defaults[] = {2, 0, 0, 4, 1};
    std::copy(std::begin(defaults), std::end(defaults), created.begin() + 21);
    EXPECT_EQ(ReadFile(Config()), created);

    // Switched on and off again: nothing is written to the clock.
    auto again = Open();
    std::filesystem::remove(Clock());
    Click(again->Control(opt::kClockSwitch));
    Click(again->Control(opt::kClockSwitch));
    EXPECT_FALSE(again->DatePicker()->isEnabled());
    Click(again->Control(opt::kSave));
    EXPECT_FALSE(fs::exists(Clock()));
}

TEST_F(OptDlgTest, DefaultsAndClosingWriteNothing) {
    const Bytes before = Pattern({0, 1, 2, 0, 0});
    WriteFile(Config(), before);
    struct stat was {};
    ASSERT_EQ(::stat(Config().c_str(), &was), 0);
    for (int close : {opt::kClose, opt::kCloseCorner}) {
        auto dialog = Open();
        Click(dialog->Control(opt::kDefaults));
        EXPECT_EQ(dialog->Settings(), camera::CameraSettings{});
        EXPECT_TRUE(qobject_cast<CButtonEx*>(dialog->Control(opt::kSecondOn))->checked());
        EXPECT_TRUE(dialog->isVisible()) << "the defaults button does not close";
        Click(dialog->Control(close));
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
    struct Case {
        const char* name;
        bool clock;
        void (*make)(const fs::path& card);
        const char* reported;
    };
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
        EXPECT_TRUE(messages.shown[0].endsWith(QStringLiteral("%1)").arg(c.reported)))
            << messages.shown[0].toStdString();
        EXPECT_TRUE(dialog.isVisible());
        EXPECT_EQ(dialog.result(), 0);
    }
}

TEST_F(OptDlgTest, KeysThatWouldCloseOrClickAreSwallowed) {
    auto dialog = Open();
    for (QWidget* target : {static_cast<QWidget*>(dialog.get()), static_cast<QWidget*>(dialog->DatePicker()),
                            dialog->Control(opt::kSave)}) {
        for (Qt::Key key : {Qt::Key_Escape, Qt::Key_Return, Qt::Key_Enter, Qt::Key_Space, Qt::Key_Cancel}) {
            QKeyEvent press(QEvent::KeyPress, key, Qt::NoModifier);
            QApplication::sendEvent(target, &press);
            QKeyEvent release(QEvent::KeyRelease, key, Qt::NoModifier);
            QApplication::sendEvent(target, &release);
            QCoreApplication::sendPostedEvents();
            EXPECT_TRUE(dialog->isVisible()) << key;
        }
    }
    EXPECT_EQ(dialog->result(), 0);
    EXPECT_FALSE(fs::exists(Config())) << "no key saved";
}

TEST_F(OptDlgTest, LayoutFollowsTheSkin) {
    auto dialog = Open();
    EXPECT_EQ(dialog->size(), QSize(520, 420));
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
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&main));
    OptDlg dialog(Skin(kLangEnglish).source(), kLangEnglish, card_.path(), &main);
    const QRect frame = main.frameGeometry();
    EXPECT_EQ(dialog.pos().x(), (frame.left() + frame.right() + 1 - 520) / 2);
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
    hooks.chooseFolder = [&](QWidget*, const QString& title, const fs::path& start) {
        titles.push_back(title);
        starts.push_back(start);
        return answer;
    };
    hooks.runDialog = [&](OptDlg& dialog) { opened = dialog.Paths().config; };
    RunCameraSettings(nullptr, skin, kLangEnglish, memory, hooks);
    EXPECT_EQ(opened, card_ / "config.cfg");
    ASSERT_EQ(starts.size(), 1u);
    EXPECT_TRUE(starts[0].empty());
    EXPECT_EQ(titles[0], LoadUiText(ids::kStrBrowseSettingsCard, kLangEnglish));

    answer.reset();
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
        dialog->DatePicker()->setDate(QDate(2017, 1, 1));
        dialog->TimePicker()->setTime(QTime(8, 5, 9));
        test::KeepScreenshot(dialog.get(), "settings-" + std::to_string(language));
        EXPECT_EQ(qobject_cast<CStaticEx*>(dialog->Control(opt::kLevelLabel))->text(),
                  LoadUiText(ids::kStrLevelBase + 2, language));
        EXPECT_FALSE(LoadUiText(ids::kStrSettingsSaveFailed, language).isEmpty()) << language;

        const QImage shown = dialog->grab().toImage().convertToFormat(QImage::Format_RGB32).copy(words);
        const SkinPicture own =
            LoadModuleBitmap(Skin(language).module(), LocalisedBitmapNumber(498, language), language);
        ASSERT_TRUE(own) << language;
        EXPECT_EQ(shown, own.opaque().copy(words)) << language;
        shownWords[language] = shown;
    }
    for (LanguageId language : {kLangJapanese, kLangKorean, kLangRussian})
        EXPECT_NE(shownWords[language], shownWords[kLangEnglish]) << language;
}

}  // namespace
}  // namespace lkv
