// SPDX-License-Identifier: GPL-3.0-or-later
#include "app/video/PictureZoomControl.h"

#include <QRectF>

#include <cmath>

namespace lkv::video {

namespace {

// The picture's rectangle in the view: the largest of its shape, centred.
QRectF PictureRect(QSize view, QSize picture) {
    // An empty picture would divide by zero below. Otherwise a 1920x1080 picture in an 800x600
    // view takes the smaller scale, 0.4167, and becomes 800x450, placed 75 down.
    if (view.isEmpty() || picture.isEmpty()) return QRectF(QPointF(0, 0), QSizeF(view));
    const double scale = std::min(double(view.width()) / picture.width(), double(view.height()) / picture.height());
    const QSizeF size(picture.width() * scale, picture.height() * scale);
    return QRectF(QPointF((view.width() - size.width()) / 2, (view.height() - size.height()) / 2), size);
}

}  // namespace

void PictureZoomControl::SetGeometry(QSize view, QSize picture) {
    view_ = view;
    picture_ = picture;
}

// A pointer over the black bars gives a fraction outside 0..1; with no rectangle to measure
// against, the centre is used.
QPointF PictureZoomControl::CropFraction(QPointF pointer) const {
    const QRectF shown = PictureRect(view_, picture_);
    if (shown.isEmpty()) return {0.5, 0.5};
    return {(pointer.x() - shown.left()) / shown.width(), (pointer.y() - shown.top()) / shown.height()};
}

// From factor 1 centred at 0.5, an anchor at fraction 0.75 marks picture point 0.75. At factor 2
// the centre becomes 0.75 - 0.25 / 2 = 0.625, before clamping.
bool PictureZoomControl::ZoomTo(double factor, QPointF anchor) {
    const PictureZoom before = zoom_;
    // The picture point under the anchor, before and after: the centre moves
    // so that it stays put.
    const QPointF inCrop = CropFraction(anchor);
    const double pointX = before.centreX + (inCrop.x() - 0.5) / before.factor;
    const double pointY = before.centreY + (inCrop.y() - 0.5) / before.factor;
    if (Clamped({factor, 0.5, 0.5}).factor == before.factor) return false;  // at a limit
    PictureZoom next;
    next.factor = factor;
    next.centreX = pointX - (inCrop.x() - 0.5) / factor;
    next.centreY = pointY - (inCrop.y() - 0.5) / factor;
    zoom_ = Clamped(next);
    if (!zoom_.Zoomed()) zoom_ = {};
    return !(zoom_ == before);
}

bool PictureZoomControl::Wheel(double notches, QPointF pointer) {
    if (notches == 0 || !std::isfinite(notches)) return false;
    return ZoomTo(zoom_.factor * std::pow(kStep, notches), pointer);
}

bool PictureZoomControl::StepAboutCentre(int steps) {
    return ZoomTo(zoom_.factor * std::pow(kStep, steps), QPointF(view_.width() / 2.0, view_.height() / 2.0));
}

void PictureZoomControl::BeginDrag(QPointF pointer) { dragFrom_ = pointer; }

bool PictureZoomControl::DragTo(QPointF pointer) {
    if (!dragFrom_) return false;
    const QRectF shown = PictureRect(view_, picture_);
    const QPointF moved = pointer - *dragFrom_;
    // Moved on even when not zoomed, so zooming in during a drag does not make the picture jump.
    dragFrom_ = pointer;
    if (!zoom_.Zoomed() || shown.isEmpty()) return false;
    const PictureZoom before = zoom_;
    PictureZoom next = zoom_;
    // The crop moves against the pointer: 80 pixels right on an 800 wide picture at factor 2 shift
    // the centre by 80 / 800 / 2 = 0.05 to the left.
    next.centreX -= moved.x() / shown.width() / zoom_.factor;
    next.centreY -= moved.y() / shown.height() / zoom_.factor;
    zoom_ = Clamped(next);
    return !(zoom_ == before);
}

}  // namespace lkv::video
