// SPDX-License-Identifier: GPL-3.0-or-later
#include "render/Overlay.h"

#include <QPainter>
#include <QPen>

namespace lkv {

// Holds the shapes, texts and bitmaps drawn over a picture and paints them with QPainter. Each
// overlay keeps its own data and sets the pen, font or opacity it needs when drawn, in whatever
// coordinate space the painter already has. OverlayStore owns them by id behind one lock, and
// since DrawAll walks the map in ascending order, higher ids end up on top.
QColor Overlay::PenColour() const { return QColor::fromRgba(colour_); }

LineOverlay::LineOverlay(int x1, int y1, int x2, int y2, int width, std::uint32_t rgb, std::uint8_t alpha)
    : Overlay(rgb, alpha), x1_(float(x1)), y1_(float(y1)), x2_(float(x2)), y2_(float(y2)), width_(width) {}

void LineOverlay::Draw(QPainter& painter) const {
    painter.setPen(QPen(PenColour(), width_));
    painter.drawLine(QPointF(x1_, y1_), QPointF(x2_, y2_));
}

PolylineOverlay::PolylineOverlay(QPolygon closedPath, int width, std::uint32_t rgb, std::uint8_t alpha)
    : Overlay(rgb, alpha), path_(std::move(closedPath)), width_(width) {}

void PolylineOverlay::Draw(QPainter& painter) const {
    painter.setPen(QPen(PenColour(), width_));
    painter.drawPolyline(path_);
}

RectangleOverlay::RectangleOverlay(int left, int top, int right, int bottom, int width, std::uint32_t rgb,
                                   std::uint8_t alpha)
    : PolylineOverlay(QPolygon({QPoint(left, top), QPoint(right, top), QPoint(right, bottom), QPoint(left, bottom),
                                QPoint(left, top)}),
                      width, rgb, alpha) {}

static QPolygon Closed(QPolygon points) {
    // Repeats the first point to close the outline; an empty polygon has no first point and stays
    // empty.
    if (!points.isEmpty()) points.append(points.first());
    return points;
}

PolygonOverlay::PolygonOverlay(const QPolygon& points, int width, std::uint32_t rgb, std::uint8_t alpha)
    : PolylineOverlay(Closed(points), width, rgb, alpha) {}

TextOverlay::TextOverlay(const QString (&texts)[2], const QRect (&rects)[2], int fontHeight, const QString& face,
                         std::uint32_t rgb, std::uint8_t alpha)
    : Overlay(rgb, alpha), texts_{texts[0], texts[1]}, rects_{rects[0], rects[1]}, font_(face) {
    // Qt accepts only pixel sizes above zero, so smaller heights become 1.
    font_.setPixelSize(fontHeight > 0 ? fontHeight : 1);
    font_.setWeight(QFont::DemiBold);  // 600
    font_.setItalic(false);
}

void TextOverlay::Draw(QPainter& painter) const {
    painter.setFont(font_);
    painter.setPen(PenColour());
    for (int i = 0; i < 2; ++i)
        if (!texts_[i].isEmpty()) painter.drawText(rects_[i], Qt::AlignLeft | Qt::AlignTop, texts_[i]);
}

// The white passed to the base is not used in drawing; only alpha_ is.
BitmapOverlay::BitmapOverlay(QImage image, std::uint8_t alpha, int x, int y)
    : Overlay(0xFFFFFF, alpha), image_(std::move(image)), x_(x), y_(y) {}

void BitmapOverlay::Draw(QPainter& painter) const {
    const qreal opacity = painter.opacity();
    // This scales the image's own alpha: 128 gives about 0.5. The earlier opacity is put back
    // afterwards so that the next overlay is not faded too.
    painter.setOpacity(alpha_ / 255.0);
    painter.drawImage(QPoint(x_, y_), image_);
    painter.setOpacity(opacity);
}

OverlayStore::~OverlayStore() { RemoveAll(); }

void OverlayStore::Put(std::uint16_t id, std::unique_ptr<Overlay> overlay) {
    std::lock_guard guard(lock_);
    // A new id gets an empty slot here, hence the null test. An old overlay is released before the
    // assignment destroys it.
    auto& slot = overlays_[id];
    if (slot) slot->Release();
    slot = std::move(overlay);
}

void OverlayStore::Remove(std::uint16_t id) {
    std::lock_guard guard(lock_);
    auto it = overlays_.find(id);
    if (it == overlays_.end()) return;
    it->second->Release();
    overlays_.erase(it);
}

void OverlayStore::RemoveAll() {
    std::lock_guard guard(lock_);
    for (auto& [id, overlay] : overlays_) overlay->Release();
    overlays_.clear();
}

std::size_t OverlayStore::Count() const {
    std::lock_guard guard(lock_);
    return overlays_.size();
}

void OverlayStore::DrawAll(QPainter& painter) const {
    // Held for the whole drawing, so Put and Remove wait until it ends. A Draw must not call the
    // store, as this mutex is not recursive.
    std::lock_guard guard(lock_);
    for (const auto& [id, overlay] : overlays_) overlay->Draw(painter);
}

const Overlay* OverlayStore::Find(std::uint16_t id) const {
    std::lock_guard guard(lock_);
    auto it = overlays_.find(id);
    return it == overlays_.end() ? nullptr : it->second.get();
}

}  // namespace lkv
