// SPDX-License-Identifier: GPL-3.0-or-later
// The password dialog over the resource module's skin and a real settings
// store in a folder of the test's own, driven by keys and clicks.

#include "tests/support/ModuleSkin.h"
#include "tools/password/PasswordDlg.h"

#include "FakeSettings.h"
#include "platform/resmodule/ModuleHandle.h"
#include "platform/resmodule/ResourceModule.h"
#include "skin/controls/CButtonEx.h"
#include "skin/controls/CStaticEx.h"
#include "skin/store/UiText.h"
#include "tests/controls/GuiTestSupport.h"
#include "tests/support/TempDir.h"
#include "tools/password/AskViewingPassword.h"
#include "skin/controls/DialogOrigin.h"
#include "tools/password/PasswordVault.h"
#include "tools/password/StoreSettingsValues.h"

#include <QLineEdit>
#include <QPainter>
#include <QMessageBox>
#include <QTest>
#include <QTimer>

#include <gtest/gtest.h>

#include <sys/stat.h>

#include <algorithm>
#include <fstream>
#include <map>
#include <memory>
#include <optional>

namespace lkv {
namespace {

// Drives PasswordDlg through the focused widget and its buttons, then checks what the window shows
// and what the settings file holds. A test puts a password record in the store if it needs one,
// then builds a Start, which shows the dialog and collects its error texts. The record has to come
// first: the dialog opens in SetFirst mode without one and in Enter mode with one. Stored results
// are judged by a separate vault or from the file's own text. The last tests act from a timer
// inside a modal loop, and check the centring arithmetic without a window.
constexpr int kFullHeight = 260;  // layout item 0x10000300 of the module's skin
constexpr int kWidth = 400;

// Reads the bytes untranslated, so a test can search for text that the store's own reader would
// not report. A file that cannot be opened gives an empty string.
std::string FileText(const std::filesystem::path& path) {
    std::ifstream in(path, std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(in), {});
}

// The mask drops the file type and keeps the permission bits with setuid, setgid and sticky:
// 0100600 becomes 0600. If stat fails the zeroed struct gives 0, so a comparison with 0600 fails
// too.
mode_t ModeOf(const std::filesystem::path& path) {
    struct stat info {};
    EXPECT_EQ(::stat(path.c_str(), &info), 0) << path;
    return info.st_mode & 07777;
}

// The module's skin in one language, the process-wide module set for texts.
using Skin = test::ModuleSkin;

// One program start: the dialog over what the settings file holds now.
struct Start {
    // Shows the dialog and waits until it is the active window, because Type and Key send to the
    // application's focus widget, which is not the dialog's field before that. The checks are
    // EXPECT since the fatal ASSERT forms return and cannot be used in a constructor.
    Start(const Skin& skin, const SettingsStore& store)
        : values(store), vault(values), dialog(skin.source(), skin.language(), vault) {
        // Replaces the message box by a recorder that returns at once. A real box would run its
        // own loop and hold up the key click that caused it.
        dialog.SetErrorBox([this](QWidget* parent, const QString& text) {
            EXPECT_EQ(parent, &dialog);
            errors.push_back(text);
        });
        dialog.show();
        EXPECT_TRUE(QTest::qWaitForWindowActive(&dialog));
    }

    // The order of these members matters: the vault is built on values and the dialog on the
    // vault, so each must be constructed before the next and outlive it.
    StoreSettingsValues values;
    PasswordVault vault;
    PasswordDlg dialog;
    std::vector<QString> errors;

    // Looked up anew on each call, so keys follow the focus after a Tab or a change of mode. The
    // focus is that of the whole application: with two Starts open, keys go to the active one.
    QWidget* Focused() const { return QApplication::focusWidget(); }
    void Type(const QString& text) { QTest::keyClicks(Focused(), text); }
    void Key(Qt::Key key) { QTest::keyClick(Focused(), key); }
    // Every field of the mode in turn, Tab between them, Enter at the end.
    void Fill(std::initializer_list<QString> texts) {
        // Starts at whichever field has the focus and does not clear it. Two texts give type, Tab,
        // type, Enter; one text gives no Tab at all, so the number of texts should match the
        // visible fields.
        bool first = true;
        for (const QString& text : texts) {
            if (!first) Key(Qt::Key_Tab);
            first = false;
            Type(text);
        }
        Key(Qt::Key_Return);
    }
    // Searches all descendants and gives null when no button has the id, which a caller has to
    // check before use.
    CButtonEx* Button(int id) const {
        for (CButtonEx* b : dialog.findChildren<CButtonEx*>())
            if (b->controlId() == id) return b;
        return nullptr;
    }
    // The assertion leaves this helper alone, not the calling test, so a missing or hidden button
    // is reported and the test goes on. Callers wait with PumpUntil for the effect of the click
    // instead of checking at once.
    void Click(int id) {
        CButtonEx* b = Button(id);
        ASSERT_TRUE(b && b->isVisible()) << id;
        const QPoint centre = b->rect().center();
        test::Press(b, centre);
        test::Release(b, centre);
    }
    // Counts what is really on screen: isVisible is also false for a field whose window is hidden,
    // so a closed dialog gives 0.
    int VisibleFields() const {
        int n = 0;
        for (int i = 0; i < 3; ++i) n += dialog.Field(i)->isVisible() ? 1 : 0;
        return n;
    }
    bool Closed() const { return !dialog.isVisible(); }
};

// Each test and language gets a fresh fixture, and so a settings folder of its own. The folder is
// declared before the store that takes its path, and is destroyed after it.
class PasswordDlgTest : public test::WithApp, public ::testing::TestWithParam<LanguageId> {
  protected:
    Skin skin{GetParam()};
    test::TempDir temp;
    SettingsStore store{temp.path()};

    QString Text(ids::StringId id) const { return LoadUiText(id, skin.language()); }
    // Reads the record as it is in the store now, whichever form it has; nullopt when there is
    // none.
    std::optional<std::string> Stored() const {
        return StoreSettingsValues(store).ReadString(settings::kPasswordValue);
    }
    // Goes through the vault's own Save, so the record has the form the program writes. Call it
    // before building a Start, which would otherwise open in SetFirst mode.
    void StoreHashOf(const std::string& password) {
        StoreSettingsValues values(store);
        ASSERT_TRUE(PasswordVault(values).Save(password));
    }
    // Uses a new vault, so the answer comes from the store and not from anything the dialog's
    // vault remembers. A result other than Accepted counts as not opening.
    bool Opens(const std::string& password) {
        StoreSettingsValues values(store);
        return PasswordVault(values).Match(password) == PasswordMatch::Accepted;
    }
};

// Names the test instances and the screenshot files. Names must be unique within a suite, so a
// third language added below needs its own branch here; it would otherwise be called English as
// well.
std::string LanguageName(const ::testing::TestParamInfo<LanguageId>& info) {
    return info.param == kLangJapanese ? "Japanese" : "English";
}

INSTANTIATE_TEST_SUITE_P(Languages, PasswordDlgTest, ::testing::Values(kLangEnglish, kLangJapanese), LanguageName);

// Follows the whole way from empty store to file, with the keys sent one step at a time instead of
// by Fill, so that the focus and the stars can be checked in between.
TEST_P(PasswordDlgTest, FirstStartStoresTheHashOfAPasswordTypedTwice) {
    Start start(skin, store);
    EXPECT_EQ(start.dialog.Mode(), PasswordMode::SetFirst);
    EXPECT_EQ(start.VisibleFields(), 2);
    EXPECT_EQ(start.Focused(), start.dialog.Field(0));
    start.Type(QStringLiteral("s3cret"));
    // Every character shows as a star.
    EXPECT_EQ(start.dialog.Field(0)->displayText(), QStringLiteral("******"));
    start.Key(Qt::Key_Tab);
    EXPECT_EQ(start.Focused(), start.dialog.Field(1));
    start.Type(QStringLiteral("s3cret"));
    start.Key(Qt::Key_Return);

    EXPECT_TRUE(start.errors.empty());
    EXPECT_TRUE(start.Closed());
    EXPECT_EQ(start.dialog.result(), QDialog::Accepted);
    const std::string file = FileText(store.file());
    // The quote after USER_PASSWORD keeps USER_PASSWORD_LENGTH from matching, and $y$ is the crypt
    // prefix of a yescrypt hash. The next check makes sure the typed text is nowhere in the file.
    EXPECT_NE(file.find("\"USER_PASSWORD\"=\"$y$"), std::string::npos) << file;
    EXPECT_EQ(file.find("s3cret"), std::string::npos);
    EXPECT_EQ(ModeOf(store.file()), 0600u);
    EXPECT_TRUE(Opens("s3cret"));
}

TEST_P(PasswordDlgTest, FirstStartMismatchShowsTheErrorAndStoresNothing) {
    Start start(skin, store);
    start.Fill({QStringLiteral("one"), QStringLiteral("two")});
    ASSERT_EQ(start.errors.size(), 1u);
    // The comparison that follows would also hold if both texts were empty, so this is checked
    // separately.
    EXPECT_FALSE(start.errors[0].isEmpty());
    EXPECT_EQ(start.errors[0], Text(ids::kStrPasswordMismatch));
    // An empty first field is the other error.
    start.dialog.Field(0)->clear();
    start.dialog.Field(1)->clear();
    start.Key(Qt::Key_Return);
    ASSERT_EQ(start.errors.size(), 2u);
    EXPECT_EQ(start.errors[1], Text(ids::kStrPasswordIncomplete));
    EXPECT_FALSE(start.Closed());
    EXPECT_EQ(Stored(), std::nullopt);

    // Cancel ends the dialog unconfirmed.
    start.Click(kPasswordCancelOrBack);
    ASSERT_TRUE(test::PumpUntil([&] { return start.Closed(); }));
    EXPECT_EQ(start.dialog.result(), QDialog::Rejected);
}

// Of 25 typed characters the first 20 stay and the last five are dropped; nothing already typed is
// replaced.
TEST_P(PasswordDlgTest, FieldsTakeAtMostTwentyCharacters) {
    Start start(skin, store);
    start.Type(QString(25, u'x'));
    EXPECT_EQ(start.dialog.Field(0)->text(), QString(20, u'x'));
}

TEST_P(PasswordDlgTest, AFailedStoreIsReportedAndTheOldStateKept) {
    // A regular file on the folder's path makes the write fail for every user, root included,
    // which a read-only folder would not. The temporary stream is closed at the end of the
    // statement, before the store is used.
    std::ofstream(temp / "blocker") << "a file where the settings folder should be";
    const SettingsStore blocked(temp / "blocker");
    Start start(skin, blocked);
    start.Fill({QStringLiteral("s3cret"), QStringLiteral("s3cret")});
    ASSERT_EQ(start.errors.size(), 1u);
    // This text is a constant of the code and not loaded by id, so it is the same in both
    // languages.
    EXPECT_EQ(start.errors[0], QString::fromLatin1(kPasswordSaveFailedText));
    // The program goes on this time; the next start asks for a first password again.
    EXPECT_TRUE(start.Closed());
    EXPECT_EQ(start.dialog.result(), QDialog::Accepted);
    StoreSettingsValues values(blocked);
    EXPECT_FALSE(PasswordVault(values).HasPassword());
}

TEST_P(PasswordDlgTest, EnterModeTakesOnlyTheStoredPassword) {
    StoreHashOf("letmein");
    Start start(skin, store);
    EXPECT_EQ(start.dialog.Mode(), PasswordMode::Enter);
    EXPECT_EQ(start.VisibleFields(), 1);
    // With one field instead of three the dialog is 50 lower: 260 - 50 = 210. Change mode takes
    // the full 260.
    EXPECT_EQ(start.dialog.height(), kFullHeight - 50);
    EXPECT_TRUE(start.Button(kPasswordChange)->isVisible());

    // Differs from the stored password in case alone. The field is emptied after the error, so the
    // second Fill can type the right password without clearing first.
    start.Fill({QStringLiteral("LetMeIn")});
    ASSERT_EQ(start.errors.size(), 1u);
    EXPECT_EQ(start.errors[0], Text(ids::kStrPasswordMismatch));
    EXPECT_TRUE(start.dialog.Field(0)->text().isEmpty());
    EXPECT_FALSE(start.Closed());

    start.Fill({QStringLiteral("letmein")});
    EXPECT_EQ(start.errors.size(), 1u);
    EXPECT_TRUE(start.Closed());
    EXPECT_EQ(start.dialog.result(), QDialog::Accepted);
}

TEST_P(PasswordDlgTest, TheEnterThatClosesAnErrorBoxDoesNotConfirm) {
    StoreHashOf("letmein");
    Start start(skin, store);
    start.Fill({QStringLiteral("wrong")});
    ASSERT_EQ(start.errors.size(), 1u);
    // The box took the press of Enter; its release reaches the dialog.
    start.Type(QStringLiteral("letmein"));
    // A release without a press before it in this dialog. The field already holds the right
    // password, so a dialog that confirmed on any release would close here.
    QTest::keyRelease(start.Focused(), Qt::Key_Return);
    EXPECT_EQ(start.errors.size(), 1u);
    EXPECT_FALSE(start.Closed());
    // Auto-repeat is no press of its own either.
    QKeyEvent repeat(QEvent::KeyPress, Qt::Key_Return, Qt::NoModifier, QString(), true);
    // sendEvent delivers before it returns and does not take ownership, so the event may live on
    // the stack; postEvent would delete it later.
    QApplication::sendEvent(start.Focused(), &repeat);
    QTest::keyRelease(start.Focused(), Qt::Key_Return);
    EXPECT_FALSE(start.Closed());
    // A whole press and release of this dialog confirms.
    start.Key(Qt::Key_Return);
    EXPECT_TRUE(start.Closed());
    EXPECT_EQ(start.dialog.result(), QDialog::Accepted);
}

// Goes through the modes in the order a user can reach them, since Change is entered by a button
// of Enter mode. SetFirst needs a second store without a record.
TEST_P(PasswordDlgTest, EscapeAndSpaceNeverCloseTheDialog) {
    StoreHashOf("letmein");
    Start start(skin, store);
    for (const PasswordMode mode : {PasswordMode::Enter, PasswordMode::Change}) {
        if (mode == PasswordMode::Change) {
            start.Click(kPasswordChange);
            ASSERT_TRUE(test::PumpUntil([&] { return start.dialog.Mode() == PasswordMode::Change; }));
        }
        start.Key(Qt::Key_Escape);
        start.Key(Qt::Key_Space);
        EXPECT_FALSE(start.Closed()) << int(mode);
        EXPECT_TRUE(start.dialog.Field(0)->text().isEmpty());  // Space types nothing
    }
    // Nor in the first start's mode, also with the focus on the dialog itself.
    const SettingsStore empty(temp / "other");
    Start first(skin, empty);
    first.dialog.setFocus();
    // Sent to the dialog directly, so no field sees the key first and the dialog's own handling is
    // tested. The next line sends it to the focus widget instead.
    QTest::keyClick(&first.dialog, Qt::Key_Escape);
    first.Key(Qt::Key_Escape);
    EXPECT_FALSE(first.Closed());
    EXPECT_TRUE(first.errors.empty());
}

TEST_P(PasswordDlgTest, ChangeNeedsTheCurrentPasswordAndReturnsToEnterMode) {
    StoreHashOf("letmein");
    // Comparing the record itself, and not just whether the password still opens, also catches a
    // rewrite that hashes the same password again.
    const std::optional<std::string> before = Stored();
    Start start(skin, store);
    start.Click(kPasswordChange);
    ASSERT_TRUE(test::PumpUntil([&] { return start.dialog.Mode() == PasswordMode::Change; }));
    EXPECT_EQ(start.VisibleFields(), 3);
    EXPECT_EQ(start.dialog.height(), kFullHeight);
    EXPECT_EQ(start.Focused(), start.dialog.Field(0));

    // Wrong current password, then new texts that differ: both give 222.
    start.Fill({QStringLiteral("nope"), QStringLiteral("fresh"), QStringLiteral("fresh")});
    // Fill types but does not empty a field, and the last one ended with the focus on the third.
    // Both have to be put back by hand before the next attempt.
    start.dialog.Field(0)->clear();
    start.dialog.Field(1)->clear();
    start.dialog.Field(2)->clear();
    start.dialog.Field(0)->setFocus();
    start.Fill({QStringLiteral("letmein"), QStringLiteral("fresh"), QStringLiteral("fresh!")});
    ASSERT_EQ(start.errors.size(), 2u);
    EXPECT_EQ(start.errors[0], Text(ids::kStrPasswordIncomplete));
    EXPECT_EQ(start.errors[1], Text(ids::kStrPasswordIncomplete));
    EXPECT_EQ(Stored(), before);

    for (int i = 0; i < 3; ++i) start.dialog.Field(i)->clear();
    start.dialog.Field(0)->setFocus();
    start.Fill({QStringLiteral("letmein"), QStringLiteral("fresh"), QStringLiteral("fresh")});
    EXPECT_EQ(start.errors.size(), 2u);
    EXPECT_EQ(start.dialog.Mode(), PasswordMode::Enter);
    EXPECT_FALSE(start.Closed());
    EXPECT_TRUE(start.dialog.Field(0)->text().isEmpty());
    // The old password must stop opening as well as the new one start to, otherwise a change that
    // did nothing to the old record could pass.
    EXPECT_FALSE(Opens("letmein"));
    EXPECT_TRUE(Opens("fresh"));

    // No setFocus here: this passes only if the dialog itself gave the focus back to the one field
    // left in Enter mode.
    start.Fill({QStringLiteral("fresh")});
    EXPECT_TRUE(start.Closed());
    EXPECT_EQ(start.dialog.result(), QDialog::Accepted);
}

// "Confirm password" in the change mode is one of three labels of one look:
// the same pictures, font, colour and size as "Current" and "New".
TEST_P(PasswordDlgTest, ChangeModeLabelsShareOneLook) {
    StoreHashOf("letmein");
    Start start(skin, store);
    start.Click(kPasswordChange);
    ASSERT_TRUE(test::PumpUntil([&] { return start.dialog.Mode() == PasswordMode::Change; }));
    std::vector<CStaticEx*> labels;
    for (CStaticEx* s : start.dialog.findChildren<CStaticEx*>()) {
        // Statics without text, and those hidden in this mode, are left out, so the count below is
        // that of the labels a user can read.
        if (!s->isVisible() || s->text().isEmpty()) continue;
        labels.push_back(s);
    }
    // findChildren does not promise an order by position, so the labels are sorted from top to
    // bottom to line up with Field(0) to Field(2).
    std::sort(labels.begin(), labels.end(), [](CStaticEx* a, CStaticEx* b) { return a->y() < b->y(); });
    ASSERT_EQ(labels.size(), 3u);
    EXPECT_EQ(labels[0]->text(), Text(ids::kStrPasswordCurrent));
    EXPECT_EQ(labels[1]->text(), Text(ids::kStrPasswordNew));
    EXPECT_EQ(labels[2]->text(), Text(ids::kStrPasswordConfirm));
    for (int i = 0; i < 3; ++i) {
        // Each beside its field.
        EXPECT_EQ(labels[std::size_t(i)]->geometry().center().y(), start.dialog.Field(i)->geometry().center().y());
    }
    const QImage first = test::Grab(labels[0]);
    for (CStaticEx* label : {labels[1], labels[2]}) {
        SCOPED_TRACE(label->text().toStdString());
        EXPECT_EQ(label->x(), labels[0]->x());
        EXPECT_EQ(label->size(), labels[0]->size());
        EXPECT_EQ(label->fontSize, labels[0]->fontSize);
        EXPECT_EQ(label->fontFace, labels[0]->fontFace);
        EXPECT_EQ(label->textColor, labels[0]->textColor);
        EXPECT_EQ(label->textFormat, labels[0]->textFormat);
        // The picture behind the text: its left edge holds no letters.
        const QImage shot = test::Grab(label);
        ASSERT_EQ(shot.size(), first.size());
        for (int y = 0; y < shot.height(); ++y) EXPECT_EQ(shot.pixel(0, y), first.pixel(0, y)) << "row " << y;
    }
}

TEST_P(PasswordDlgTest, BackLeavesChangeModeWithoutStoring) {
    StoreHashOf("letmein");
    const std::optional<std::string> before = Stored();
    Start start(skin, store);
    start.Click(kPasswordChange);
    ASSERT_TRUE(test::PumpUntil([&] { return start.dialog.Mode() == PasswordMode::Change; }));
    // The right current password is typed first, so that Back has something to discard: neither
    // may it be stored nor may it stay in the field for Enter mode.
    start.Type(QStringLiteral("letmein"));
    start.Click(kPasswordCancelOrBack);
    ASSERT_TRUE(test::PumpUntil([&] { return start.dialog.Mode() == PasswordMode::Enter; }));
    EXPECT_FALSE(start.Closed());
    EXPECT_TRUE(start.dialog.Field(0)->text().isEmpty());
    EXPECT_EQ(Stored(), before);
}

TEST_P(PasswordDlgTest, EarlierFormInTheFileIsAcceptedOnceAndReplacedByTheHash) {
    // As an older program left it: inverted bytes and their count, in the file.
    ASSERT_TRUE(store
                    .WriteString(settings::kPasswordKey, settings::kPasswordValue,
                                 BytesToStoredText(test::EarlierForm("old-pw")))
                    .ok());
    // Six characters of old-pw and the terminating zero make 7, the same number of bytes as
    // EarlierForm gives.
    ASSERT_TRUE(store.WriteString(settings::kPasswordKey, settings::kPasswordLengthValue, QStringLiteral("7")).ok());
    {
        // The scope ends this dialog before the next Start below, as a program exit would.
        Start start(skin, store);
        EXPECT_EQ(start.dialog.Mode(), PasswordMode::Enter);
        start.Fill({QStringLiteral("old-PW")});
        EXPECT_EQ(start.errors.size(), 1u);
        // A rejected password leaves the record in its earlier form; the replacement comes with
        // the accepted one.
        EXPECT_EQ(Stored(), test::EarlierForm("old-pw"));
        start.Fill({QStringLiteral("old-pw")});
        EXPECT_TRUE(start.Closed());
        EXPECT_EQ(start.dialog.result(), QDialog::Accepted);
    }
    // Stops the test when there is no record, because the next line dereferences the optional.
    ASSERT_TRUE(Stored());
    EXPECT_TRUE(Stored()->starts_with("$y$"));
    EXPECT_EQ(store.ReadString(settings::kPasswordKey, settings::kPasswordLengthValue), std::nullopt);
    // Searches the file's text as well, since a value left there in a form the store does not read
    // would also give nullopt above.
    EXPECT_EQ(FileText(store.file()).find("USER_PASSWORD_LENGTH"), std::string::npos);
    EXPECT_EQ(ModeOf(store.file()), 0600u);

    Start next(skin, store);
    next.Fill({QStringLiteral("old-pw")});
    EXPECT_TRUE(next.errors.empty());
    EXPECT_TRUE(next.Closed());
}

// The dialog is centred anew when its height changes. On an area of 1920 by 1080 the top goes from
// (1080 - 210) / 2 = 435 to (1080 - 260) / 2 = 410. The screen the test runs on needs a work area
// of at least 400 by 260.
TEST_P(PasswordDlgTest, StandsAloneCentredOnTheWorkAreaInEveryMode) {
    StoreHashOf("letmein");
    Start start(skin, store);
    EXPECT_EQ(start.dialog.parentWidget(), nullptr);
    EXPECT_TRUE(start.dialog.windowFlags() & Qt::FramelessWindowHint);
    const QRect area = PrimaryWorkArea();
    ASSERT_FALSE(area.isEmpty());
    for (const bool change : {false, true}) {
        if (change) {
            start.Click(kPasswordChange);
            ASSERT_TRUE(test::PumpUntil([&] { return start.dialog.Mode() == PasswordMode::Change; }));
        }
        const QRect frame = start.dialog.geometry();
        EXPECT_EQ(frame.size(), QSize(kWidth, change ? kFullHeight : kFullHeight - 50));
        EXPECT_EQ(frame.topLeft(), OriginOnWorkArea(area, frame.size()));
        EXPECT_TRUE(area.contains(frame));
    }
}

// Each mode as it looks, saved beside the build for a person to look at; the
// title row must be the mode's own picture.
TEST_P(PasswordDlgTest, ScreenshotsOfEveryMode) {
    const std::filesystem::path folder = LKV_TEST_ARTEFACTS;
    std::filesystem::create_directories(folder);
    const auto titleOf = [&](SkinId id) { return skin.source().GetImages(id).at(0).opaque(); };
    const auto check = [&](Start& start, const char* name, SkinId title) {
        QCoreApplication::processEvents();
        const QImage shot = test::Grab(&start.dialog);
        // Mode and language are both in the name, so the two instances of this test do not
        // overwrite each other's pictures.
        const std::string file =
            (folder / (std::string("password-") + name + "-" + LanguageName({GetParam(), 0}) + ".png")).string();
        EXPECT_TRUE(shot.save(QString::fromStdString(file))) << file;
        const QImage expected = titleOf(title);
        // Images of different formats do not compare equal even with the same colours, so the
        // expected picture is converted to the format of the shot.
        EXPECT_EQ(shot.copy(0, 0, expected.width(), expected.height()), expected.convertToFormat(shot.format()))
            << name;
    };
    {
        const SettingsStore empty(temp / "first");
        Start first(skin, empty);
        first.Type(QStringLiteral("abc"));
        check(first, "mode0", 0x10000302);
    }
    StoreHashOf("letmein");
    Start start(skin, store);
    start.Type(QStringLiteral("abcd"));
    check(start, "mode1", 0x10000303);
    start.Click(kPasswordChange);
    ASSERT_TRUE(test::PumpUntil([&] { return start.dialog.Mode() == PasswordMode::Change; }));
    check(start, "mode2", 0x10000304);
}

// Pixels of red text on the dialog's dark face.
int RedInk(const QImage& image) {
    int ink = 0;
    for (int y = 0; y < image.height(); ++y)
        for (int x = 0; x < image.width(); ++x) {
            const QColor c = image.pixelColor(x, y);
            // Counts a pixel whose red is more than 60 above the larger of green and blue. (131,
            // 70, 60) gives 61 and counts, (130, 70, 60) gives 60 and does not; white and grey
            // give 0.
            ink += c.red() - std::max(c.green(), c.blue()) > 60 ? 1 : 0;
        }
    return ink;
}

// Goes into the screenshot's file name. A language without a case here falls to en and would
// overwrite the English picture.
std::string Tag(LanguageId language) {
    switch (language) {
        case kLangJapanese: return "ja";
        case kLangKorean: return "ko";
        case kLangRussian: return "ru";
        default: return "en";
    }
}

// The most frequent colour of the image, taken as its background. On a tie the lowest value wins,
// as the map is ordered and max_element keeps the first. The image must have at least one pixel.
QRgb Dominant(const QImage& image) {
    std::map<QRgb, int> counts;
    for (int y = 0; y < image.height(); ++y)
        for (int x = 0; x < image.width(); ++x) ++counts[image.pixel(x, y)];
    return std::max_element(counts.begin(), counts.end(), [](auto& a, auto& b) { return a.second < b.second; })->first;
}

// The first start's welcome, in every language: the heading static shows all
// of it (as much ink as the text drawn line by line without a limit), and no
// glyph touches the static's edges. Each render is kept for a person.
TEST(PasswordWelcome, FitsItsHeadingInEveryLanguage) {
    // Called before any widget is made, since this test does not have the WithApp base that the
    // parameterised fixture has.
    test::App();
    for (LanguageId language : test::kAllLanguages) {
        Skin skin(language);
        SCOPED_TRACE(skin.language());
        test::TempDir temp;
        const SettingsStore empty(temp.path());
        Start first(skin, empty);
        ASSERT_EQ(first.dialog.Mode(), PasswordMode::SetFirst);
        CStaticEx* heading = nullptr;
        for (CStaticEx* s : first.dialog.findChildren<CStaticEx*>())
            if (s->controlId() == 20076) heading = s;
        ASSERT_TRUE(heading && heading->isVisible());
        const QString text = LoadUiText(ids::kStrPasswordWelcome, skin.language());
        ASSERT_EQ(heading->text(), text);
        QCoreApplication::processEvents();
        test::KeepScreenshot(&first.dialog, "password-welcome-" + Tag(language));

        const QImage shown = test::Grab(heading);
        QFont font(heading->fontFace);
        // fontSize is in tenths of a point: 105 gives 10.5 points. Painting the reference in
        // another size would change the amount of ink.
        font.setPointSizeF(heading->fontSize / 10.0);
        const QStringList lines = text.split(QLatin1Char('\n'));
        const int lineHeight = QFontMetrics(font).height();
        // Four times the heading's width and one full line height for each line, so that the
        // reference has far more room for the text than the heading.
        QImage whole(4 * shown.width(), lineHeight * int(lines.size()), QImage::Format_RGB32);
        whole.fill(Dominant(shown));  // the same edge blending as on the face
        {
            // The inner scope ends the painter before the pixels of the image are read.
            QPainter p(&whole);
            p.setFont(font);
            p.setPen(heading->textColor);
            for (int i = 0; i < lines.size(); ++i)
                p.drawText(QRect(0, i * lineHeight, whole.width(), lineHeight), Qt::AlignCenter | Qt::TextSingleLine,
                           lines[i]);
        }
        const int expected = RedInk(whole);
        // Guards the comparison below: with no red found in either picture, 0 against 0 would
        // pass.
        ASSERT_GT(expected, 200);
        // The tolerance is 6 percent in whole numbers: 1050 expected pixels allow a difference of
        // 63 either way.
        EXPECT_NEAR(RedInk(shown), expected, expected * 6 / 100) << "the welcome is cut";
        const int w = shown.width(), h = shown.height();
        // Counts cannot be negative, so a sum of 0 means that both the top and the bottom row are
        // free of ink. The next line does the same for the left and right columns.
        EXPECT_EQ(RedInk(shown.copy(0, 0, w, 1)) + RedInk(shown.copy(0, h - 1, w, 1)), 0);
        EXPECT_EQ(RedInk(shown.copy(0, 0, 1, h)) + RedInk(shown.copy(w - 1, 0, 1, h)), 0);
    }
}

// Builds the dialog without Start, because Start would replace the error box that is tested here.
TEST_P(PasswordDlgTest, DefaultErrorBoxShowsTheTextOverTheDialog) {
    StoreHashOf("letmein");
    StoreSettingsValues values(store);
    PasswordVault vault(values);
    PasswordDlg dialog(skin.source(), skin.language(), vault);
    dialog.show();
    ASSERT_TRUE(QTest::qWaitForWindowActive(&dialog));
    QString shown;
    QWidget* boxParent = nullptr;
    QTimer closer;
    closer.setInterval(10);
    // The key click that opens the box does not return until the box is closed, so the box must be
    // answered from within its own event loop. The timer is therefore started first and looks
    // every 10 ms. Should no box appear, shown stays empty and the comparison fails.
    QObject::connect(&closer, &QTimer::timeout, [&] {
        auto* box = qobject_cast<QMessageBox*>(QApplication::activeModalWidget());
        if (!box) return;
        // Stopped before the key is sent, so that no later tick acts again while the box closes.
        closer.stop();
        shown = box->text();
        boxParent = box->parentWidget();
        QTest::keyClick(box, Qt::Key_Return);
    });
    closer.start();
    QTest::keyClicks(dialog.Field(0), QStringLiteral("wrong"));
    QTest::keyClick(dialog.Field(0), Qt::Key_Return);  // returns once the box is closed
    EXPECT_EQ(shown, Text(ids::kStrPasswordMismatch));
    EXPECT_EQ(boxParent, &dialog);
    EXPECT_TRUE(dialog.isVisible());
}

// The start-up's call: modal, true only when confirmed.
TEST_P(PasswordDlgTest, AskViewingPasswordReportsTheOutcome) {
    StoreHashOf("letmein");
    // AskViewingPassword returns when its dialog has ended, so the action is handed to a timer
    // that runs inside that call. It waits for a PasswordDlg to be the active modal widget, acts
    // on it once, and the result comes back through the call.
    const auto drive = [&](const std::function<void(PasswordDlg&)>& act) {
        QTimer driver;
        driver.setInterval(10);
        QObject::connect(&driver, &QTimer::timeout, [&] {
            auto* dialog = qobject_cast<PasswordDlg*>(QApplication::activeModalWidget());
            if (!dialog) return;
            driver.stop();
            act(*dialog);
        });
        driver.start();
        return AskViewingPassword(skin.store(), store);
    };
    EXPECT_TRUE(drive([](PasswordDlg& dialog) {
        QTest::keyClicks(dialog.Field(0), QStringLiteral("letmein"));
        QTest::keyClick(dialog.Field(0), Qt::Key_Return);
    }));
    // The record from above is still stored, so the false comes from the cancel and not from a
    // missing password.
    EXPECT_FALSE(drive([](PasswordDlg& dialog) { dialog.Command(kPasswordCancelOrBack); }));
}

// One row: a window of this size on this work area must get its top left corner at expected, in
// the same coordinates as area.
struct PlacementCase {
    const char* name;
    QSize size;
    QRect area;
    QPoint expected;
};

// googletest finds this by argument-dependent lookup and prints the name in messages, where it
// would otherwise dump the bytes of the struct.
void PrintTo(const PlacementCase& c, std::ostream* os) { *os << c.name; }

class Placement : public ::testing::TestWithParam<PlacementCase> {};

TEST_P(Placement, CentresAndStaysOnTheWorkArea) {
    const PlacementCase& c = GetParam();
    EXPECT_EQ(OriginOnWorkArea(c.area, c.size), c.expected);
}

// The origin is the area's corner plus half the free room. For odd_room_rounds_down (1365 - 400) /
// 2 = 482.5 becomes 482; for second_monitor 1920 + (1280 - 400) / 2 = 2360. In larger_than_area
// the half would be -50 and -30, so the area's own corner (10, 20) is used and the window's top
// left stays in view.
INSTANTIATE_TEST_SUITE_P(
    Cases, Placement,
    ::testing::Values(PlacementCase{"full_hd", {400, 260}, {0, 0, 1920, 1080}, {760, 410}},
                      PlacementCase{"odd_room_rounds_down", {400, 210}, {0, 0, 1365, 767}, {482, 278}},
                      PlacementCase{"strut_on_top", {400, 260}, {0, 40, 1920, 1040}, {760, 430}},
                      PlacementCase{"second_monitor", {400, 260}, {1920, 0, 1280, 1024}, {2360, 382}},
                      PlacementCase{"larger_than_area", {400, 260}, {10, 20, 300, 200}, {10, 20}},
                      PlacementCase{"negative_origin", {400, 260}, {-1280, -100, 1280, 1024}, {-840, 282}}),
    [](const ::testing::TestParamInfo<PlacementCase>& info) { return std::string(info.param.name); });

}  // namespace
}  // namespace lkv
