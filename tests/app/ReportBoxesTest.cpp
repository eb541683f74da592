// SPDX-License-Identifier: GPL-3.0-or-later
// The boxes at the report's end, offscreen: where the report went (and that
// nothing opens it), a button that hands its folder to the desktop, and what
// failed when nothing was saved; each in the interface language.

#include <gtest/gtest.h>

#include <QAbstractButton>
#include <QDesktopServices>
#include <QMessageBox>
#include <QTimer>
#include <QUrl>

#include <cerrno>
#include <functional>

#include "app/view/report/ReportWidgets.h"
#include "platform/resmodule/ModuleHandle.h"
#include "platform/resmodule/ResourceModule.h"
#include "skin/store/UiText.h"
#include "tests/controls/GuiTestSupport.h"

namespace lkv {
namespace {

// Stands in for the desktop's handler of file URLs.
class UrlCatcher : public QObject {
    Q_OBJECT
  public:
    // Opens the report's message boxes for real and answers them from a timer, since showing a box
    // blocks until it is closed. The suite loads the resource module once, because the expected
    // words are read from it in the language under test. For each test a catcher is registered for
    // file URLs, so a button that opens a folder leaves a URL in this list instead of starting a
    // file manager. WhileShown ties these together: it starts the box, keeps its text, presses the
    // chosen button and hands the text back for comparison.
    QList<QUrl> urls;
  public slots:
    void open(const QUrl& url) { urls.push_back(url); }
};

class ReportBoxes : public ::testing::Test, public test::WithApp {
  protected:
    static void SetUpTestSuite() {
        module_ = ResourceModule::Open(LKV_RESOURCE_MODULE);
        // The process keeps a plain pointer into module_, so the module has to stay loaded for the
        // whole suite. A failed load registers null, and SetUp then fails each test with the
        // module's name.
        SetProcessResourceModule(module_ ? &*module_ : nullptr);
    }
    static void TearDownTestSuite() {
        // The pointer is withdrawn before the module is released, so it never refers to a
        // destroyed one.
        SetProcessResourceModule(nullptr);
        module_.reset();
    }
    void SetUp() override {
        ASSERT_TRUE(module_) << "cannot load " LKV_RESOURCE_MODULE;
        // Qt calls the slot by its name, so "open" must match the slot in UrlCatcher.
        QDesktopServices::setUrlHandler("file", &catcher_, "open");
    }
    void TearDown() override { QDesktopServices::unsetUrlHandler("file"); }

    // Runs show while a box is open: its text is kept, then the button named
    // by pick ("ok" for OK) is clicked; "" closes the box as Escape does.
    QString WhileShown(const std::function<void()>& show, const char* pick) {
        QString text;
        bool seen = false;
        std::function<void()> look;
        // The function is named before it is assigned so that it can schedule itself: until a
        // message box is the active modal widget, it looks again every 10 ms.
        look = [&] {
            auto* box = qobject_cast<QMessageBox*>(QApplication::activeModalWidget());
            if (!box) return QTimer::singleShot(10, look);
            seen = true;
            // The text is read before any click, because a click ends the box.
            text = box->text();
            if (QLatin1String(pick) == QLatin1String("ok")) return box->button(QMessageBox::Ok)->click();
            for (QAbstractButton* button : box->buttons())
                if (*pick && button->objectName() == QLatin1String(pick)) return button->click();
            // Reached when pick is empty, and also when no button has that object name, so a wrong
            // name still closes the box and does not leave the test hanging.
            box->reject();
        };
        // Queued before show, which does not return while the box is open; the timer fires inside
        // the box's own event loop.
        QTimer::singleShot(0, look);
        show();
        EXPECT_TRUE(seen) << "no box appeared";
        return text;
    }

    static std::optional<ResourceModule> module_;
    UrlCatcher catcher_;
};
std::optional<ResourceModule> ReportBoxes::module_;

TEST_F(ReportBoxes, SavedSaysWhereAndOpensItsFolder) {
    // The folder's name is not ASCII, so both the text and the URL show whether the path survives
    // conversion.
    const std::filesystem::path saved = "/tmp/事故/Accidents_report.xls";
    const QString text =
        WhileShown([&] { ShowReportSaved(nullptr, saved, false, kLangEnglish); }, "OpenFolder");
    EXPECT_EQ(text, LoadUiText(ids::kStrReportSaved, kLangEnglish).arg(QString::fromStdString(saved.string())) +
                        "\n\n" + LoadUiText(ids::kStrReportNoOpener, kLangEnglish));
    EXPECT_TRUE(text.contains(QString::fromUtf8("/tmp/事故/Accidents_report.xls")));
    ASSERT_EQ(catcher_.urls.size(), 1);
    EXPECT_EQ(catcher_.urls[0].toLocalFile(), QString::fromUtf8("/tmp/事故"));

    // Opened by an application: the box only says where; OK opens nothing.
    const QString opened = WhileShown([&] { ShowReportSaved(nullptr, saved, true, kLangJapanese); }, "ok");
    EXPECT_EQ(opened, LoadUiText(ids::kStrReportSaved, kLangJapanese).arg(QString::fromStdString(saved.string())));
    EXPECT_FALSE(opened.contains(LoadUiText(ids::kStrReportNoOpener, kLangJapanese)));
    // Still the one URL from the first box, as the catcher keeps its list for the whole test.
    EXPECT_EQ(catcher_.urls.size(), 1);
}

TEST_F(ReportBoxes, ProblemSaysWhatFailedInEachLanguage) {
    const std::filesystem::path target = "/media/ro/Accidents_report.xls";
    for (LanguageId language : {kLangEnglish, kLangJapanese, kLangKorean, kLangRussian}) {
        SCOPED_TRACE(language);
        const QString notSaved = LoadUiText(ids::kStrReportNotSaved, language);
        // An empty text would let the startsWith check below pass for any message.
        ASSERT_FALSE(notSaved.isEmpty());
        // A problem carries either an error number with text 0, whose cause is looked up, or a
        // string id with error 0, whose words are used as they are.
        const struct {
            ReportProblem problem;
            ids::StringId words;
        } cases[] = {
            {{0, EROFS}, ids::kStrCauseReadOnly},
            {{0, ENOSPC}, ids::kStrCauseNoSpace},
            {{0, ENOENT}, ids::kStrCauseGone},
            {{ids::kStrReportFormMissing, 0}, ids::kStrReportFormMissing},
            {{ids::kStrReportStoreFailed, 0}, ids::kStrReportStoreFailed},
        };
        for (const auto& c : cases) {
            const QString text = ReportProblemText(c.problem, target, language);
            EXPECT_TRUE(text.startsWith(notSaved)) << text.toStdString();
            EXPECT_TRUE(text.contains(LoadUiText(c.words, language))) << text.toStdString();
            EXPECT_TRUE(text.endsWith(QStringLiteral("(/media/ro/Accidents_report.xls)"))) << text.toStdString();
        }
    }
}

TEST_F(ReportBoxes, ReplacingANameTheDialogDidNotAskAboutIsAsked) {
    // Starts as true, so the false expected below can only come from the call.
    bool answer = true;
    const QString text = WhileShown([&] { answer = AskReplaceReport(nullptr, "/r/a.ods.xls", kLangEnglish); }, "");
    EXPECT_TRUE(text.contains(QStringLiteral("/r/a.ods.xls")));
    EXPECT_FALSE(answer) << "closing the box keeps the file";
}

}  // namespace
}  // namespace lkv

#include "ReportBoxesTest.moc"
