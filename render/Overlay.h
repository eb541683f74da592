// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// The overlays a renderer draws over its picture, in 640 x 480 picture space.

#include <QColor>
#include <QFont>
#include <QImage>
#include <QPolygon>
#include <QRect>
#include <QString>

#include <cstdint>
#include <map>
#include <memory>
#include <mutex>

class QPainter;

namespace lkv {

class Overlay {
  public:
    Overlay(std::uint32_t rgb, std::uint8_t alpha)
        : colour_((std::uint32_t{alpha} << 24) | (rgb & 0xFFFFFFu)), alpha_(alpha) {}
    virtual ~Overlay() = default;
    virtual void Release() {}
    virtual void Draw(QPainter& painter) const = 0;

    std::uint32_t Colour() const { return colour_; }  // alpha << 24 | rgb

  protected:
    QColor PenColour() const;

    std::uint32_t colour_;
    std::uint8_t alpha_;
};

class LineOverlay : public Overlay {
  public:
    LineOverlay(int x1, int y1, int x2, int y2, int width, std::uint32_t rgb, std::uint8_t alpha);
    void Draw(QPainter& painter) const override;

  private:
    float x1_, y1_, x2_, y2_;
    int width_;
};

// Rectangles and polygons are both closed polylines.
class PolylineOverlay : public Overlay {
  public:
    PolylineOverlay(QPolygon closedPath, int width, std::uint32_t rgb, std::uint8_t alpha);
    void Draw(QPainter& painter) const override;
    const QPolygon& Path() const { return path_; }

  private:
    QPolygon path_;
    int width_;
};

class RectangleOverlay : public PolylineOverlay {
  public:
    RectangleOverlay(int left, int top, int right, int bottom, int width, std::uint32_t rgb, std::uint8_t alpha);
};

class PolygonOverlay : public PolylineOverlay {
  public:
    PolygonOverlay(const QPolygon& points, int width, std::uint32_t rgb, std::uint8_t alpha);
};

class TextOverlay : public Overlay {
  public:
    TextOverlay(const QString (&texts)[2], const QRect (&rects)[2], int fontHeight, const QString& face,
                std::uint32_t rgb, std::uint8_t alpha);
    void Draw(QPainter& painter) const override;

  private:
    QString texts_[2];
    QRect rects_[2];
    QFont font_;
};

class BitmapOverlay : public Overlay {
  public:
    BitmapOverlay(QImage image, std::uint8_t alpha, int x, int y);
    void Draw(QPainter& painter) const override;

  private:
    QImage image_;
    int x_, y_;
};

// Ordered by id; the lock lets the GUI thread change overlays while engine
// threads draw them.
class OverlayStore {
  public:
    virtual ~OverlayStore();

    void Put(std::uint16_t id, std::unique_ptr<Overlay> overlay);
    void Remove(std::uint16_t id);
    void RemoveAll();
    std::size_t Count() const;
    void DrawAll(QPainter& painter) const;
    // For inspection: the overlay under id or null (valid until it changes).
    const Overlay* Find(std::uint16_t id) const;

  private:
    mutable std::mutex lock_;
    std::map<std::uint16_t, std::unique_ptr<Overlay>> overlays_;
};

}  // namespace lkv
