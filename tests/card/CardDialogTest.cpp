// SPDX-License-Identifier: GPL-3.0-or-later
// The card dialog over the resource module's skin in every language, with a
// fake block device tree and a fake backend behind the real format state:
// the list, the confirmation, the progress, the result timers and boxes,
// closing while the formatter runs, and one format at a time. Screenshots
// land beside the build.

#include "tests/support/ModuleSkin.h"
#include "tools/card/CUSBListDlg.h"
#include "tools/card/CardVolumeText.h"

#include "platform/resmodule/ModuleHandle.h"
#include "platform/resmodule/ResourceModule.h"
#include "skin/adapter/StoreSkinSource.h"
#include "skin/controls/CButtonEx.h"
#include "skin/controls/CSkinComboBox.h"
#include "skin/store/ResStorage.h"
#include "skin/store/UiText.h"
#include "tests/card/FakeFormatBackend.h"
#include "tests/card/FakeSystem.h"
#include "tests/controls/GuiTestSupport.h"
#include "tests/support/TempDir.h"

#include <QProgressBar>
#include <QTest>
#include <QTimer>

#include <gtest/gtest.h>

#include <fstream>
#include <memory>
#include <optional>

namespace lkv {
namespace {

using test::FakeFormatBackend;
using Calls = std::vector<std::string>;

using Skin = test::ModuleSkin;

// The braced list fills ComboColours by position, so its order matters: the highlight pair comes
// before the normal pair, and within each pair index 1 is looked up before index 0. Swapping two
// entries would still compile and would only show as wrong colours in the screenshots.
ComboColours ColoursOf(const Skin& skin) {
    const auto c = [&](int which, ComboPair pair) { return ToQColor(skin.store().GetComboColor(which, pair)); };
    return {c(1, ComboPair::Highlight), c(0, ComboPair::Highlight), c(1, ComboPair::Normal), c(0, ComboPair::Normal)};
}

// Hands the state's worker the test's fake, which outlives every run.
class BorrowedBackend final : public FormatBackend {
  public:
    // The wrapper keeps a reference, so the backend passed in must live longer than the wrapper
    // does.
    explicit BorrowedBackend(FormatBackend& inner) : inner_(inner) {}
    std::string Name() const override { return inner_.Name(); }
    bool Unmount(const CardVolume& v) override { return inner_.Unmount(v); }
    bool Format(const CardVolume& v, CardFileSystem k) override { return inner_.Format(v, k); }
    bool Verify(const CardVolume& v, CardFileSystem k) override { return inner_.Verify(v, k); }
    bool Mount(const CardVolume& v) override { return inner_.Mount(v); }

  private:
    // Not owned. The state destroys its wrapper as it likes, while the fake and its record of
    // calls stay readable for the checks after a run.
    FormatBackend& inner_;
};

// One message box the dialog wanted to show, as noted by the recorder that Open installs: the
// string's id, whether it was a question, and the text put in front of the string.
struct Box {
    ids::StringId text;
    bool asked;
    QString before;
};

// What the list and the warning say of the test's cards in one language.
struct CardWords {
    LanguageId language;
    const char* sdCardEntry;  // the unlabelled SD card, as the list shows it in full
    const char* usbSize;      // the size of the USB card's first partition
    const char* cardLine;     // the warning's first line for that partition
};
// The sizes follow from the sector counts in SetUp at 512 bytes each: 62'333'952 sectors are
// 31'914'983'424 bytes, shown as 31.9 GB, and 20'000'000 sectors are 10'240'000'000 bytes, shown
// as 10.2 GB. Russian takes a decimal comma and Korean puts no space before the unit.
const CardWords kWords[] = {
    {kLangEnglish, "(no label) · 31.9 GB · SD32G · /dev/mmcblk0", "10.2 GB", "Card: /dev/sdb1"},
    {kLangJapanese, "(ラベルなし) · 31.9 GB · SD32G · /dev/mmcblk0", "10.2 GB", "カード: /dev/sdb1"},
    {kLangKorean, "(레이블 없음) · 31.9GB · SD32G · /dev/mmcblk0", "10.2GB", "카드: /dev/sdb1"},
    {kLangRussian, "(без метки) · 31,9 ГБ · SD32G · /dev/mmcblk0", "10,2 ГБ", "Карта: /dev/sdb1"},
};

// Each test runs once per language. A test first sets up the state, usually through UseBackend,
// then opens a dialog on it, drives the dialog by commands or keys, and reads what was recorded in
// boxes, positions and the fake's calls.
class CardDialogTest : public test::WithApp, public ::testing::TestWithParam<LanguageId> {
  protected:
    void SetUp() override {
        if (!test::FakeSystem::CanMakeNodes()) GTEST_SKIP() << "device nodes need root";
        // This card has no partitions and its removable flag is false, yet the dialog must list
        // it, as the whole disk and in the first row.
        sys.AddDisk({"mmcblk0", 179, 0, 62'333'952, false, 9, {}, "SD"});
        sys.AddDisk({"sdb", 8, 16, 31'116'288, true, 7, {{"sdb1", 17, 20'000'000}, {"sdb2", 18, 11'000'000}}});
        // The mount table writes a space as the octal escape \040, while the label set below
        // writes it as the hex escape \x20. Both must come out as "LKV20 CARD" in the dialog.
        sys.Mount(8, 17, "/media/driver/LKV20\\040CARD");
        sys.SetModel("sdb", "Generic", "STORAGE DEVICE");
        sys.SetCardName("mmcblk0", "SD32G");
        sys.Label("sdb1", "LKV20\\x20CARD");
    }
    // Runs even when SetUp skipped the test, when neither pointer is set, hence the null checks.
    void TearDown() override {
        // Release must come before the join: a test that stopped early may have left the worker
        // held inside the fake, and joining it then would never return.
        if (fake) fake->Release();
        if (state) state->JoinWorker();
    }

    // Must run before Open, which dereferences the state. The factory makes a new wrapper on each
    // call, but each wraps the same fake, so the calls of several runs add up in one record.
    void UseBackend(FakeFormatBackend::Script script) {
        fake = std::make_unique<FakeFormatBackend>(std::move(script));
        state = std::make_unique<FormatState>(
            [this](const SystemRoots&) { return std::make_unique<BorrowedBackend>(*fake); });
    }
    // Needs the state to be set already. The box recorder and the progress listener are attached
    // before the dialog is shown, so nothing it does from then on goes unrecorded. The caller owns
    // the dialog and may destroy it in the middle of a run.
    std::unique_ptr<CUSBListDlg> Open(int confirmAnswer = QMessageBox::Ok) {
        auto dialog =
            std::make_unique<CUSBListDlg>(skin.source(), ColoursOf(skin), skin.language(), *state, sys.roots());
        dialog->SetMessageBox([this, confirmAnswer](QWidget*, ids::StringId text, bool ask, const QString& before) {
            boxes.push_back({text, ask, before});
            // Only a question gets the test's answer; a plain notice is always acknowledged with
            // OK.
            return ask ? confirmAnswer : int(QMessageBox::Ok);
        });
        // QProgressBar emits valueChanged only when the value differs from the last one, so
        // positions holds changes and no immediate repeats.
        QObject::connect(dialog->Progress(), &QProgressBar::valueChanged, [this](int v) { positions.push_back(v); });
        dialog->show();
        EXPECT_TRUE(QTest::qWaitForWindowExposed(dialog.get()));
        return dialog;
    }
    std::vector<ids::StringId> BoxTexts() const {
        std::vector<ids::StringId> texts;
        for (const Box& b : boxes) texts.push_back(b.text);
        return texts;
    }
    // The language tag is part of the file name, as in card-choose-ja.png, so the runs for the
    // four languages don't overwrite each other's pictures.
    void Screenshot(QWidget* w, const std::string& name) {
        const std::filesystem::path folder = LKV_TEST_ARTEFACTS;
        std::filesystem::create_directories(folder);
        // Lets pending layout and paint events run first, so the picture shows the current state.
        QCoreApplication::processEvents();
        const QImage shot = test::Grab(w);
        const std::string file = (folder / ("card-" + name + "-" + LanguageTag() + ".png")).string();
        EXPECT_TRUE(shot.save(QString::fromStdString(file))) << file;
    }
    // Each instantiated language has a row, so the English fallback only gives the function a
    // value to return at its end.
    const CardWords& Words() const {
        for (const CardWords& w : kWords)
            if (w.language == GetParam()) return w;
        return kWords[0];
    }
    std::string LanguageTag() const {
        switch (GetParam()) {
            case kLangJapanese: return "ja";
            case kLangKorean: return "ko";
            case kLangRussian: return "ru";
            default: return "en";
        }
    }

    Skin skin{GetParam()};
    test::FakeSystem sys;
    // Declared before the state because members are destroyed in reverse order: the state, whose
    // wrappers refer to the fake, goes first.
    std::unique_ptr<FakeFormatBackend> fake;
    std::unique_ptr<FormatState> state;
    std::vector<Box> boxes;
    std::vector<int> positions;
};

// The result becomes the suffix of the test's name, so it must be unique and made of letters,
// digits or underscores.
std::string LanguageName(const ::testing::TestParamInfo<LanguageId>& info) {
    switch (info.param) {
        case kLangJapanese: return "Japanese";
        case kLangKorean: return "Korean";
        case kLangRussian: return "Russian";
        default: return "English";
    }
}

INSTANTIATE_TEST_SUITE_P(Languages, CardDialogTest,
                         ::testing::Values(kLangEnglish, kLangJapanese, kLangKorean, kLangRussian), LanguageName);

TEST_P(CardDialogTest, FormatsTheChosenCardWithHonestProgressAndReportsSuccess) {
    // Holding in Format stops the run halfway, so the bar and the layout can be checked at rest
    // instead of racing the worker.
    UseBackend({.holdAt = "Format"});
    std::unique_ptr<CUSBListDlg> dialog = Open();
    CSkinComboBox* list = dialog->DriveList();
    ASSERT_EQ(list->count(), 3);
    // Each entry names the card's label, size, model and device; what does
    // not fit the box is elided, the whole text is its tool tip.
    const CardWords& words = Words();
    const auto entry = [&](int row) { return list->itemData(row, Qt::ToolTipRole).toString(); };
    EXPECT_EQ(entry(0), QString::fromUtf8(words.sdCardEntry));
    EXPECT_EQ(entry(1), QStringLiteral("LKV20 CARD · %1 · Generic STORAGE DEVICE · /dev/sdb1\n/media/driver/LKV20 CARD")
                            .arg(QString::fromUtf8(words.usbSize)));
    // The second USB partition was given no label, so its entry must begin with the translated "no
    // label" text.
    EXPECT_TRUE(entry(2).startsWith(LoadUiText(ids::kStrNoLabel, skin.language()) + QStringLiteral(" · ")));
    EXPECT_TRUE(entry(2).endsWith(QStringLiteral(" · Generic STORAGE DEVICE · /dev/sdb2")));
    const char* devices[] = {"/dev/mmcblk0", "/dev/sdb1", "/dev/sdb2"};
    for (int row = 0; row < list->count(); ++row) {
        const QString shown = list->itemText(row);
        // The device name has to survive the shortening, since it is what tells apart two
        // partitions of the same reader.
        EXPECT_TRUE(shown.endsWith(QLatin1String(devices[row]))) << shown.toStdString();
        // With the box 320 wide, the shown text must be narrower than 292 pixels.
        EXPECT_LT(QFontMetrics(list->font()).horizontalAdvance(shown), list->width() - 28) << shown.toStdString();
    }
    EXPECT_EQ(list->currentIndex(), 0);
    EXPECT_EQ(dialog->size(), QSize(400, 200));
    EXPECT_EQ(list->geometry(), QRect(40, 88, 320, 28));
    EXPECT_FALSE(dialog->Progress()->isVisible());
    Screenshot(dialog.get(), "choose");
    list->showPopup();
    ASSERT_TRUE(test::PumpUntil([&] { return list->view()->isVisible(); }));
    Screenshot(list->view()->window(), "list");
    list->hidePopup();

    // Picks /dev/sdb1 instead of the preselected first row, so the checks on the warning below
    // prove that the choice is used.
    list->setCurrentIndex(1);
    dialog->Command(kCardFormatCommand);
    ASSERT_TRUE(test::PumpUntil([&] { return fake->Holding(); }));
    // Waited for separately, because the fake can reach its hold before the dialog has handled the
    // progress up to that point.
    ASSERT_TRUE(test::PumpUntil([&] { return dialog->Progress()->value() == 4; }));
    EXPECT_TRUE(dialog->Progress()->isVisible());
    EXPECT_FALSE(list->isVisible());
    EXPECT_EQ(dialog->Progress()->geometry(), QRect(40, 93, 320, 18));
    // The range is 200 but the steps before the end reach only 7, so a full bar can't appear until
    // the format has succeeded.
    EXPECT_EQ(dialog->Progress()->maximum(), 200);
    Screenshot(dialog.get(), "formatting");

    fake->Release();
    // The result is announced through a timer, so the timer must be caught while active; the
    // dialog closes itself afterwards.
    ASSERT_TRUE(test::PumpUntil([&] { return dialog->Timers().IsActive(kCardSuccessTimer); }));
    EXPECT_EQ(dialog->Timers().Interval(kCardSuccessTimer), 500);
    ASSERT_TRUE(test::PumpUntil([&] { return !dialog->isVisible(); }));
    EXPECT_EQ(dialog->result(), QDialog::Accepted);
    EXPECT_EQ(BoxTexts(), (std::vector<ids::StringId>{ids::kStrFormatConfirm, ids::kStrFormatDone}));
    EXPECT_TRUE(boxes[0].asked);
    // The warning names the chosen card before anything is erased.
    const QStringList lines = boxes[0].before.split('\n');
    // Four lines: device, label, size and drive. The first is compared whole; the others only by
    // their ends, because the words in front of the values differ by language. The English text is
    // compared in full below.
    ASSERT_EQ(lines.size(), 4) << boxes[0].before.toStdString();
    EXPECT_EQ(lines[0], QString::fromUtf8(words.cardLine));
    EXPECT_TRUE(lines[1].endsWith(QStringLiteral("LKV20 CARD"))) << lines[1].toStdString();
    EXPECT_TRUE(lines[2].endsWith(QString::fromUtf8(words.usbSize))) << lines[2].toStdString();
    EXPECT_TRUE(lines[3].endsWith(QStringLiteral("Generic STORAGE DEVICE"))) << lines[3].toStdString();
    if (skin.language() == kLangEnglish) {
        EXPECT_EQ(boxes[0].before,
                  QStringLiteral("Card: /dev/sdb1\nLabel: LKV20 CARD\nSize: 10.2 GB\nDrive: Generic STORAGE DEVICE"));
    }
    // The card is mounted again as the last step, after the verification.
    EXPECT_EQ(fake->Calls(), (Calls{"Unmount", "Format vfat", "Verify", "Mount"}));
    // Seven small steps, then one jump to the maximum on success. The exact list also proves that
    // the bar never went back or skipped a step.
    EXPECT_EQ(positions, (std::vector<int>{1, 2, 3, 4, 5, 6, 7, 200}));
    EXPECT_FALSE(state->Running());
}

// Sizes as cards are sold: decimal units, one decimal below 100 GB, and
// never "1000 MB" or "100.0 GB" at a limit.
TEST_P(CardDialogTest, SizesReadAsCardsAreSold) {
    struct Size {
        std::uint64_t bytes;
        const char *english, *russian;
    };
    // The pairs sit on both sides of each limit. 999'400'000 bytes round to 999 MB, but
    // 999'600'000 would round to 1000 MB and so move up to 1.0 GB. 99'970'000'000 would read 100.0
    // GB with one decimal, so the decimal is dropped.
    const Size sizes[] = {
        {0, "0 MB", "0 МБ"},
        {512'000'000, "512 MB", "512 МБ"},
        {999'400'000, "999 MB", "999 МБ"},
        {999'600'000, "1.0 GB", "1,0 ГБ"},
        {31'914'983'424, "31.9 GB", "31,9 ГБ"},
        {99'970'000'000, "100 GB", "100 ГБ"},
        {128'000'000'000, "128 GB", "128 ГБ"},
    };
    for (const Size& size : sizes) {
        const QString text = VolumeSizeText(size.bytes, skin.language());
        // Only English and Russian have expected texts, which covers the decimal point and the
        // comma; for Japanese and Korean the text need only be non-empty.
        const char* expected =
            GetParam() == kLangEnglish ? size.english : GetParam() == kLangRussian ? size.russian : nullptr;
        if (expected) {
            EXPECT_EQ(text, QString::fromUtf8(expected)) << size.bytes;
        }
        EXPECT_FALSE(text.isEmpty());
    }
}

TEST_P(CardDialogTest, AFailureShowsBox260ThroughTheFailureTimer) {
    UseBackend({.formatFails = true});
    std::unique_ptr<CUSBListDlg> dialog = Open();
    dialog->Command(kCardFormatCommand);
    ASSERT_TRUE(test::PumpUntil([&] { return dialog->Timers().IsActive(kCardFailureTimer); }));
    EXPECT_EQ(dialog->Timers().Interval(kCardFailureTimer), 100);
    ASSERT_TRUE(test::PumpUntil([&] { return !dialog->isVisible(); }));
    EXPECT_EQ(dialog->result(), QDialog::Rejected);
    EXPECT_EQ(BoxTexts(), (std::vector<ids::StringId>{ids::kStrFormatConfirm, ids::kStrFormatFailed}));
    // The small steps may have been shown before the failure, but the bar must not have jumped
    // towards 200.
    EXPECT_TRUE(std::none_of(positions.begin(), positions.end(), [](int p) { return p > 7; }));
}

TEST_P(CardDialogTest, WithoutAWayToFormatBox260ComesBeforeAnyChange) {
    fake = std::make_unique<FakeFormatBackend>();
    // A factory that returns null means there is no backend to format with. The question is still
    // asked first, and the failure box follows its OK.
    state = std::make_unique<FormatState>([](const SystemRoots&) { return nullptr; });
    std::unique_ptr<CUSBListDlg> dialog = Open();
    dialog->Command(kCardFormatCommand);
    ASSERT_TRUE(test::PumpUntil([&] { return !dialog->isVisible(); }));
    EXPECT_EQ(BoxTexts(), (std::vector<ids::StringId>{ids::kStrFormatConfirm, ids::kStrFormatFailed}));
    // The bar either never changed or was only reset to 0; a value of 1 would mean that a step had
    // begun.
    EXPECT_TRUE(positions.empty() || positions == std::vector<int>{0});
}

TEST_P(CardDialogTest, DecliningTheConfirmationClosesWithoutFormatting) {
    UseBackend({});
    std::unique_ptr<CUSBListDlg> dialog = Open(QMessageBox::Cancel);
    // The refusal is handled inside Command itself, so the checks follow at once without pumping
    // events.
    dialog->Command(kCardFormatCommand);
    EXPECT_FALSE(dialog->isVisible());
    EXPECT_FALSE(state->Running());
    EXPECT_TRUE(fake->Calls().empty());
    EXPECT_EQ(BoxTexts(), (std::vector<ids::StringId>{ids::kStrFormatConfirm}));
}

// The skinned controls swallow both keys; the dialog still takes them.
TEST_P(CardDialogTest, EnterAsksToFormatAndEscapeCloses) {
    UseBackend({});
    // The key goes to the format button, then to the close button, and for 0 to the dialog itself.
    for (const int focus : {kCardFormatCommand, kCardCloseCommand, 0}) {
        SCOPED_TRACE(focus);
        boxes.clear();
        auto dialog = Open(QMessageBox::Cancel);
        // Stays the dialog unless a button with the wanted id is found.
        QWidget* target = dialog.get();
        for (CButtonEx* b : dialog->findChildren<CButtonEx*>())
            if (focus && b->controlId() == focus) target = b;
        QTest::keyClick(target, Qt::Key_Return);
        EXPECT_EQ(BoxTexts(), (std::vector<ids::StringId>{ids::kStrFormatConfirm})) << "Enter asks first";
        EXPECT_FALSE(dialog->isVisible()) << "declined: closed";

        boxes.clear();
        // Opened with OK as the answer, so if Escape wrongly started a format, nothing would stop
        // it and a box would be recorded.
        auto again = Open();
        QWidget* other = again.get();
        for (CButtonEx* b : again->findChildren<CButtonEx*>())
            if (focus && b->controlId() == focus) other = b;
        QTest::keyClick(other, Qt::Key_Escape);
        EXPECT_FALSE(again->isVisible());
        EXPECT_EQ(again->result(), QDialog::Rejected);
        EXPECT_TRUE(boxes.empty());
    }
    // The fake is shared by the three passes, so one check at the end covers every key press.
    EXPECT_TRUE(fake->Calls().empty()) << "no key formats without the warning's OK";
}

TEST_P(CardDialogTest, ClosingWhileTheFormatterRunsLeavesItToFinishAndShowsNothingLate) {
    UseBackend({.holdAt = "Format"});
    auto dialog = Open();
    dialog->Command(kCardFormatCommand);
    ASSERT_TRUE(test::PumpUntil([&] { return fake->Holding(); }));
    QElapsedTimer clock;
    clock.start();
    QTest::keyClick(dialog.get(), Qt::Key_Escape);  // the close button's way
    // The fake is still held here and is released only further down, so a close that waited for
    // the worker would hang. The limit shows that closing doesn't depend on the format's end.
    EXPECT_LT(clock.elapsed(), 1000);
    EXPECT_FALSE(dialog->isVisible());
    // Closing during a run reports failure at once, although the worker is still busy and may yet
    // succeed.
    EXPECT_EQ(BoxTexts(), (std::vector<ids::StringId>{ids::kStrFormatConfirm, ids::kStrFormatFailed}));
    EXPECT_TRUE(state->Running());

    // Meanwhile another dialog may not start a second format.
    std::vector<Box> earlier = boxes;
    boxes.clear();
    auto second = Open();
    second->Command(kCardFormatCommand);
    // The running format is noticed before the question is asked, so the failure box comes alone
    // and the second dialog stays open.
    EXPECT_EQ(BoxTexts(), (std::vector<ids::StringId>{ids::kStrFormatFailed}));
    EXPECT_TRUE(second->isVisible());
    second.reset();

    // The first dialog goes before the worker ends: its result reaches nobody.
    dialog.reset();
    boxes.clear();
    fake->Release();
    ASSERT_TRUE(test::PumpUntil([&] { return !state->Running(); }, 10'000));
    // Lets events posted at the worker's end be delivered, so that a late box would be recorded
    // before the check below.
    QTest::qWait(0);
    EXPECT_TRUE(boxes.empty());
    EXPECT_EQ(fake->Calls(), (Calls{"Unmount", "Format vfat", "Verify", "Mount"}));
}

TEST_P(CardDialogTest, ClosingBeforeTheFormatterStartsMeansItNeverRuns) {
    // Holds one step earlier than the test above, before anything on the card is erased, when the
    // run can still be called off.
    UseBackend({.holdAt = "Unmount"});
    auto dialog = Open();
    dialog->Command(kCardFormatCommand);
    ASSERT_TRUE(test::PumpUntil([&] { return fake->Holding(); }));
    dialog->Command(kCardCloseCommand);
    EXPECT_FALSE(dialog->isVisible());
    fake->Release();
    ASSERT_TRUE(test::PumpUntil([&] { return !state->Running(); }, 10'000));
    // Format and Verify are skipped, but Mount still runs, so the card doesn't stay unmounted
    // after a cancelled run.
    EXPECT_EQ(fake->Calls(), (Calls{"Unmount", "Mount"}));
    EXPECT_FALSE(dialog->Timers().IsActive(kCardSuccessTimer));
    EXPECT_FALSE(dialog->Timers().IsActive(kCardFailureTimer));
    EXPECT_EQ(BoxTexts(), (std::vector<ids::StringId>{ids::kStrFormatConfirm, ids::kStrFormatFailed}));
}

TEST_P(CardDialogTest, TheStandardBoxesCarryTheCaptionAndTheTexts) {
    UseBackend({});
    CUSBListDlg dialog(skin.source(), ColoursOf(skin), skin.language(), *state, sys.roots());
    QString caption, text;
    QMessageBox::StandardButtons buttons;
    // ShowCardMessageBox blocks in its own event loop, so the test can only reach the box from a
    // timer. It ticks every 20 ms and does nothing until a modal box is up.
    QTimer closer;
    QObject::connect(&closer, &QTimer::timeout, [&] {
        auto* box = qobject_cast<QMessageBox*>(QApplication::activeModalWidget());
        if (!box) return;
        caption = box->windowTitle();
        text = box->text();
        buttons = box->standardButtons();
        // Only the second box, which has the card's lines in front, fails this test and is
        // pictured.
        if (!text.startsWith(LoadUiText(ids::kStrFormatConfirm, skin.language()))) Screenshot(box, "warning");
        // The value given to done is what the blocked call returns, hence the Cancel expected
        // below.
        box->done(QMessageBox::Cancel);
    });
    closer.start(20);
    EXPECT_EQ(ShowCardMessageBox(&dialog, ids::kStrFormatConfirm, true, skin.language()), QMessageBox::Cancel);
    EXPECT_EQ(caption, LoadUiText(ids::kStrFormatTitle, skin.language()));
    // Without this, a string missing from the resources could compare equal to a caption that is
    // empty too.
    EXPECT_FALSE(caption.isEmpty());
    EXPECT_EQ(text, LoadUiText(ids::kStrFormatConfirm, skin.language()));
    EXPECT_EQ(buttons, QMessageBox::Ok | QMessageBox::Cancel);

    // What the dialog puts first (the chosen card) comes before the string.
    CardVolume card;
    card.name = "sdb1";
    card.sectors = 20'000'000;
    card.label = "LKV20 CARD";
    card.model = "Generic STORAGE DEVICE";
    const QString lines = FormatWarningLines(card, skin.language());
    EXPECT_EQ(ShowCardMessageBox(&dialog, ids::kStrFormatConfirm, true, skin.language(), lines), QMessageBox::Cancel);
    // A blank line separates the card's lines from the question.
    EXPECT_EQ(text, lines + QStringLiteral("\n\n") + LoadUiText(ids::kStrFormatConfirm, skin.language()));
}

}  // namespace
}  // namespace lkv
