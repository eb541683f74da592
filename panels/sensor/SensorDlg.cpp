// SPDX-License-Identifier: GPL-3.0-or-later
#include "panels/sensor/SensorDlg.h"

#include <QCloseEvent>
#include <QKeyEvent>
#include <QMimeData>
#include <QPainter>

#include "panels/graph/C2DPushGraph.h"
#include "panels/graph/ReadoutText.h"
#include "panels/sensor/SensorScale.h"
#include "panels/sensor/ToolTipWidth.h"
#include "skin/controls/DropFiles.h"
#include "skin/controls/SkinStyle.h"

namespace lkv {
namespace {

// Puts a skin's layout, G-sensor samples and the user's gestures onto one panel. The constructor
// makes the push graph and the read-out strip; LayoutFromSkin then sizes them and creates the
// controls in this table. Samples become graph values in AddSample, while the read-out numbers are
// stored in the graph and painted by the strip. The close button merely hides the panel, but
// Alt+F4 and a window manager's close request go on to the main window.
constexpr std::array kRows{
    ControlRow{SensorDlg::kFace, ControlKind::Static, -1, SensorDlg::kPanelSkin, 0, SKS_BUFFERED | SKS_FRAME, 0x100000,
               false},
    ControlRow{SensorDlg::kClose, ControlKind::Button, 0, SensorDlg::kCloseSkin, 198, SKS_SHAPED | SKS_TRACK_HOVER},
};

// The graph's read-outs drawn on the panel, over the face: their rectangles
// are in the panel's coordinates. Clicks and drags go through to the face.
class ReadoutStrip : public QWidget {
  public:
    // face: the colour of the panel under the texts, which they must stand out from.
    ReadoutStrip(const C2DPushGraph& graph, const QColor& face, QWidget* parent)
        : QWidget(parent), graph_(graph), face_(face) {
        setAttribute(Qt::WA_TransparentForMouseEvents);
    }

  protected:
    void paintEvent(QPaintEvent*) override {
        QPainter p(this);
        // The painter starts at the strip's own corner, so panel coordinates are shifted back by
        // its position: with the strip at (30, 190), a read-out at (40, 200) is drawn at (10, 10).
        p.translate(-pos());
        DrawReadouts(p, graph_.readoutRects(), graph_.readoutValues(), face_);
    }

  private:
    const C2DPushGraph& graph_;
    // A reference to the panel's member, so a colour LayoutFromSkin picks later is used at the
    // next paint without being passed on.
    const QColor& face_;
};

// The smallest rectangle around all three read-outs, gaps included, so that one strip widget can
// paint them all.
Rect Union(const std::array<Rect, 3>& rects) {
    return Rect::fromQRect(rects[0].toQRect() | rects[1].toQRect() | rects[2].toQRect());
}

}  // namespace

SensorDlg::SensorDlg(QWidget* parent) : CSlideSon(parent) {
    graph_ = new C2DPushGraph(this);
    graph_->SetPeekTop(kSensorGraphTop);
    graph_->SetPeekBottom(0);
    graph_->SetValueOffset(0);
    graph_->SetReadoutsShown(false);
    AddSeries();
    // Needs graph_ to exist already, since the strip keeps a reference to it.
    readouts_ = new ReadoutStrip(*graph_, readoutFace_, this);
    setAcceptDrops(true);
}

void SensorDlg::LayoutFromSkin(const SkinSource& skin, std::function<QString(ids::StringId)> tipText) {
    const Rect own = skin.GetRect(kPanelSkin, Rect());
    resize(own.width(), own.height());

    graph_->setGeometry(skin.GetRect(kGraphSkin, own).toQRect());
    const std::vector<SkinPicture> background = skin.GetImages(kGraphSkin);
    if (!background.empty()) graph_->SetBackground(background.front());
    graph_->SetPlotRect(skin.GetRect(kPlotSkin, Rect()));
    std::array<Rect, 3> readoutRects;
    for (std::size_t i = 0; i < readoutRects.size(); ++i) readoutRects[i] = skin.GetRect(kReadoutSkins[i], own);
    graph_->SetReadoutRects(readoutRects[0], readoutRects[1], readoutRects[2]);
    readouts_->setGeometry(Union(readoutRects).toQRect());
    const std::vector<SkinPicture> face = skin.GetImages(kPanelSkin);
    const QPoint under = readoutRects[0].toQRect().topLeft();
    // Reading a pixel outside an image is invalid, so without a face picture, or with the first
    // read-out beyond its edge, the colour stays as it was, black at first.
    if (!face.empty() && !face.front().isNull() && face.front().opaque().rect().contains(under))
        readoutFace_ = face.front().opaque().pixel(under);

    built_ = CreateSkinControls({skin, this, kPanelSkin, this, this, std::move(tipText)}, kRows);
    if (QWidget* close = Control(kClose)) close->setToolTip(ToolTipWithMaxWidth(close->toolTip(), kCloseTipWidth));
    // The face covers the whole panel; the graph and the read-outs lie on it.
    graph_->raise();
    // New child widgets stack above older siblings, so the controls just created would cover the
    // graph and the strip made in the constructor. The strip is raised last to lie above the graph
    // too.
    readouts_->raise();
}

void SensorDlg::AddSeries() {
    for (unsigned line = 0; line < kAxisColours.size(); ++line) graph_->AddLine(line, kAxisColours[line]);
}

void SensorDlg::ResetTrace() {
    graph_->SetCursorPosition(0);
    // Each series is removed and added again under the same number, as AddSample addresses them by
    // 0, 1 and 2.
    for (unsigned line = 0; line < kAxisColours.size(); ++line) graph_->RemoveLine(line);
    AddSeries();
    ShowReadouts(0, 0, 0);
    graph_->update();
}

// Pushes one value to each series and requests no redraw, so LoadTrace can add a whole recording
// and redraw once. A reading of 1.5 is pushed as 5,500,000; -4.2 is clamped and pushed as 0.
void SensorDlg::AddSample(const GSensorSample& sample) {
    graph_->PushValue(SensorGraphValue(sample.x), 0);
    graph_->PushValue(SensorGraphValue(sample.y), 1);
    graph_->PushValue(SensorGraphValue(sample.z), 2);
}

bool SensorDlg::LoadTrace(std::span<const GSensorSample> samples) {
    ResetTrace();
    // Tested after the reset, so an empty recording still clears the previous trace.
    if (samples.empty()) return false;
    for (const GSensorSample& sample : samples) AddSample(sample);
    graph_->SetCursorPosition(0);
    graph_->Redraw();
    ShowReadouts(0, 0, 0);
    return true;
}

void SensorDlg::ShowCursor(int percent) {
    graph_->SetCursorPosition(std::clamp(percent, 0, 100));
    graph_->Redraw();
}

void SensorDlg::ShowReadouts(float x, float y, float z) {
    graph_->SetReadoutValues(x, y, z);
    // The strip paints the numbers, so it is the widget to refresh, although the graph stores
    // them.
    readouts_->update();
}

LResult SensorDlg::OnMessage(const WindowMessage& message) {
    // Of the panel's commands 23571 ... 23580 only the close button acts.
    if (message.number == msg::WM_COMMAND && LoWord(message.wParam) == kClose) hide();
    return 0;
}

void SensorDlg::CloseProgram() {
    // Closes the top-level window that holds the target; with no target nothing happens.
    if (QWidget* frame = target()) frame->window()->close();
}

void SensorDlg::keyPressEvent(QKeyEvent* e) {
    if (e->key() == Qt::Key_F4 && (e->modifiers() & Qt::AltModifier)) {
        CloseProgram();
        return;
    }
    switch (e->key()) {
        // Never the dialog's default button or its rejection; Space acts on release.
        case Qt::Key_Cancel:
        case Qt::Key_Return:
        case Qt::Key_Enter:
        case Qt::Key_Escape:
        case Qt::Key_Space: e->accept(); return;
        default: CSlideSon::keyPressEvent(e);
    }
}

// A window manager turns Alt+F4 on the panel into a close request: it ends the program.
void SensorDlg::closeEvent(QCloseEvent* e) {
    // Spontaneous events come from the window system; a close() called within the program takes
    // the ordinary path.
    if (!e->spontaneous()) {
        CSlideSon::closeEvent(e);
        return;
    }
    // Ignoring the request keeps the panel open by itself, so it stays if the main window declines
    // to close.
    e->ignore();
    CloseProgram();
}

void SensorDlg::dragEnterEvent(QDragEnterEvent* e) {
    // Qt delivers a drop only where the drag was accepted, so dropEvent takes the URLs without
    // testing again.
    if (e->mimeData()->hasUrls()) e->acceptProposedAction();
}

void SensorDlg::dropEvent(QDropEvent* e) {
    ForwardDroppedUrls(e->mimeData()->urls());
    e->acceptProposedAction();
}

}  // namespace lkv
