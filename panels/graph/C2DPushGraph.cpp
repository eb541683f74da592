// SPDX-License-Identifier: GPL-3.0-or-later
#include "panels/graph/C2DPushGraph.h"

#include <QMouseEvent>
#include <QPainter>

#include <algorithm>

#include "panels/graph/ReadoutText.h"
#include "platform/messages/MainViewHandle.h"
#include "skin/controls/CPainter.h"

namespace lkv {

// Stores pushed values per series and paints them in layers: background, series, marks, cursor,
// read-outs. AddLine must come before PushValue for the same id. A value is converted through
// scale_ as it is pushed and is not converted again if scale_ changes later. Pushing does not
// repaint; Redraw does. The attributes set here tell Qt to erase nothing beforehand, so each paint
// has to supply the whole picture.
C2DPushGraph::C2DPushGraph(QWidget* parent) : QWidget(parent) {
    setAttribute(Qt::WA_OpaquePaintEvent);
    setAttribute(Qt::WA_NoSystemBackground);
}

bool C2DPushGraph::CreateFromPlaceholder(QWidget* placeholder) {
    // Without a parent there is no place to take over; the placeholder is then left as it was.
    if (!placeholder || !placeholder->parentWidget()) return false;
    setParent(placeholder->parentWidget());
    setGeometry(placeholder->geometry());
    setObjectName(placeholder->objectName());
    // Works only between siblings, so it has to follow setParent. It gives the graph the
    // placeholder's depth among them.
    stackUnder(placeholder);
    show();
    // The caller's pointer is invalid from here on, as are those to the placeholder's children.
    delete placeholder;
    return true;
}

bool C2DPushGraph::AddLine(unsigned lineId, ColorRef colour) {
    // Ids are not checked for duplicates: a second series with the same id is added beside the
    // first and receives the later values.
    lines_.push_back(PushGraphLine{colour, lineId, false, {}});
    return true;
}

void C2DPushGraph::RemoveLine(unsigned lineId) {
    std::erase_if(lines_, [lineId](const PushGraphLine& l) { return l.lineId == lineId; });
}

bool C2DPushGraph::PushValue(int value, unsigned lineId) {
    // The last-added series of that id wins.
    auto it =
        std::find_if(lines_.rbegin(), lines_.rend(), [lineId](const PushGraphLine& l) { return l.lineId == lineId; });
    if (it == lines_.rend()) return false;
    it->magnitudes.push_back(scale_.Stored(value));
    return true;
}

// Paints at once instead of queueing, so values are best pushed together before one call.
void C2DPushGraph::Redraw() { repaint(); }

void C2DPushGraph::DrawSeries(QPainter& p) const {
    std::size_t n = 0;
    // The longest series sets n, which is passed on for every line.
    for (const auto& line : lines_) n = std::max(n, line.magnitudes.size());
    if (n == 0) return;
    std::vector<QLine> segments;
    for (const auto& line : lines_) {
        const std::vector<QPoint> points = SeriesPolyline(line.magnitudes, n, plot_, scale_);
        // Separate segments: a wide pen on one long polyline makes the painter
        // fill one self-crossing outline, several times slower than the segments.
        segments.clear();
        // Starts at the second point, so a series with one point or none draws nothing.
        for (std::size_t i = 1; i < points.size(); ++i) segments.emplace_back(points[i - 1], points[i]);
        p.setPen(QPen(ToQColor(line.colour), 2));
        p.drawLines(segments.data(), static_cast<int>(segments.size()));
    }
}

void C2DPushGraph::SetMarks(std::vector<double> shares, QColor colour) {
    // Setting the same marks again costs no repaint.
    if (shares == marks_ && colour == markColour_) return;
    marks_ = std::move(shares);
    markColour_ = colour;
    update();
}

void C2DPushGraph::DrawCursorAndReadouts(QPainter& p) const {
    // Dashed, under the cursor's solid line, so that both read at once.
    p.setPen(QPen(markColour_, 1, Qt::DashLine));
    for (const double share : marks_) {
        // Shares outside 0 to 1 land on the plot's edge. With left 10 and width 200, a share of
        // 0.25 is drawn at 60.
        const int mx = plot_.left + int(plot_.width() * std::clamp(share, 0.0, 1.0));
        p.drawLine(mx, plot_.top, mx, plot_.bottom);
    }
    // Multiplies before the integer division: width 250 at 33 percent gives 82, while 33 / 100
    // alone would be 0.
    const int x = plot_.left + plot_.width() * cursor_ / 100;
    p.setPen(QPen(QColor(125, 125, 125), 1));
    p.drawLine(x, plot_.top, x, plot_.bottom);
    if (readoutsShown_) {
        // The read-outs get the colour at the first one's top left corner. The bounds check
        // matters because pixel() is not valid outside the image.
        const QPoint at = readoutRects_[0].toQRect().topLeft();
        const QColor under = !background_.isNull() && background_.opaque().rect().contains(at)
                                 ? QColor(background_.opaque().pixel(at))
                                 : backgroundColour_;
        DrawReadouts(p, readoutRects_, readouts_, under);
    }
}

void C2DPushGraph::PaintGraph(QPainter& p) const {
    // Callers may pass their own painter, so the clip and pens set here are undone at the end.
    p.save();
    p.setClipRect(rect());
    if (!background_.isNull())
        CPainter(p).DrawBitmap(background_, 0, 0);
    else
        p.fillRect(rect(), backgroundColour_);
    DrawSeries(p);
    DrawCursorAndReadouts(p);
    p.restore();
}

void C2DPushGraph::paintEvent(QPaintEvent*) {
    // An empty size would make a null image, on which no painter can begin.
    if (size().isEmpty()) return;
    QImage buffer(size(), QImage::Format_RGB32);
    {
        // The inner scope ends this painter before the buffer is drawn to the widget.
        QPainter p(&buffer);
        PaintGraph(p);
    }
    QPainter(this).drawImage(0, 0, buffer);
}

void C2DPushGraph::mousePressEvent(QMouseEvent* e) {
    const QPoint pos = e->position().toPoint();
    if (e->button() == Qt::LeftButton && plot_.contains(pos.x(), pos.y()))
        SendToMainView({msg::WM_VIEW_GRAPH_SEEK, 0, SeekFraction(pos.x(), plot_)});
    // QWidget ignores the press, so Qt offers it to the parent as well, whether or not it caused a
    // seek.
    QWidget::mousePressEvent(e);
}

}  // namespace lkv
