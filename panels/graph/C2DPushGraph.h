// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// Line graph of several pushed value series, each stretched over the whole
// plot width, with a position cursor and three read-outs. A click in the
// plot asks the main view to seek (message 10010).

#include <QColor>
#include <QWidget>

#include <array>
#include <vector>

#include "panels/graph/PushGraphPlot.h"
#include "skin/common/SkinPicture.h"

namespace lkv {

class C2DPushGraph : public QWidget {
    Q_OBJECT

  public:
    explicit C2DPushGraph(QWidget* parent = nullptr);

    // Takes the placeholder's place (parent, geometry, name) and deletes it.
    bool CreateFromPlaceholder(QWidget* placeholder);

    bool AddLine(unsigned lineId, ColorRef colour);
    void RemoveLine(unsigned lineId);
    bool PushValue(int value, unsigned lineId);
    void Redraw();

    void SetPeekTop(int v) { scale_.peekTop = v; }
    void SetPeekBottom(int v) { scale_.peekBottom = v; }
    void SetValueOffset(int v) { scale_.valueOffset = v; }
    void SetBackground(const SkinPicture& picture) { background_ = picture; }
    void SetBackgroundColour(const QColor& c) { backgroundColour_ = c; }
    void SetPlotRect(const Rect& r) { plot_ = r; }
    void SetReadoutRects(const Rect& a, const Rect& b, const Rect& c) { readoutRects_ = {a, b, c}; }
    void SetCursorPosition(int percent) { cursor_ = percent; }
    void SetReadoutValues(float a, float b, float c) { readouts_ = {a, b, c}; }
    // Off when the owner draws the read-outs outside the graph's window.
    void SetReadoutsShown(bool shown) { readoutsShown_ = shown; }
    // Marks across the plot at shares of its width (0 to 1), such as the
    // recording's G-sensor events.
    void SetMarks(std::vector<double> shares, QColor colour);
    const std::vector<double>& marks() const { return marks_; }

    const std::vector<PushGraphLine>& lines() const { return lines_; }
    int cursorPosition() const { return cursor_; }
    const std::array<float, 3>& readoutValues() const { return readouts_; }
    const std::array<Rect, 3>& readoutRects() const { return readoutRects_; }
    const PlotScale& scale() const { return scale_; }
    const Rect& plotRect() const { return plot_; }
    // Paints the whole control into painter (client coordinates).
    void PaintGraph(QPainter& painter) const;

  protected:
    void paintEvent(QPaintEvent* e) override;
    void mousePressEvent(QMouseEvent* e) override;

  private:
    void DrawSeries(QPainter& p) const;
    void DrawCursorAndReadouts(QPainter& p) const;

    std::vector<PushGraphLine> lines_;
    PlotScale scale_;
    Rect plot_;
    int cursor_ = 0;
    std::array<float, 3> readouts_{};
    std::array<Rect, 3> readoutRects_{};
    bool readoutsShown_ = true;
    std::vector<double> marks_;
    QColor markColour_;
    QColor backgroundColour_ = Qt::black;
    SkinPicture background_;
};

}  // namespace lkv
