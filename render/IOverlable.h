// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// Shapes, text and bitmaps drawn over the picture, kept under 16-bit ids.

#include <cstdint>
#include <span>
#include <string>

namespace lkv {

struct OverlayPoint {
    int x = 0;
    int y = 0;
};

struct OverlayRect {
    int left = 0;
    int top = 0;
    int right = 0;
    int bottom = 0;
};

class IOverlable {
  public:
    virtual ~IOverlable() = default;

    // Colours are 24-bit RGB; the alpha byte comes separately. All return 0.
    virtual int AddLine(std::uint16_t id, int x1, int y1, int x2, int y2, int width, std::uint32_t colour,
                        std::uint8_t alpha) = 0;
    virtual int AddRectangle(std::uint16_t id, int left, int top, int right, int bottom, int width,
                             std::uint32_t colour, std::uint8_t alpha) = 0;
    virtual int AddPolygon(std::uint16_t id, std::span<const OverlayPoint> points, int width, std::uint32_t colour,
                           std::uint8_t alpha) = 0;
    virtual int AddText(std::uint16_t id, const std::u16string (&texts)[2], const OverlayRect (&rects)[2],
                        int fontHeight, const std::u16string& faceName, std::uint32_t colour, std::uint8_t alpha) = 0;
    // pixels: rows of width x 4 bytes, 32-bit ARGB.
    virtual int AddBitmap(std::uint16_t id, int width, int height, std::span<const std::uint8_t> pixels,
                          std::uint8_t alpha, int x, int y) = 0;
    virtual int RemoveOverlay(std::uint16_t id) = 0;
    virtual int RemoveAllOverlays() = 0;
};

}  // namespace lkv
