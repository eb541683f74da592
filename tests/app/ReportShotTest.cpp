// SPDX-License-Identifier: GPL-3.0-or-later
// The report's picture, offscreen: rendered from the window and its docked
// panels (children included, hidden panels left out) and stretched to
// 670 x 495.

#include <gtest/gtest.h>

#include <QApplication>
#include <QTest>
#include <QWidget>

#include <array>

#include "app/view/report/ReportWidgets.h"

namespace lkv {
namespace {

std::unique_ptr<QWidget> Filled(const QColor& colour, QRect geometry, QWidget* parent = nullptr) {
    auto widget = std::make_unique<QWidget>(parent);
    widget->setAutoFillBackground(true);
    QPalette palette = widget->palette();
    palette.setColor(QPalette::Window, colour);
    widget->setPalette(palette);
    widget->setGeometry(geometry);
    return widget;
}

QRgb At(const QImage& image, int x, int y) { return image.pixel(x, y) & 0xffffff; }

TEST(ReportShot, WindowAndBandBelowStretchedFromTheWidgets) {
    // The player's window at 1000 x 698 with a child, a panel docked under
    // its left part, a hidden panel beside it, and one far away.
    const auto window = Filled(Qt::red, QRect(100, 50, 1000, 698));
    QWidget* child = Filled(Qt::blue, QRect(500, 0, 500, 349), window.get()).release();
    child->show();
    const auto panel = Filled(Qt::green, QRect(100, 748, 500, 170));
    const auto hidden = Filled(Qt::yellow, QRect(600, 748, 500, 170));
    const auto elsewhere = Filled(Qt::cyan, QRect(1200, 50, 300, 300));
    window->show();
    panel->show();
    elsewhere->show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(window.get()));
    ASSERT_TRUE(QTest::qWaitForWindowExposed(panel.get()));

    const std::array<QWidget*, 3> panels = {panel.get(), hidden.get(), elsewhere.get()};
    const QImage shot = RenderReportShot(window.get(), panels);
    ASSERT_EQ(shot.size(), QSize(670, 495));
    // 1000 x 883 onto 670 x 495: x * 0.67, y * 0.5606.
    EXPECT_EQ(At(shot, 100, 100), qRgb(255, 0, 0) & 0xffffff) << "the window";
    EXPECT_EQ(At(shot, 500, 100), qRgb(0, 0, 255) & 0xffffff) << "its child";
    EXPECT_EQ(At(shot, 500, 300), qRgb(255, 0, 0) & 0xffffff);
    EXPECT_EQ(At(shot, 150, 450), qRgb(0, 255, 0) & 0xffffff) << "the docked panel";
    EXPECT_EQ(At(shot, 500, 450), 0u) << "a hidden panel is not in the picture";
    EXPECT_EQ(At(shot, 150, 490), 0u) << "below the panel, nothing of ours";
}

// The video area comes from the recording's own picture, scaled once in its
// shape, not from what the video window last painted.
TEST(ReportShot, VideoAreaIsDrawnFromTheRecordingsPictureInItsShape) {
    const auto window = Filled(Qt::red, QRect(100, 50, 1000, 698));
    QWidget* video = Filled(Qt::green, QRect(10, 40, 760, 570), window.get()).release();
    video->show();
    window->show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(window.get()));
    QImage native(1280, 720, QImage::Format_RGB32);
    native.fill(Qt::blue);
    for (int y = 0; y < 720; ++y)
        for (int x = 0; x < 640; ++x) native.setPixel(x, y, qRgb(255, 255, 255));
    const ShotVideo shotVideo{QRect(10, 40, 760, 570), native};
    const QImage shot = RenderReportShot(window.get(), {}, &shotVideo);
    ASSERT_EQ(shot.size(), QSize(670, 495));
    // In the window the 16:9 picture is 760 x 427 at y 111..538 (bars of 71
    // above and below); in the cell, stretched as the whole shot is
    // (x 0.67, y 0.5606): x 7..516, y 62..302.
    EXPECT_EQ(At(shot, 150, 183), qRgb(255, 255, 255) & 0xffffff) << "the picture's left half";
    EXPECT_EQ(At(shot, 400, 183), qRgb(0, 0, 255) & 0xffffff) << "its right half";
    EXPECT_EQ(At(shot, 400, 66), qRgb(0, 0, 255) & 0xffffff) << "the picture's top";
    EXPECT_EQ(At(shot, 400, 298), qRgb(0, 0, 255) & 0xffffff) << "its bottom";
    EXPECT_EQ(At(shot, 260, 40), 0u) << "the bar above the 16:9 picture";
    EXPECT_EQ(At(shot, 260, 325), 0u) << "the bar below it";
    EXPECT_EQ(At(shot, 600, 100), qRgb(255, 0, 0) & 0xffffff) << "the rest of the window";
}

TEST(ReportShot, FollowsTheWindowsSize) {
    const auto window = Filled(Qt::red, QRect(0, 0, 1600, 900));
    window->show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(window.get()));
    const QImage shot = RenderReportShot(window.get(), {});
    ASSERT_EQ(shot.size(), QSize(670, 495));
    // 900 of 1085 rows are the window.
    EXPECT_EQ(At(shot, 335, 400), qRgb(255, 0, 0) & 0xffffff);
    EXPECT_EQ(At(shot, 335, 420), 0u);
}

}  // namespace
}  // namespace lkv
