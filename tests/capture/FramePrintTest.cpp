// SPDX-License-Identifier: GPL-3.0-or-later
// Printing the shown picture to a PDF printer: one landscape page in a
// document named "DRS", the picture stretched over the printable area. The
// page is rasterised with pdftoppm and its corners compared with the
// picture's four quadrants.

#include "tools/capture/FramePrint.h"

#include "skin/store/UiText.h"
#include "tests/controls/GuiTestSupport.h"
#include "tests/support/ModuleSkin.h"
#include "tests/support/Process.h"

#include <QImage>
#include <QPrintDialog>
#include <QPrinter>

#include <gtest/gtest.h>

#include <fstream>

namespace lkv {
namespace {

namespace fs = std::filesystem;

constexpr int kW = 640, kH = 480;
// In the order top left, top right, bottom left, bottom right. FourQuadrants picks from it by
// index and the page test lists its corners in the same order, so these must change together.
constexpr QRgb kQuadrants[4] = {qRgb(220, 30, 30), qRgb(30, 200, 40), qRgb(30, 60, 220), qRgb(240, 220, 20)};

GrabbedPicture FourQuadrants() {
    GrabbedPicture picture;
    picture.width = kW, picture.height = kH, picture.pitch = kW * 4;
    picture.pixels.resize(std::size_t(picture.pitch) * kH);
    for (int y = 0; y < kH; ++y)
        for (int x = 0; x < kW; ++x) {
            // The lower half adds 2 and the right half adds 1: the pixel at x 400, y 100 gets
            // index 1, the top right colour.
            const QRgb c = kQuadrants[(y >= kH / 2 ? 2 : 0) + (x >= kW / 2 ? 1 : 0)];
            std::uint8_t* p = &picture.pixels[(std::size_t(y) * kW + std::size_t(x)) * 4];
            // Stored as blue, green, red, alpha, the layout of a grabbed picture.
            p[0] = std::uint8_t(qBlue(c)), p[1] = std::uint8_t(qGreen(c)), p[2] = std::uint8_t(qRed(c)), p[3] = 255;
        }
    return picture;
}

// Allows 12 in each channel, since the colours pass through the PDF and its rasteriser before they
// are compared.
bool Near(QRgb a, QRgb b) {
    return std::abs(qRed(a) - qRed(b)) <= 12 && std::abs(qGreen(a) - qGreen(b)) <= 12 &&
           std::abs(qBlue(a) - qBlue(b)) <= 12;
}

// Runs a tool and returns what it wrote to its standard output. A non-zero exit fails the test and
// shows the tool's error text, but the caller still gets the output and goes on.
std::string Output(const std::vector<std::string>& argv) {
    test::ProcessOptions options;
    options.output = test::Stream::Capture;
    options.errors = test::Stream::Capture;
    const test::ProcessResult result = test::RunProcess(argv, options);
    EXPECT_EQ(result.exitCode, 0) << argv[0] << ": " << result.errors;
    return result.output;
}

class FramePrintTest : public ::testing::Test, public test::WithApp {
  protected:
    void SetUp() override { skin_ = std::make_unique<test::ModuleSkin>(kLangEnglish); }

    // A context without a value in picture acts like a player that shows nothing.
    FrameToolContext Context(std::optional<GrabbedPicture> picture) {
        FrameToolContext context;
        context.grab = [picture] { return picture; };
        context.showMessage = [this](QWidget*, const QString& text) { messages_.push_back(text); };
        return context;
    }
    // The user picks a PDF file as the printer, in portrait.
    ChoosePrinter ToPdf(const fs::path& file) {
        // Takes the place of the print dialog and sets the printer up as a user's choice would.
        // The path is captured by value because PrintFrame calls this after ToPdf has returned.
        return [this, file](QPrinter& printer, QWidget*) {
            ++dialogs_;
            printer.setOutputFormat(QPrinter::PdfFormat);
            printer.setOutputFileName(QString::fromStdString(file.string()));
            printer.setPageSize(QPageSize(QPageSize::Letter));
            // Portrait on purpose: a landscape page in the result then proves that PrintFrame
            // turned it, whatever was chosen here.
            printer.setPageOrientation(QPageLayout::Portrait);
            printer_ = &printer;
            return true;
        };
    }

    std::unique_ptr<test::ModuleSkin> skin_;
    test::TempDir folder_;
    std::vector<QString> messages_;
    int dialogs_ = 0;
    QPrinter* printer_ = nullptr;
};

TEST_F(FramePrintTest, OneLandscapePageNamedDrsFilledWithThePicture) {
    // The page is checked with outside tools, so a machine without them skips the test and doesn't
    // fail it.
    if (!fs::exists("/usr/bin/pdftoppm") || !fs::exists("/usr/bin/pdfinfo")) GTEST_SKIP() << "poppler-utils missing";
    const fs::path pdf = folder_ / "page.pdf";
    EXPECT_EQ(PrintFrame(Context(FourQuadrants()), ToPdf(pdf)), PrintOutcome::kPrinted);
    EXPECT_TRUE(messages_.empty());

    const std::string info = Output({"/usr/bin/pdfinfo", pdf.string()});
    EXPECT_NE(info.find("Pages:           1\n"), std::string::npos) << info;
    EXPECT_NE(info.find("Title:           DRS\n"), std::string::npos) << info;
    EXPECT_NE(info.find("792 x 612 pts"), std::string::npos) << info;  // Letter, landscape

    const fs::path raster = folder_ / "page";
    // At 36 dots per inch a point is half a pixel, so the 792 x 612 page becomes 396 x 306. With
    // -singlefile the output name gets .png and no page number.
    Output({"/usr/bin/pdftoppm", "-png", "-r", "36", "-singlefile", pdf.string(), raster.string()});
    const QImage page(QString::fromStdString(raster.string() + ".png"));
    ASSERT_EQ(page.size(), QSize(396, 306));
    // The printable area leaves the printer's margins white; inside them
    // each corner shows its quadrant, and the picture reaches every margin.
    const QRect printable = QRect(QPoint(0, 0), page.size()).adjusted(10, 10, -10, -10);
    // These points lie 10 pixels, or 20 points, in from the page's edges. Finding the quadrant
    // colours there shows that the picture is stretched to fill the page and not printed at its
    // own size in one corner.
    const QPoint corners[4] = {printable.topLeft(), printable.topRight(), printable.bottomLeft(),
                               printable.bottomRight()};
    for (int i = 0; i < 4; ++i)
        EXPECT_TRUE(Near(page.pixel(corners[i]), kQuadrants[i])) << i << ": " << std::hex << page.pixel(corners[i]);
    // Just off the centre on both sides, where a picture that was shifted or scaled wrongly would
    // show a neighbouring quadrant.
    EXPECT_TRUE(Near(page.pixel(page.width() / 2 - 20, page.height() / 2 - 20), kQuadrants[0]));
    EXPECT_TRUE(Near(page.pixel(page.width() / 2 + 20, page.height() / 2 + 20), kQuadrants[3]));
    EXPECT_EQ(page.pixel(1, 1), qRgb(255, 255, 255)) << "the margin is not printed on";
}

TEST_F(FramePrintTest, CancelNoPictureAndFailureSendNoPage) {
    // This chooser is a plain function and not ToPdf, so it doesn't add to dialogs_; the count of
    // 1 below comes from the next call alone.
    EXPECT_EQ(PrintFrame(Context(FourQuadrants()), [](QPrinter&, QWidget*) { return false; }),
              PrintOutcome::kCancelled);
    const fs::path early = folder_ / "early.pdf";
    // The printer is chosen first and the missing picture noticed afterwards, yet no file may be
    // created and no message shown.
    EXPECT_EQ(PrintFrame(Context(std::nullopt), ToPdf(early)), PrintOutcome::kNoPicture);
    EXPECT_EQ(dialogs_, 1) << "the dialog is still shown without a picture";
    EXPECT_FALSE(fs::exists(early));
    EXPECT_TRUE(messages_.empty());

    // A printer that cannot take the page: this used to show nothing.
    const fs::path nowhere = folder_ / "missing" / "page.pdf";
    // The folder doesn't exist, so the PDF can't be opened for writing and printing can't begin.
    EXPECT_EQ(PrintFrame(Context(FourQuadrants()), ToPdf(nowhere)), PrintOutcome::kFailed);
    ASSERT_EQ(messages_.size(), 1u);
    // Just the text, with no path added as there is for a failed capture.
    EXPECT_EQ(messages_[0], LoadUiText(ids::kStrPrintFailed, kLangEnglish));
    // Every language needs its own text here, or a failed print would show an empty box.
    for (LanguageId language : test::kAllLanguages) {
        test::ModuleSkin skin(language);
        EXPECT_FALSE(LoadUiText(ids::kStrPrintFailed, language).isEmpty()) << language;
    }
}

TEST_F(FramePrintTest, ThePrintDialogOffersAPdfFileButNoSelectionOrPageRange) {
    QPrinter printer;
    QPrintDialog dialog(&printer);
    // The dialog is only configured and never run, so the test reads its options without waiting
    // for a user.
    ConfigurePrintDialog(dialog);
    // Without it a machine with no print server has no printer to choose.
    EXPECT_TRUE(dialog.testOption(QAbstractPrintDialog::PrintToFile));
    for (auto option : {QAbstractPrintDialog::PrintSelection,
                        QAbstractPrintDialog::PrintPageRange, QAbstractPrintDialog::PrintCurrentPage})
        EXPECT_FALSE(dialog.testOption(option)) << option;
}

}  // namespace
}  // namespace lkv
