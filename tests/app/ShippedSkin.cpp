// SPDX-License-Identifier: GPL-3.0-or-later
#include "tests/app/ShippedSkin.h"

#include <algorithm>
#include <array>

namespace lkv::view::test {
namespace {

// A fixed table of layout rectangles stands in for the skin store, so layout tests need no
// resource module. Entries are kept as position and size in layout coordinates; a lookup turns one
// into edges and then shifts it to its parent's corner. ShippedSkin passes that lookup to
// ReadMainSkinRects, which gathers the rectangles the view uses.
struct Item {
    SkinId id;
    int x, y, w, h;
};

// Layout 298 of the resource module, in layout coordinates.
constexpr std::array<Item, 45> kItems = {{
    {0x10000001, 0, 0, 1000, 698},   {0x10000002, 6, 32, 760, 570},    {0x10000003, 6, 32, 760, 570},
    {0x10000010, 0, 0, 1000, 32},    {0x10000011, 966, 4, 28, 24},     {0x10000012, 936, 4, 28, 24},
    {0x10000013, 906, 4, 28, 24},    {0x10000014, 860, 4, 28, 24},     {0x10000015, 830, 4, 28, 24},
    {0x10000016, 800, 4, 28, 24},    {0x10000017, 10, 1, 150, 16},     {0x10000020, 0, 0, 6, 698},
    {0x10000030, 766, 32, 228, 240}, {0x10000031, 766, 272, 228, 330}, {0x10000040, 994, 0, 6, 698},
    {0x10000050, 0, 602, 1000, 96},  {0x1000005f, 14, 608, 800, 18},   {0x10000060, 16, 640, 120, 48},
    {0x10000061, 140, 666, 48, 22},  {0x10000062, 140, 666, 48, 22},   {0x10000051, 264, 644, 40, 40},
    {0x10000052, 308, 644, 40, 40},  {0x10000057, 308, 644, 40, 40},   {0x10000053, 352, 644, 40, 40},
    {0x10000054, 396, 644, 40, 40},  {0x10000055, 440, 644, 40, 40},   {0x10000056, 484, 644, 40, 40},
    {0x10000058, 544, 644, 40, 40},  {0x1000005a, 588, 644, 40, 40},   {0x10000069, 632, 644, 40, 40},
    {0x1000006a, 676, 644, 40, 40},  {0x1000005b, 470, 686, 60, 12},   {0x1000005c, 732, 632, 254, 64},
    {0x10000064, 736, 637, 18, 18},  {0x10000065, 736, 657, 18, 18},   {0x10000068, 736, 677, 18, 18},
    {0x1000005d, 760, 637, 130, 16}, {0x1000005e, 760, 657, 130, 16},  {0x10000066, 760, 677, 130, 16},
    {0x10000063, 900, 654, 48, 22},  {0x10000120, 0, 0, 720, 96},      {0x10000100, 0, 0, 290, 170},
    {0x10000110, 0, 0, 290, 170},    {0x10000140, 0, 0, 420, 170},    {0x1000006b, 818, 606, 168, 22},
}};

Rect Absolute(SkinId id) {
    const auto it = std::find_if(kItems.begin(), kItems.end(), [id](const Item& i) { return i.id == id; });
    if (it == kItems.end()) return {};
    // Width and height become right and bottom edges: 966, 4, 28, 24 gives left 966, top 4, right
    // 994, bottom 28.
    return {it->x, it->y, it->x + it->w, it->y + it->h};
}

}  // namespace

Rect ShippedRect(SkinId id, SkinId parent) {
    const Rect r = Absolute(id);
    // Parent 0 asks for layout coordinates. An unknown id leaves here too, so its empty rectangle
    // is not shifted.
    if (r.isEmpty() || parent == 0) return r;
    const Rect origin = Absolute(parent);
    // 0x10000051 at 264, 644 inside 0x10000050 at 0, 602 becomes left 264, top 42, right 304,
    // bottom 82.
    return {r.left - origin.left, r.top - origin.top, r.right - origin.left, r.bottom - origin.top};
}

MainSkinRects ShippedSkin() { return ReadMainSkinRects(ShippedRect); }

}  // namespace lkv::view::test
