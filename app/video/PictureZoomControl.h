// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// Zoom and pan of the picture in a video window: the wheel zooms about the
// pointer, a drag pans, + and - zoom about the centre, 0 shows the whole
// picture. Pure arithmetic over the window's size and the picture's shape;
// the window hands it its events and applies the zoom it gives.

#include <QPointF>
#include <QSize>

#include <optional>

#include "render/PictureZoom.h"

namespace lkv::video {

class PictureZoomControl {
  public:
    // Each wheel notch or key press multiplies or divides the factor by this.
    static constexpr double kStep = 1.25;

    // view: the window's size; picture: the shape of the whole picture. The
    // picture is letterboxed into the view, so only that rectangle maps to it.
    void SetGeometry(QSize view, QSize picture);
    const PictureZoom& Zoom() const { return zoom_; }
    // The zoom the player has now (another recording starts at 1×).
    void Set(const PictureZoom& zoom) { zoom_ = Clamped(zoom); }
    void Reset() { zoom_ = {}; }

    // notches > 0 zooms in; the picture point under pointer stays under it.
    // True when the zoom changed.
    bool Wheel(double notches, QPointF pointer);
    bool StepAboutCentre(int steps);
    // A drag: the picture follows the pointer. Begin at the press.
    void BeginDrag(QPointF pointer);
    bool DragTo(QPointF pointer);
    void EndDrag() { dragFrom_.reset(); }
    bool Dragging() const { return dragFrom_.has_value(); }

  private:
    // Where a view point lies in the shown crop, as fractions of the crop
    // (0..1 inside the picture's rectangle).
    QPointF CropFraction(QPointF pointer) const;
    bool ZoomTo(double factor, QPointF anchor);  // anchor in view coordinates

    QSize view_{640, 480};
    QSize picture_{640, 480};
    PictureZoom zoom_;
    std::optional<QPointF> dragFrom_;
};

}  // namespace lkv::video
