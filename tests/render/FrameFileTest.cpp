// SPDX-License-Identifier: GPL-3.0-or-later
// Saving grabbed pictures: the format follows the extension.

#include <gtest/gtest.h>

#include <QGuiApplication>
#include <QImage>
#include <QImageReader>
#include <QImageWriter>

#include <cstdlib>
#include <fstream>
#include <unistd.h>

#include "render/FrameFile.h"

namespace lkv {
namespace {

// Saves a generated picture through SaveFrameFile under different names, then checks both the
// result code and what is on disk. Qt is started once for the suite, while each test gets a folder
// named after the process id that TearDown deletes with its contents, so a test can count
// directory entries. The picture is a gradient rather than one colour, so a single sampled pixel
// reveals swapped channels, flipped rows or a wrong pitch.
class FrameFileTest : public ::testing::Test {
  protected:
    static void SetUpTestSuite() {
        // The last argument 0 keeps a platform that the environment already names.
        setenv("QT_QPA_PLATFORM", "offscreen", 0);
        // QGuiApplication keeps a reference to argc and uses argv for its whole life, so they must
        // outlive this function.
        static int argc = 1;
        static char name[] = "lkv_frame_file_tests";
        static char* argv[] = {name, nullptr};
        if (!QGuiApplication::instance()) new QGuiApplication(argc, argv);
    }
    void SetUp() override {
        dir_ = std::filesystem::temp_directory_path() / ("lkv-frames-" + std::to_string(getpid()));
        std::filesystem::create_directories(dir_);
        picture_.width = 640;
        picture_.height = 480;
        picture_.pitch = 640 * 4;
        picture_.pixels.resize(std::size_t(picture_.pitch) * 480);
        for (int y = 0; y < 480; ++y)
            for (int x = 0; x < 640; ++x) {
                std::uint8_t* p = &picture_.pixels[std::size_t(y) * picture_.pitch + x * 4];
                // Blue ends at 639 / 3 = 213 and green at 479 / 2 = 239, so neither wraps. Pixel
                // (300, 100) gets blue 100, green 50 and red 200, the values the format test
                // expects.
                p[0] = std::uint8_t(x / 3), p[1] = std::uint8_t(y / 2), p[2] = 200, p[3] = 255;
            }
    }
    void TearDown() override { std::filesystem::remove_all(dir_); }

    std::filesystem::path dir_;
    GrabbedPicture picture_;
};

TEST_F(FrameFileTest, FormatFollowsTheExtensionWithoutRegardToCase) {
    struct Case {
        const char* name;
        const char* format;  // as Qt's reader names what it finds
        bool lossless;
    };
    const Case cases[] = {
        {"frame.png", "png", true},   {"frame.PNG", "png", true},    {"frame.bmp", "bmp", true},
        {"frame.JpG", "jpeg", false}, {"frame.jpeg", "jpeg", false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const auto path = dir_ / c.name;
        ASSERT_EQ(SaveFrameFile(path, picture_), FrameFileResult::kSaved);
        QImageReader reader(QString::fromStdString(path.string()));
        // The reader now ignores the file name, so the bytes themselves show which encoder ran.
        reader.setDecideFormatFromContent(true);
        EXPECT_EQ(reader.format().toStdString(), c.format);
        const QImage image = reader.read();
        ASSERT_EQ(image.size(), QSize(640, 480));
        const QColor pixel = image.pixelColor(300, 100);
        const int tolerance = c.lossless ? 0 : 6;
        EXPECT_NEAR(pixel.red(), 200, tolerance);
        EXPECT_NEAR(pixel.green(), 50, tolerance);
        EXPECT_NEAR(pixel.blue(), 100, tolerance);
    }
}

TEST_F(FrameFileTest, OtherFormatsTheWriterKnowsAreSaved) {
    for (const char* ext : {"tif", "ppm", "gif"}) {
        // Some of Qt's writers come from plugins, so the list depends on the installation.
        if (!QImageWriter::supportedImageFormats().contains(ext)) continue;
        SCOPED_TRACE(ext);
        const auto path = dir_ / (std::string("frame.") + ext);
        EXPECT_EQ(SaveFrameFile(path, picture_), FrameFileResult::kSaved);
        EXPECT_EQ(QImage(QString::fromStdString(path.string())).size(), QSize(640, 480));
    }
}

TEST_F(FrameFileTest, NothingIsWrittenForUnknownExtensionsExistingFilesOrNoPicture) {
    for (const char* name : {"frame.xyz", "frame", "frame."}) {
        EXPECT_EQ(SaveFrameFile(dir_ / name, picture_), FrameFileResult::kUnknownFormat) << name;
        EXPECT_FALSE(std::filesystem::exists(dir_ / name)) << name;
    }
    const auto existing = dir_ / "kept.png";
    std::ofstream(existing) << "precious";
    EXPECT_EQ(SaveFrameFile(existing, picture_), FrameFileResult::kExists);
    // The text is 8 bytes long, so this size shows that the refused save did not truncate the
    // file. Passing true below allows the replacement.
    EXPECT_EQ(std::filesystem::file_size(existing), 8u);
    EXPECT_EQ(SaveFrameFile(existing, picture_, true), FrameFileResult::kSaved);
    EXPECT_GT(std::filesystem::file_size(existing), 8u);

    GrabbedPicture none;
    EXPECT_EQ(SaveFrameFile(dir_ / "none.png", none), FrameFileResult::kNoPicture);
    // The saver does not create parent folders.
    EXPECT_EQ(SaveFrameFile(dir_ / "missing-folder" / "a.png", picture_), FrameFileResult::kWriteFailed);
    // Only kept.png may be left: a refused or failed save leaves no empty or partial file behind.
    EXPECT_EQ(std::distance(std::filesystem::directory_iterator(dir_), {}), 1);
}

}  // namespace
}  // namespace lkv
