// SPDX-License-Identifier: GPL-3.0-or-later
#include "app/gallery/FixtureSkin.h"

#include <QLinearGradient>
#include <QPainter>
#include <QPainterPath>

#include "app/gallery/GallerySkinIds.h"

namespace lkv::gallery {
namespace {

// Supplies a skin drawn entirely in code, so controls can be shown without a resource module. The
// constructor paints each picture with the small helpers and files it in items_ under its skin id,
// together with a rectangle; GetRect and GetImages then only look things up. Pictures are told
// apart solely by their place in the list, so their order must match what each control expects.
// Magenta, kKey, is the background wherever a shape does not fill its picture.
const QColor kKey(255, 0, 255);

// RGB32 carries no alpha, so the fill colour is the only way to mark pixels outside a shape.
QImage Canvas(int w, int h, const QColor& fill = kKey) {
    QImage image(w, h, QImage::Format_RGB32);
    image.fill(fill);
    return image;
}

// The gradient covers the whole canvas, so none of the key colour is left.
QImage VerticalGradient(int w, int h, QColor top, QColor bottom) {
    QImage image = Canvas(w, h);
    QPainter p(&image);
    QLinearGradient g(0, 0, 0, h);
    g.setColorAt(0, top);
    g.setColorAt(1, bottom);
    p.fillRect(image.rect(), g);
    return image;
}

// A round button face on magenta, with one of the player's glyphs.
QImage ButtonFace(int index, int state) {
    // Indexed by state, which must be 0 to 3; the constructor asks for exactly these four.
    const QColor faces[] = {QColor(70, 78, 104), QColor(96, 110, 150), QColor(40, 46, 66), QColor(88, 88, 88)};
    QImage image = Canvas(36, 36);
    QPainter p(&image);
    // Smoothing would blend the rim with magenta, and those mixed pixels would no longer equal the
    // key colour.
    p.setRenderHint(QPainter::Antialiasing, false);
    // State 2 is set apart by its light blue ring, while state 3 has a grey face and a greyed
    // glyph.
    p.setPen(QPen(state == 2 ? QColor(150, 210, 255) : QColor(20, 20, 28), 2));
    QLinearGradient g(0, 0, 0, 36);
    g.setColorAt(0, faces[state].lighter(140));
    g.setColorAt(1, faces[state]);
    p.setBrush(g);
    p.drawEllipse(2, 2, 31, 31);
    // The glyph is filled without an outline, so open paths need no closing line: filling closes
    // them.
    p.setPen(Qt::NoPen);
    p.setBrush(state == 3 ? QColor(140, 140, 140) : QColor(235, 235, 240));
    // Centre of the 36 pixel canvas; the glyph points are offsets from it. In case 1 the triangle
    // runs through (13, 10), (26, 18) and (13, 26).
    const int c = 18;
    QPainterPath path;
    // There are eight glyphs, so with more buttons they repeat: index 9 draws the same one as
    // index 1.
    switch (index % 8) {
        case 0:
            path.addRect(c - 8, c - 7, 3, 14);
            path.moveTo(c + 6, c - 7);
            path.lineTo(c - 4, c);
            path.lineTo(c + 6, c + 7);
            break;
        case 1:
            path.moveTo(c - 5, c - 8);
            path.lineTo(c + 8, c);
            path.lineTo(c - 5, c + 8);
            break;
        case 2:
            path.addRect(c - 6, c - 7, 4, 14);
            path.addRect(c + 2, c - 7, 4, 14);
            break;
        case 3: path.addRect(c - 6, c - 6, 12, 12); break;
        case 4:
            path.moveTo(c - 6, c - 7);
            path.lineTo(c + 4, c);
            path.lineTo(c - 6, c + 7);
            path.addRect(c + 5, c - 7, 3, 14);
            break;
        case 5:
            path.addRect(c - 8, c - 7, 3, 14);
            path.addRect(c - 3, c - 7, 3, 14);
            path.addRect(c + 2, c - 7, 3, 14);
            break;
        case 6: path.addEllipse(QPointF(c, c), 6, 6); break;
        default:
            path.moveTo(c - 7, c + 5);
            path.lineTo(c, c - 6);
            path.lineTo(c + 7, c + 5);
            break;
    }
    p.drawPath(path);
    return image;
}

// A black disc on magenta, the same size as the faces. Without an outline it spans pixels 2 to 33,
// centred on 18 like the glyphs.
QImage ButtonMask() {
    QImage image = Canvas(36, 36);
    QPainter p(&image);
    p.setRenderHint(QPainter::Antialiasing, false);
    p.setPen(Qt::NoPen);
    p.setBrush(Qt::black);
    p.drawEllipse(2, 2, 32, 32);
    return image;
}

QImage Thumb(QColor colour) {
    QImage image = Canvas(16, 16);
    QPainter p(&image);
    p.setPen(QPen(QColor(20, 20, 20), 1));
    p.setBrush(colour);
    p.drawEllipse(1, 1, 13, 13);
    return image;
}

// Draws its triangle over a full gradient, so no magenta shows. For 14 by 14 and direction 0 the
// centre is (7, 7) and the points are (7, 4), (3, 9) and (11, 9). Any direction other than 0, 1 or
// 2 points right.
QImage Arrow(int w, int h, int direction, QColor face) {  // 0 up, 1 down, 2 left, 3 right
    QImage image = VerticalGradient(w, h, face.lighter(130), face);
    QPainter p(&image);
    p.setPen(Qt::NoPen);
    p.setBrush(QColor(220, 225, 235));
    const double cx = w / 2.0, cy = h / 2.0;
    QPolygonF tri;
    switch (direction) {
        case 0: tri << QPointF(cx, cy - 3) << QPointF(cx - 4, cy + 2) << QPointF(cx + 4, cy + 2); break;
        case 1: tri << QPointF(cx, cy + 3) << QPointF(cx - 4, cy - 2) << QPointF(cx + 4, cy - 2); break;
        case 2: tri << QPointF(cx - 3, cy) << QPointF(cx + 2, cy - 4) << QPointF(cx + 2, cy + 4); break;
        default: tri << QPointF(cx + 3, cy) << QPointF(cx - 2, cy - 4) << QPointF(cx - 2, cy + 4); break;
    }
    p.drawPolygon(tri);
    return image;
}

SkinPicture B(const QImage& image) { return SkinPicture(image); }

}  // namespace

FixtureSkin::FixtureSkin() {
    // Title bar: start, middle, end.
    {
        QImage start = VerticalGradient(40, 28, QColor(90, 100, 140), QColor(40, 44, 66));
        QPainter p(&start);
        p.fillRect(0, 0, 3, 3, kKey);  // rounded corner shows the parent
        items_[kMainTitleBar] = {{0, 0, 900, 28},
                                 {B(start), B(VerticalGradient(8, 28, QColor(80, 90, 128), QColor(36, 40, 60))),
                                  B(VerticalGradient(40, 28, QColor(60, 70, 110), QColor(30, 34, 50)))}};
    }
    // Buttons are 36 wide with a gap of 8, hence the step of 44: button 2 spans 108 to 144. Each
    // gets its four faces in state order, then the mask.
    for (int i = 0; i < kButtonCount; ++i)
        items_[kButtonsFirst + i] = {
            {20 + 44 * i, 60, 56 + 44 * i, 96},
            {B(ButtonFace(i, 0)), B(ButtonFace(i, 1)), B(ButtonFace(i, 2)), B(ButtonFace(i, 3)), B(ButtonMask())}};
    // Made once and used as the fifth picture of both sliders, after their four thumbs.
    const SkinPicture fill = B(VerticalGradient(4, 16, QColor(255, 170, 40), QColor(200, 100, 0)));
    for (SkinId id : {kVolumeSlider, kPositionSlider})
        items_[id] = {{20, 120, 380, 136},
                      {B(Thumb(QColor(200, 205, 215))), B(Thumb(QColor(255, 255, 255))),
                       B(Thumb(QColor(120, 180, 255))), B(Thumb(QColor(110, 110, 110))), fill}};
    items_[kSensorPanel] = {{0, 0, 420, 160}, {B(VerticalGradient(420, 160, QColor(58, 48, 56), QColor(30, 24, 30)))}};
    {
        // The size equals the rectangle below, 410 - 10 by 150 - 30, so the grid lines keep their
        // spacing of 40 and 30 pixels without scaling.
        QImage bg = Canvas(400, 120, QColor(16, 20, 28));
        QPainter p(&bg);
        p.setPen(QColor(40, 50, 66));
        for (int x = 0; x < 400; x += 40) p.drawLine(x, 0, x, 120);
        for (int y = 0; y < 120; y += 30) p.drawLine(0, y, 400, y);
        items_[kSensorGraph] = {{10, 30, 410, 150}, {B(bg)}};
    }
    items_[kPlaylistBar] = {{0, 0, 420, 24},
                            {B(VerticalGradient(12, 24, QColor(110, 90, 100), QColor(60, 48, 56))),
                             B(VerticalGradient(6, 24, QColor(100, 82, 92), QColor(56, 44, 52))),
                             B(VerticalGradient(12, 24, QColor(80, 64, 72), QColor(40, 32, 38)))}};
    // The picture is 3 pixels high for a rectangle of 200, so it has to be repeated or stretched
    // to fill the side.
    items_[kPlaylistSide] = {{0, 0, 6, 200}, {B(VerticalGradient(6, 3, QColor(70, 60, 66), QColor(50, 40, 46)))}};
    {
        const QColor bar(76, 85, 118);
        // Thirteen pictures in a fixed order: three that are 18 high, then the left and right
        // arrows with two 14 high pieces, then the 14 wide pieces around the up and down arrows.
        // Inserting one shifts the meaning of those after it.
        items_[kPlaylistList] = {
            {0, 0, 420, 220},
            {B(VerticalGradient(4, 18, QColor(120, 110, 118), QColor(70, 60, 66))),
             B(VerticalGradient(8, 18, QColor(100, 90, 98), QColor(60, 50, 56))),
             B(VerticalGradient(2, 18, QColor(40, 32, 38), QColor(30, 24, 28))), B(Arrow(14, 14, 2, bar)),
             B(Arrow(14, 14, 3, bar)), B(VerticalGradient(30, 14, QColor(150, 160, 200), QColor(100, 110, 150))),
             B(VerticalGradient(8, 14, QColor(60, 66, 92), QColor(50, 56, 80))),
             B(VerticalGradient(14, 4, QColor(110, 118, 150), QColor(90, 98, 130))),
             B(VerticalGradient(14, 4, QColor(90, 98, 130), QColor(110, 118, 150))), B(Arrow(14, 14, 0, bar)),
             B(Arrow(14, 14, 1, bar)), B(VerticalGradient(14, 8, QColor(56, 62, 88), QColor(56, 62, 88))),
             B(VerticalGradient(14, 30, QColor(150, 160, 200), QColor(100, 110, 150)))}};
    }
    // Three pictures as high as the combo, the last with the down arrow, then four thin pieces in
    // one flat colour.
    items_[kCardCombo] = {
        {0, 0, 220, 24},
        {B(VerticalGradient(6, 24, QColor(120, 128, 160), QColor(80, 86, 110))),
         B(VerticalGradient(4, 24, QColor(230, 232, 240), QColor(200, 204, 216))),
         B(Arrow(20, 24, 1, QColor(80, 90, 130))), B(VerticalGradient(4, 3, QColor(80, 86, 110), QColor(80, 86, 110))),
         B(VerticalGradient(3, 4, QColor(80, 86, 110), QColor(80, 86, 110))),
         B(VerticalGradient(3, 4, QColor(80, 86, 110), QColor(80, 86, 110))),
         B(VerticalGradient(4, 3, QColor(80, 86, 110), QColor(80, 86, 110)))}};
}

Rect FixtureSkin::GetRect(SkinId id, const Rect& origin) const {
    auto it = items_.find(id);
    // An unknown id gives a default Rect, not shifted by the origin, so callers need no separate
    // check that the id exists.
    if (it == items_.end()) return {};
    const Rect& r = it->second.rect;
    // Moves the rectangle into the origin's coordinates and keeps its size: kSensorGraph, 10, 30,
    // 410, 150, seen from an origin at 10, 30 becomes 0, 0, 400, 120.
    return {r.left - origin.left, r.top - origin.top, r.right - origin.left, r.bottom - origin.top};
}

std::vector<SkinPicture> FixtureSkin::GetImages(SkinId id) const {
    auto it = items_.find(id);
    // Returns a copy of the list, so a caller may change it without touching the skin; an unknown
    // id gives an empty one.
    return it == items_.end() ? std::vector<SkinPicture>{} : it->second.images;
}

}  // namespace lkv::gallery
