// SPDX-License-Identifier: GPL-3.0-or-later
// Saving the shown picture: a headless renderer shows a 640 x 480 picture,
// the capture writes what it shows, and an existing name is refused with
// box 205 and the path, the file left as it was.

#include "tools/capture/FrameCapture.h"

#include "render/FrameFile.h"
#include "render/HeadlessRenderer.h"
#include "skin/store/UiText.h"
#include "tests/controls/GuiTestSupport.h"
#include "tests/support/ModuleSkin.h"

#include <QComboBox>
#include <QFileDialog>
#include <QImageReader>
#include <QLineEdit>
#include <QTimer>

#include <gtest/gtest.h>

#include <fstream>

namespace lkv {
namespace {

namespace fs = std::filesystem;

constexpr int kW = 640, kH = 480;

// Reads the bytes as they are, without newline conversion. A file that can't be opened gives an
// empty string.
std::string FileText(const fs::path& path) {
    std::ifstream in(path, std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(in), {});
}

// Holds what a capture needs: a renderer to grab from, a folder for the files, and a record of the
// messages and grabs. Every test gets a fresh fixture, so names and counts don't carry over from
// one to the next.
class FrameCaptureTest : public ::testing::Test, public test::WithApp {
  protected:
    // Creates the surface but uploads nothing, so a test that doesn't call ShowPicture meets a
    // renderer without a picture.
    void SetUp() override {
        skin_ = std::make_unique<test::ModuleSkin>(kLangEnglish);
        ASSERT_EQ(renderer_.Initialize(nullptr, true), kRenderOk);
        ASSERT_EQ(renderer_.CreateVideoSurface(kW, kH, SurfaceFormat::kBgra32), kRenderOk);
    }
    // A picture with a different colour in every place.
    void ShowPicture() {
        std::vector<std::uint8_t> pixels(std::size_t(kW) * kH * 4);
        for (int y = 0; y < kH; ++y)
            for (int x = 0; x < kW; ++x) {
                std::uint8_t* p = &pixels[(std::size_t(y) * kW + std::size_t(x)) * 4];
                // The bytes run blue, green, red, alpha. Blue grows with x and green with y, each
                // reaching 255 at the far edge, while red grows along the diagonal. A swapped
                // channel or a flipped axis would therefore show in the comparison.
                p[0] = std::uint8_t(x * 255 / (kW - 1)), p[1] = std::uint8_t(y * 255 / (kH - 1));
                p[2] = std::uint8_t((x + y) * 255 / (kW + kH)), p[3] = 255;
            }
        ASSERT_EQ(renderer_.UploadPicture(0, pixels.data(), nullptr, nullptr, 0), kRenderOk);
        // Uploading fills slot 0; displaying that slot is what makes it the picture to be grabbed.
        ASSERT_EQ(renderer_.DisplayPicture(0), kRenderOk);
    }
    // The functions in the context keep a pointer to the fixture, so the context must not outlive
    // the test.
    FrameToolContext Context() {
        FrameToolContext context;
        context.language = kLangEnglish;
        context.grab = [this]() -> std::optional<GrabbedPicture> {
            // Counted before the attempt, so that a grab that fails is counted too.
            ++grabs_;
            GrabbedPicture picture;
            if (renderer_.GrabPicture(picture) != kRenderOk) return std::nullopt;
            return picture;
        };
        context.showMessage = [this](QWidget*, const QString& text) { messages_.push_back(text); };
        return context;
    }
    // Plays the file dialog and ignores the suggested name. The path is captured by value because
    // the function runs after Answer has returned; no path stands for Cancel.
    static ChooseImagePath Answer(std::optional<fs::path> path) {
        return [path](QWidget*, const QString&) { return path; };
    }
    QImage Shown() {
        GrabbedPicture picture;
        EXPECT_EQ(renderer_.GrabPicture(picture), kRenderOk);
        // The QImage only wraps the picture's buffer, which goes away when this function returns.
        // copy() gives the result pixels of its own.
        return QImage(picture.pixels.data(), picture.width, picture.height, picture.pitch, QImage::Format_RGB32).copy();
    }

    std::unique_ptr<test::ModuleSkin> skin_;
    HeadlessRenderer renderer_;
    test::TempDir folder_;
    std::vector<QString> messages_;
    int grabs_ = 0;
};

TEST_F(FrameCaptureTest, EachFormatHoldsTheShownPicture) {
    ShowPicture();
    const QImage shown = Shown();
    struct Case {
        const char* name;
        const char* format;
        int tolerance;  // JPEG is lossy
    };
    // PNG and BMP must return the exact colours; JPEG may be off by up to 16 in a channel.
    const Case cases[] = {{"shot.png", "png", 0}, {"shot.bmp", "bmp", 0}, {"shot.jpg", "jpeg", 16}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const fs::path path = folder_ / c.name;
        EXPECT_EQ(CaptureFrame(Context(), Answer(path)), CaptureOutcome::kSaved);
        QImageReader reader(QString::fromStdString(path.string()));
        // Makes the reader judge by the file's bytes. Otherwise the suffix could settle the
        // answer, and a PNG saved under a .jpg name might go unnoticed.
        reader.setDecideFormatFromContent(true);
        EXPECT_EQ(reader.format().toStdString(), c.format);
        const QImage saved = reader.read().convertToFormat(QImage::Format_RGB32);
        // Has to stop the test on a mismatch, because the loops below read every pixel up to kW
        // and kH in both images.
        ASSERT_EQ(saved.size(), QSize(kW, kH));
        int worst = 0;
        double total = 0;
        for (int y = 0; y < kH; ++y)
            for (int x = 0; x < kW; ++x) {
                const QRgb a = saved.pixel(x, y), b = shown.pixel(x, y);
                // The difference of two pixels is that of their worst channel, so an error in one
                // colour isn't averaged away by the other two.
                const int d = std::max(
                    {std::abs(qRed(a) - qRed(b)), std::abs(qGreen(a) - qGreen(b)), std::abs(qBlue(a) - qBlue(b))});
                worst = std::max(worst, d);
                total += d;
            }
        EXPECT_LE(worst, c.tolerance);
        // The mean must stay below 3 for JPEG. For the exact formats the tiny 1e-9 lets a strict
        // "less than" accept a mean of 0 and nothing a real difference could give.
        EXPECT_LT(total / (kW * kH), c.tolerance ? 3.0 : 0.0 + 1e-9);
    }
    EXPECT_TRUE(messages_.empty());
}

TEST_F(FrameCaptureTest, AnExistingNameIsRefusedAndLeftAlone) {
    ShowPicture();
    const fs::path path = folder_ / "kept.png";
    // The temporary stream closes at the end of this statement, so the text is in the file before
    // the capture starts.
    std::ofstream(path) << "precious";
    EXPECT_EQ(CaptureFrame(Context(), Answer(path)), CaptureOutcome::kExists);
    ASSERT_EQ(messages_.size(), 1u);
    EXPECT_EQ(messages_[0], LoadUiText(ids::kStrCaptureExists, kLangEnglish) +
                                QStringLiteral(" (%1)").arg(QString::fromStdString(path.string())));
    EXPECT_EQ(FileText(path), "precious");
    EXPECT_EQ(grabs_, 0) << "refused before the picture is taken";
}

TEST_F(FrameCaptureTest, AFileMadeWhileSavingIsNeverOverwritten) {
    ShowPicture();
    const fs::path path = folder_ / "race.png";
    FrameToolContext context = Context();
    // The fixture's own grab is kept aside, since the replacement below still has to return the
    // real picture.
    const auto grab = context.grab;
    // Another program takes the name after the existence check.
    context.grab = [&]() {
        std::ofstream(path) << "theirs";
        return grab();
    };
    // The name was free when it was checked, so this refusal has to come from the saving itself.
    EXPECT_EQ(CaptureFrame(context, Answer(path)), CaptureOutcome::kExists);
    EXPECT_EQ(FileText(path), "theirs");
    ASSERT_EQ(messages_.size(), 1u);
    EXPECT_TRUE(messages_[0].startsWith(LoadUiText(ids::kStrCaptureExists, kLangEnglish)));

    // The name is taken by the open itself: a check that looks through a
    // link to nowhere says "free", the exclusive open does not.
    GrabbedPicture picture;
    ASSERT_EQ(renderer_.GrabPicture(picture), kRenderOk);
    const fs::path link = folder_ / "link.png";
    fs::create_symlink(folder_ / "elsewhere.png", link);
    // Calls the writer directly, without the check CaptureFrame makes first. The link exists while
    // its target doesn't, so the writer must refuse the link's name and create nothing at the
    // target.
    EXPECT_EQ(SaveFrameFile(link, picture), FrameFileResult::kExists);
    EXPECT_FALSE(fs::exists(folder_ / "elsewhere.png"));
    EXPECT_TRUE(fs::is_symlink(link));
}

TEST_F(FrameCaptureTest, FailuresThatUsedToShowNothingSaySo) {
    ShowPicture();
    struct Case {
        const char* name;
        fs::path path;
    };
    // Three ways to fail: no format for the suffix, no folder to create the file in, and a parent
    // that is a device and so can't hold a file.
    const Case cases[] = {
        {"a format no writer knows", folder_ / "shot.xyz"},
        {"a folder that is not there", folder_ / "missing" / "shot.png"},
        {"a path through a device", "/dev/full/shot.png"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // The cases share one fixture; without this the second case would find two messages.
        messages_.clear();
        EXPECT_EQ(CaptureFrame(Context(), Answer(c.path)), CaptureOutcome::kFailed);
        ASSERT_EQ(messages_.size(), 1u);
        EXPECT_EQ(messages_[0], LoadUiText(ids::kStrCaptureFailed, kLangEnglish) +
                                    QStringLiteral(" (%1)").arg(QString::fromStdString(c.path.string())));
        // A failed capture must not leave an empty or half-written file under the chosen name.
        EXPECT_FALSE(fs::exists(c.path));
    }
    // The text is loaded for every language with that language's skin in place, as a missing one
    // would leave the user with a bare path.
    for (LanguageId language : test::kAllLanguages) {
        test::ModuleSkin skin(language);
        EXPECT_FALSE(LoadUiText(ids::kStrCaptureFailed, language).isEmpty()) << language;
    }
}

// ShowPicture isn't called, so choosing a name ends in kNoPicture. Neither this nor a cancel shows
// a message or leaves anything in the folder.
TEST_F(FrameCaptureTest, NothingIsWrittenBeforeThePictureOrOnCancel) {
    const fs::path path = folder_ / "early.png";
    EXPECT_EQ(CaptureFrame(Context(), Answer(path)), CaptureOutcome::kNoPicture);
    EXPECT_FALSE(fs::exists(path));
    EXPECT_EQ(CaptureFrame(Context(), Answer(std::nullopt)), CaptureOutcome::kCancelled);
    EXPECT_TRUE(messages_.empty());
    EXPECT_EQ(std::distance(fs::directory_iterator(folder_.path()), {}), 0);
}

// A zoomed capture holds only the part shown: the name offered says so; the
// whole picture gets an empty name field.
TEST_F(FrameCaptureTest, AZoomedCaptureIsOfferedANameThatSaysSo) {
    ShowPicture();
    struct Case {
        double zoom;
        const char* suggested;
    };
    // The zoom is written with one decimal, so 1.5625 becomes 1.6, and 2 keeps its zero as 2.0.
    const Case cases[] = {{1.0, ""}, {2.0, "zoom-2.0x"}, {1.5625, "zoom-1.6x"}, {8.0, "zoom-8.0x"}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.zoom);
        FrameToolContext context = Context();
        context.zoomFactor = c.zoom;
        // A starting value that no case expects, so a chooser that is never called can't pass for
        // one that was offered a name.
        QString offered = QStringLiteral("unset");
        // Each zoom gets its own file, 156 for 1.5625, because a second capture under the same
        // name would be refused as existing.
        const fs::path path = folder_ / ("zoomed-" + std::to_string(int(c.zoom * 100)) + ".png");
        EXPECT_EQ(CaptureFrame(context,
                               [&](QWidget*, const QString& suggested) -> std::optional<fs::path> {
                                   offered = suggested;
                                   return path;
                               }),
                  CaptureOutcome::kSaved);
        EXPECT_EQ(offered.toStdString(), c.suggested);
    }
}

TEST_F(FrameCaptureTest, TheChosenFileTypeGivesTheSuffix) {
    struct Case {
        int filter;
        const char* typed;
        const char* expected;
    };
    // The filter is an index into the dialog's list of types: 0 adds .jpg, 1 adds .bmp and 2 adds
    // .png.
    const Case cases[] = {
        {0, "shot", "shot.jpg"},
        {1, "shot", "shot.bmp"},
        {2, "shot", "shot.png"},
        {1, "shot.png", "shot.png"},  // a typed extension wins
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.typed);
        auto dialog = MakeCaptureDialog(nullptr);
        EXPECT_TRUE(dialog->testOption(QFileDialog::DontConfirmOverwrite));
        EXPECT_EQ(dialog->nameFilters().join(QStringLiteral(";;")), QString::fromLatin1(kCaptureFilters));
        dialog->setDirectory(QString::fromStdString(folder_.path().string()));
        dialog->show();
        auto* types = dialog->findChild<QComboBox*>(QStringLiteral("fileTypeCombo"));
        auto* name = dialog->findChild<QLineEdit*>(QStringLiteral("fileNameEdit"));
        // These are the object names inside Qt's own file dialog; a native dialog would not have
        // these widgets.
        ASSERT_TRUE(types && name);
        // As the user picks it.
        types->setCurrentIndex(c.filter);
        // Setting the index from code doesn't send the signals a user's choice does, and the
        // dialog listens for those, so they are sent by hand.
        emit types->activated(c.filter);
        emit types->textActivated(types->itemText(c.filter));
        name->setText(QString::fromLatin1(c.typed));
        // accept is protected in QFileDialog, so it is called by name. The direct connection runs
        // it at once, before the chosen files are read below.
        QMetaObject::invokeMethod(dialog.get(), "accept", Qt::DirectConnection);
        ASSERT_EQ(dialog->selectedFiles().size(), 1);
        EXPECT_EQ(fs::path(dialog->selectedFiles()[0].toStdString()).filename(), c.expected);
    }
}

}  // namespace
}  // namespace lkv
