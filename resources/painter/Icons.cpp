// SPDX-License-Identifier: GPL-3.0-or-later
#include "Icons.h"

#include <QPainterPath>
#include <QPolygonF>

#include <cmath>

namespace lkv::skinpaint {

namespace {

// Glyphs are designed on a 24-unit grid and scaled into the box.
void Setup(QPainter& p, const QRectF& box) {
    // The shorter side sets the scale and the grid is centred along the longer one. The
    // translation comes first so that it is in the caller's units: a 48 x 30 box at the origin
    // gives side 30, offset (9, 0) and scale 1.25, which puts grid point (12, 12) at (24, 15), the
    // box's centre.
    const double side = std::min(box.width(), box.height());
    p.translate(box.center().x() - side / 2, box.center().y() - side / 2);
    p.scale(side / 24.0, side / 24.0);
}

// After Setup the width counts in grid units, so it grows with the box: 2 becomes 4 in a 48-unit
// box. Round caps reach half the width past the end points, so lines need that much room at the
// grid's edge.
QPen Stroke(const QColor& c, double width = 2.0) {
    QPen pen(c, width);
    pen.setCapStyle(Qt::RoundCap);
    pen.setJoinStyle(Qt::RoundJoin);
    return pen;
}

// x, y, w and h give the bounding box, with the tip halfway down one side; the Play call puts it
// at (19.5, 12). Pen and brush are whatever the painter holds, so callers rely on the plain fill
// DrawGlyph sets up.
void Triangle(QPainter& p, double x, double y, double w, double h, bool right = true) {
    QPolygonF poly;
    if (right)
        poly << QPointF(x, y) << QPointF(x + w, y + h / 2) << QPointF(x, y + h);
    else
        poly << QPointF(x + w, y) << QPointF(x, y + h / 2) << QPointF(x + w, y + h);
    p.drawPolygon(poly);
}

}  // namespace

// Each case starts with no pen and a brush in the glyph's colour; outline glyphs swap these for a
// Stroke pen. Holes are cut with CompositionMode_Clear, which also wipes what the target already
// held there, so a background meant to show through has to be put under the glyph afterwards.
void DrawGlyph(QPainter& p, Glyph glyph, const QRectF& box, const QColor& color) {
    p.save();
    p.setRenderHint(QPainter::Antialiasing);
    Setup(p, box);
    p.setPen(Qt::NoPen);
    p.setBrush(color);
    // There is no default, so a value without a case draws nothing and still reaches the restore
    // at the end.
    switch (glyph) {
        case Glyph::Play: Triangle(p, 7.5, 5, 12, 14); break;
        case Glyph::Pause:
            p.drawRoundedRect(QRectF(6.5, 5, 4, 14), 1, 1);
            p.drawRoundedRect(QRectF(13.5, 5, 4, 14), 1, 1);
            break;
        case Glyph::Stop: p.drawRoundedRect(QRectF(6, 6, 12, 12), 1.5, 1.5); break;
        // Previous and Next mirror each other about x = 12: the bar at 5 to 7.5 here becomes 16.5
        // to 19 there. Change the two together.
        case Glyph::Previous:
            p.drawRect(QRectF(5, 6, 2.5, 12));
            Triangle(p, 8, 6, 11, 12, false);
            break;
        case Glyph::Next:
            Triangle(p, 5, 6, 11, 12);
            p.drawRect(QRectF(16.5, 6, 2.5, 12));
            break;
        case Glyph::StepFrame:  // one frame on: a frame edge, then a short step
            p.drawRect(QRectF(5, 6, 2.2, 12));
            p.drawRect(QRectF(8.8, 6, 2.2, 12));
            Triangle(p, 12.5, 6.5, 8, 11);
            break;
        case Glyph::Camera: {
            QPainterPath body;
            body.addRoundedRect(QRectF(3, 7, 18, 13), 2.5, 2.5);
            body.addRect(QRectF(8, 4.5, 8, 3));
            // The hump ends at y = 7.5 and the body begins at 7. Under the path's odd-even fill
            // that shared strip would be left as a gap; simplified() merges both into one outline.
            p.drawPath(body.simplified());
            p.setBrush(Qt::NoBrush);
            p.setPen(Stroke(QColor(0, 0, 0, 0), 0));
            p.setCompositionMode(QPainter::CompositionMode_Clear);
            // Clear takes only the shape's coverage, so the colour does not matter, but there must
            // be a brush or the inside would stay filled.
            p.setBrush(Qt::black);
            p.drawEllipse(QPointF(12, 13.5), 4.2, 4.2);
            // Normal drawing has to be back before the inner dot, or the dot would be erased too.
            // What stays clear is a ring 1.8 wide, from radius 2.4 to 4.2.
            p.setCompositionMode(QPainter::CompositionMode_SourceOver);
            p.setBrush(color);
            p.drawEllipse(QPointF(12, 13.5), 2.4, 2.4);
            break;
        }
        case Glyph::MapPin: {
            QPainterPath pin;
            pin.moveTo(12, 21.5);
            pin.cubicTo(7, 15, 5, 12.5, 5, 9.5);
            // The arc starts at 180 degrees, which is (5, 9.5), exactly where the curve before it
            // ended, so no joining line appears. The negative sweep runs clockwise over the top to
            // (19, 9.5), where the next curve takes over.
            pin.arcTo(QRectF(5, 2.5, 14, 14), 180, -180);
            pin.cubicTo(19, 12.5, 17, 15, 12, 21.5);
            p.drawPath(pin);
            p.setCompositionMode(QPainter::CompositionMode_Clear);
            p.drawEllipse(QPointF(12, 9.5), 2.6, 2.6);
            p.setCompositionMode(QPainter::CompositionMode_SourceOver);
            break;
        }
        case Glyph::Wave: {
            // drawPath would fill even this open line as if its ends were joined, so the brush
            // must be off.
            p.setBrush(Qt::NoBrush);
            p.setPen(Stroke(color, 2.2));
            QPainterPath w;
            w.moveTo(2, 12);
            w.lineTo(6, 12);
            w.lineTo(8.5, 5);
            w.lineTo(12, 19);
            w.lineTo(15, 8);
            w.lineTo(17.5, 14);
            w.lineTo(22, 12);
            p.drawPath(w);
            break;
        }
        case Glyph::Report: {
            p.setBrush(Qt::NoBrush);
            p.setPen(Stroke(color, 2));
            QPainterPath doc;
            doc.moveTo(14, 3);
            doc.lineTo(6, 3);
            doc.lineTo(6, 21);
            doc.lineTo(18, 21);
            doc.lineTo(18, 7);
            // Closing the path draws the slanted edge from (18, 7) back to (14, 3), the cut corner
            // that the two thinner fold lines below complete.
            doc.closeSubpath();
            p.drawPath(doc);
            p.drawLine(QPointF(9, 11), QPointF(15, 11));
            p.drawLine(QPointF(9, 14.5), QPointF(15, 14.5));
            p.drawLine(QPointF(9, 18), QPointF(13, 18));
            p.setPen(Stroke(color, 1.6));
            p.drawLine(QPointF(14, 3), QPointF(14, 7));
            p.drawLine(QPointF(14, 7), QPointF(18, 7));
            break;
        }
        case Glyph::ZoomMap: {
            p.setBrush(Qt::NoBrush);
            p.setPen(Stroke(color, 2));
            p.drawEllipse(QPointF(10.5, 10.5), 6, 6);
            // The circle's edge at 45 degrees lies at about 10.5 + 6 x 0.707 = 14.7, so the handle
            // starts right on its outline.
            p.drawLine(QPointF(15, 15), QPointF(20.5, 20.5));
            p.drawLine(QPointF(8, 10.5), QPointF(13, 10.5));
            p.drawLine(QPointF(10.5, 8), QPointF(10.5, 13));
            break;
        }
        case Glyph::Playlist:
            p.drawRoundedRect(QRectF(4, 6, 16, 2.4), 1, 1);
            p.drawRoundedRect(QRectF(4, 11, 16, 2.4), 1, 1);
            p.drawRoundedRect(QRectF(4, 16, 10, 2.4), 1, 1);
            break;
        case Glyph::Close:
            p.setPen(Stroke(color, 2.2));
            p.drawLine(QPointF(7, 7), QPointF(17, 17));
            p.drawLine(QPointF(17, 7), QPointF(7, 17));
            break;
        case Glyph::Maximize:
            p.setBrush(Qt::NoBrush);
            p.setPen(Stroke(color, 2));
            p.drawRect(QRectF(6.5, 6.5, 11, 11));
            break;
        case Glyph::Minimize:
            p.setPen(Stroke(color, 2.2));
            p.drawLine(QPointF(7, 16), QPointF(17, 16));
            break;
        case Glyph::Gear: {
            QPainterPath gear;
            // One tooth is drawn pointing up and turned in steps of 45 degrees; save and restore
            // keep the turns from adding up. A tooth spans radius 4.5 to 9.5 and the disc below
            // has radius 6.5, so they overlap without a gap and 3 units stand out.
            for (int i = 0; i < 8; ++i) {
                p.save();
                p.translate(12, 12);
                p.rotate(i * 45);
                p.drawRoundedRect(QRectF(-2, -9.5, 4, 5), 1, 1);
                p.restore();
            }
            p.drawEllipse(QPointF(12, 12), 6.5, 6.5);
            p.setCompositionMode(QPainter::CompositionMode_Clear);
            p.drawEllipse(QPointF(12, 12), 2.6, 2.6);
            p.setCompositionMode(QPainter::CompositionMode_SourceOver);
            break;
        }
        case Glyph::Info:
            p.setBrush(Qt::NoBrush);
            p.setPen(Stroke(color, 2));
            p.drawEllipse(QPointF(12, 12), 8.5, 8.5);
            p.drawLine(QPointF(12, 11), QPointF(12, 16.5));
            p.setPen(Qt::NoPen);
            p.setBrush(color);
            p.drawEllipse(QPointF(12, 7.6), 1.3, 1.3);
            break;
        case Glyph::Card: {
            QPainterPath card;
            card.moveTo(7, 3);
            card.lineTo(18, 3);
            card.lineTo(18, 21);
            card.lineTo(5, 21);
            card.lineTo(5, 5);
            card.closeSubpath();
            p.drawPath(card);
            p.setCompositionMode(QPainter::CompositionMode_Clear);
            // The slots start at x = 8, 10.5, 13 and 15.5; the last ends at 16.9, inside the
            // card's edge at 18.
            for (int i = 0; i < 4; ++i) p.drawRect(QRectF(8 + i * 2.5, 5, 1.4, 4));
            p.setCompositionMode(QPainter::CompositionMode_SourceOver);
            break;
        }
        case Glyph::Plus:
            p.setPen(Stroke(color, 2.4));
            p.drawLine(QPointF(12, 6), QPointF(12, 18));
            p.drawLine(QPointF(6, 12), QPointF(18, 12));
            break;
        case Glyph::Minus:
            p.setPen(Stroke(color, 2.4));
            p.drawLine(QPointF(6, 12), QPointF(18, 12));
            break;
        case Glyph::Volume: {
            QPolygonF cone;
            cone << QPointF(4, 9) << QPointF(8, 9) << QPointF(13, 4.5) << QPointF(13, 19.5) << QPointF(8, 15)
                 << QPointF(4, 15);
            p.drawPolygon(cone);
            p.setBrush(Qt::NoBrush);
            p.setPen(Stroke(color, 1.8));
            // drawArc counts in sixteenths of a degree, with 0 at three o'clock and positive
            // angles counter-clockwise. Both waves therefore run from -50 to +50 degrees, opening
            // to the right evenly about y = 12.
            p.drawArc(QRectF(11, 7, 8, 10), -50 * 16, 100 * 16);
            p.drawArc(QRectF(11, 4, 11, 16), -50 * 16, 100 * 16);
            break;
        }
        case Glyph::Speed:
            p.setBrush(Qt::NoBrush);
            p.setPen(Stroke(color, 2));
            // The rectangle's centre is (12, 13.5), which is also the needle's foot, so the dial
            // is the upper half circle around it. The hub comes last to cover the needle's round
            // end.
            p.drawArc(QRectF(3.5, 5, 17, 17), 0, 180 * 16);
            p.drawLine(QPointF(12, 13.5), QPointF(16.5, 8.5));
            p.setPen(Qt::NoPen);
            p.setBrush(color);
            p.drawEllipse(QPointF(12, 13.5), 2, 2);
            break;
        case Glyph::Brightness:
            p.drawEllipse(QPointF(12, 12), 4, 4);
            p.setPen(Stroke(color, 1.8));
            for (int i = 0; i < 8; ++i) {
                // Rays run from radius 6.5 to 9, clear of the disc of radius 4 even with their
                // round caps. For i = 1 the ray goes from about (16.6, 16.6) to (18.4, 18.4), down
                // and right because y grows downwards.
                const double a = i * M_PI / 4;
                p.drawLine(QPointF(12 + 6.5 * std::cos(a), 12 + 6.5 * std::sin(a)),
                           QPointF(12 + 9 * std::cos(a), 12 + 9 * std::sin(a)));
            }
            break;
        case Glyph::Save: {
            p.drawRoundedRect(QRectF(4, 4, 16, 16), 2, 2);
            p.setCompositionMode(QPainter::CompositionMode_Clear);
            // This cut begins at the body's top edge and the next one ends at its bottom edge, y =
            // 20, so both are open notches rather than closed holes.
            p.drawRect(QRectF(7.5, 4, 9, 5.5));
            p.drawRoundedRect(QRectF(7, 13, 10, 7), 1, 1);
            p.setCompositionMode(QPainter::CompositionMode_SourceOver);
            break;
        }
        case Glyph::Print:
            p.drawRoundedRect(QRectF(3, 9, 18, 8), 2, 2);
            p.setBrush(Qt::NoBrush);
            p.setPen(Stroke(color, 1.8));
            p.drawRect(QRectF(7, 4, 10, 5));
            p.setPen(Qt::NoPen);
            p.setBrush(color);
            // The lower sheet overlaps the body, which ends at y = 17, by two units and sticks out
            // four below it.
            p.drawRect(QRectF(7, 15, 10, 6));
            break;
        case Glyph::ZoomIn:
        case Glyph::ZoomOut:
            p.setBrush(Qt::NoBrush);
            p.setPen(Stroke(color, 2));
            p.drawEllipse(QPointF(10.5, 10.5), 6.5, 6.5);
            p.drawLine(QPointF(15.5, 15.5), QPointF(21, 21));
            p.drawLine(QPointF(7.5, 10.5), QPointF(13.5, 10.5));
            // The two zoom glyphs differ only in this upright bar, which turns the minus into a
            // plus.
            if (glyph == Glyph::ZoomIn) p.drawLine(QPointF(10.5, 7.5), QPointF(10.5, 13.5));
            break;
        case Glyph::Original:
            p.setBrush(Qt::NoBrush);
            p.setPen(Stroke(color, 1.8));
            p.drawRect(QRectF(3.5, 5.5, 17, 13));
            p.setPen(Qt::NoPen);
            p.setBrush(color);
            // Two upright bars with a pair of dots between them read as 1:1 inside the frame.
            p.drawRect(QRectF(7.5, 9, 1.8, 6));
            p.drawRect(QRectF(15, 9, 1.8, 6));
            p.drawEllipse(QPointF(12.2, 10.2), 1, 1);
            p.drawEllipse(QPointF(12.2, 13.8), 1, 1);
            break;
        case Glyph::Defog: {
            QPainterPath drop;
            drop.moveTo(12, 3);
            drop.cubicTo(16, 9, 18, 12, 18, 15);
            // Starting at 0 degrees, (18, 15), the arc continues the right side without a break
            // and sweeps clockwise through the bottom to (6, 15), where the left side begins.
            drop.arcTo(QRectF(6, 9, 12, 12), 0, -180);
            drop.cubicTo(6, 12, 8, 9, 12, 3);
            p.drawPath(drop);
            p.setCompositionMode(QPainter::CompositionMode_Clear);
            p.drawEllipse(QPointF(10, 15.5), 1.6, 2.4);
            p.setCompositionMode(QPainter::CompositionMode_SourceOver);
            break;
        }
        case Glyph::Check:
            p.setBrush(Qt::NoBrush);
            p.setPen(Stroke(color, 2.6));
            p.drawPolyline(QPolygonF() << QPointF(6, 12.5) << QPointF(10.5, 17) << QPointF(18.5, 7.5));
            break;
        case Glyph::Lock:
            p.drawRoundedRect(QRectF(5, 10.5, 14, 10.5), 2, 2);
            p.setBrush(Qt::NoBrush);
            p.setPen(Stroke(color, 2.2));
            p.drawArc(QRectF(8, 3.5, 8, 10), 0, 180 * 16);
            // The arc's ends are at (8, 8.5) and (16, 8.5); these legs carry it down to the body's
            // top at 10.5.
            p.drawLine(QPointF(8, 8.5), QPointF(8, 10.5));
            p.drawLine(QPointF(16, 8.5), QPointF(16, 10.5));
            // The pen goes off before the keyhole is cut, since its outline would be cleared as
            // well and widen the hole by 1.1 units all round.
            p.setPen(Qt::NoPen);
            p.setCompositionMode(QPainter::CompositionMode_Clear);
            p.setBrush(Qt::black);
            p.drawEllipse(QPointF(12, 15), 1.6, 1.6);
            p.setCompositionMode(QPainter::CompositionMode_SourceOver);
            break;
        case Glyph::Globe:
            p.setBrush(Qt::NoBrush);
            p.setPen(Stroke(color, 1.6));
            p.drawEllipse(QPointF(12, 12), 8.5, 8.5);
            // This meridian is given as a rectangle, 3.5 to 20.5 in height, so it touches the
            // outer circle of radius 8.5 at top and bottom.
            p.drawEllipse(QRectF(8, 3.5, 8, 17));
            p.drawLine(QPointF(3.5, 12), QPointF(20.5, 12));
            break;
    }
    // Gives the caller back its own transform, pen, brush, render hints and composition mode.
    p.restore();
}

}  // namespace lkv::skinpaint
