// SPDX-License-Identifier: GPL-3.0-or-later
#include "tests/program/ScreenChecks.h"

#include <algorithm>
#include <cstdlib>
#include <map>

namespace lkv::test {

double PaintedShare(const QImage& image) {
    // A null image counts as unpainted; returning here also avoids dividing by zero below.
    if (image.isNull()) return 0;
    long painted = 0;
    for (int y = 0; y < image.height(); ++y)
        for (int x = 0; x < image.width(); ++x) {
            // The mask drops alpha, which would otherwise make opaque black (0xff000000) differ
            // from 0.
            const QRgb p = image.pixel(x, y) & 0xffffff;
            if (p != 0 && p != (kRootColour & 0xffffff)) ++painted;
        }
    return double(painted) / double(image.width() * image.height());
}

double MeanDifference(const QImage& image, const QImage& other, QSize at) {
    // 255 is the largest mean possible, so a missing image reads as wholly different, never as
    // alike.
    if (image.isNull() || other.isNull()) return 255;
    // Stretching both to exactly the same size, whatever their proportions, lets the loop below
    // use one x, y for the two.
    const auto small = [at](const QImage& i) {
        return i.scaled(at, Qt::IgnoreAspectRatio, Qt::SmoothTransformation).convertToFormat(QImage::Format_RGB32);
    };
    const QImage a = small(image), b = small(other);
    double sum = 0;
    for (int y = 0; y < a.height(); ++y)
        for (int x = 0; x < a.width(); ++x) {
            const QRgb p = a.pixel(x, y), q = b.pixel(x, y);
            sum += std::abs(qRed(p) - qRed(q)) + std::abs(qGreen(p) - qGreen(q)) + std::abs(qBlue(p) - qBlue(q));
        }
    // Averaged over three channels: images that differ by 30 in red alone give 10.
    return sum / (3.0 * a.width() * a.height());
}

double MeanGrey(const QImage& image) {
    if (image.isNull()) return 0;
    double sum = 0;
    for (int y = 0; y < image.height(); ++y)
        for (int x = 0; x < image.width(); ++x) sum += qGray(image.pixel(x, y));
    return sum / (double(image.width()) * image.height());
}

int WhiteCentreX(const QImage& strip) {
    long sum = 0, count = 0;
    for (int y = 0; y < strip.height(); ++y)
        for (int x = 0; x < strip.width(); ++x) {
            const QRgb p = strip.pixel(x, y);
            if (qRed(p) > 225 && qGreen(p) > 225 && qBlue(p) > 225) {
                sum += x;
                ++count;
            }
        }
    // Each near-white pixel weighs equally and the fraction is dropped: one pixel in each of
    // columns 10 to 13 gives 46 / 4 = 11, counted from the strip's left edge.
    return count ? int(sum / count) : -1;
}

int InkedRows(const QImage& image) {
    int rows = 0;
    for (int y = 0; y < image.height(); ++y)
        for (int x = 0; x < image.width(); ++x)
            if (qGray(image.pixel(x, y)) > 110) {
                // One light pixel is enough; leaving the row here keeps it from being counted
                // twice.
                ++rows;
                break;
            }
    return rows;
}

QRgb DominantColour(const QImage& image, const QRect& band) {
    std::map<QRgb, int> counts;
    // Clipping keeps pixel() within the image; a band wholly outside leaves no counts, and the
    // result is 0.
    const QRect inside = band.intersected(image.rect());
    for (int y = inside.top(); y <= inside.bottom(); ++y)
        for (int x = inside.left(); x <= inside.right(); ++x) ++counts[image.pixel(x, y) & 0xffffff];
    if (counts.empty()) return 0;
    // On a tie the lowest colour value wins, as the map is ordered by colour and the first maximum
    // is kept.
    return std::max_element(counts.begin(), counts.end(),
                            [](const auto& a, const auto& b) { return a.second < b.second; })
        ->first;
}

QRgb RowBackground(const QImage& rows, int row) {
    // Two pixel lines are left out at the top and bottom of the row: row 2 spans y 34 to 50, and
    // 36 to 48 are counted.
    return DominantColour(rows, QRect(0, row * kPlaylistRowHeight + 2, rows.width(), kPlaylistRowHeight - 4));
}

bool HasColour(const QImage& image, QRgb colour, int tolerance) {
    for (int y = 0; y < image.height(); ++y)
        for (int x = 0; x < image.width(); ++x) {
            const QRgb p = image.pixel(x, y);
            if (std::abs(qRed(p) - qRed(colour)) <= tolerance && std::abs(qGreen(p) - qGreen(colour)) <= tolerance &&
                std::abs(qBlue(p) - qBlue(colour)) <= tolerance)
                return true;
        }
    return false;
}

QImage ForDocumentation(const QImage& image, int width) {
    QImage small = image.width() > width ? image.scaledToWidth(width, Qt::SmoothTransformation) : image;
    // The cast to QRgb below needs this format's four bytes per pixel.
    small = small.convertToFormat(QImage::Format_RGB32);
    // Five bits a channel: no eye tells, and the file shrinks by half.
    for (int y = 0; y < small.height(); ++y) {
        // The non-const scanLine() detaches shared pixels, so the caller's image stays unchanged.
        auto* line = reinterpret_cast<QRgb*>(small.scanLine(y));
        // Clears the low three bits of each channel and keeps alpha: 255 becomes 248.
        for (int x = 0; x < small.width(); ++x) line[x] &= 0xfff8f8f8;
    }
    return small;
}

}  // namespace lkv::test
