// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// What a person would judge on a grab of the screen: painted or black, alike
// or not, where a slider's thumb stands, which playlist row is marked; and
// where those things are in the main window at its first size.

#include <QImage>
#include <QRect>
#include <QRgb>
#include <QSize>

#include <filesystem>
#include <string>

namespace lkv::test {

// The main window at its first size, and places inside it.
inline constexpr QSize kFrameSize(1000, 698);
inline constexpr QRect kPictureArea(10, 40, 770, 550);  // inside the picture, clear of its edges
inline constexpr QRect kSpeedReadout(24, 646, 104, 36);
// Inside the playlist panel: its first five rows (the fifth in part).
inline constexpr QRect kPlaylistRows(6, 46, 400, 85);
inline constexpr int kPlaylistRowHeight = 17;

// The colour most of a playlist row's pixels have, clear of the lines
// between rows: its background. rows is a grab of kPlaylistRows.
QRgb RowBackground(const QImage& rows, int row);

// The colour the desktop paints where no window is.
inline constexpr QRgb kRootColour = qRgb(255, 0, 255);

// Share of pixels that are neither black nor the root's colour.
double PaintedShare(const QImage& image);
// Mean absolute difference per colour channel (0-255), both scaled to a
// small size first: a stretch that places edges a pixel or two apart still
// compares as alike, a line or figure elsewhere does not.
double MeanDifference(const QImage& image, const QImage& other, QSize at = QSize(160, 120));
double MeanGrey(const QImage& image);
// The middle of the near-white pixels in a horizontal strip (a slider's
// thumb); -1 when there are none.
int WhiteCentreX(const QImage& strip);
// Rows of the image that hold light pixels: a few for "---", more for figures.
int InkedRows(const QImage& image);
// The colour most of a band's pixels have: its background.
QRgb DominantColour(const QImage& image, const QRect& band);
// Whether any pixel is near the colour (each channel within tolerance).
bool HasColour(const QImage& image, QRgb colour, int tolerance);

// A smaller copy in fewer shades, for pictures kept in the repository.
QImage ForDocumentation(const QImage& image, int width);

}  // namespace lkv::test
