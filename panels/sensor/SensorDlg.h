// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// The docked G-sensor panel: the X, Y and Z trace of the open recording in a
// push graph, a cursor at the playing position and the current sample's
// values as numbers. A click in the trace seeks, Space toggles play.

#include <QColor>

#include <array>
#include <functional>
#include <span>

#include "media/RecordingMetadata.h"
#include "panels/docking/CSlideSon.h"
#include "skin/common/ColorRef.h"
#include "skin/controls/SkinControlTable.h"

namespace lkv {

class C2DPushGraph;

class SensorDlg : public CSlideSon {
    Q_OBJECT
  public:
    static constexpr SkinId kPanelSkin = 0x10000100;
    static constexpr SkinId kGraphSkin = 0x10000101;
    static constexpr SkinId kPlotSkin = 0x10000102;  // relative to the graph
    static constexpr std::array<SkinId, 3> kReadoutSkins = {0x10000103, 0x10000104, 0x10000105};
    static constexpr SkinId kCloseSkin = 0x10000106;
    static constexpr int kFirstCommand = 23571, kLastCommand = 23580;
    static constexpr int kFace = 23572, kClose = 23573;
    static constexpr int kCloseTipWidth = 200;
    // Series 0, 1, 2 carry X, Y and Z.
    static constexpr std::array<ColorRef, 3> kAxisColours = {MakeColorRef(0, 255, 0), MakeColorRef(255, 0, 0),
                                                             MakeColorRef(0, 0, 255)};

    explicit SensorDlg(QWidget* parent = nullptr);
    void LayoutFromSkin(const SkinSource& skin, std::function<QString(ids::StringId)> tipText);
    QWidget* Control(int id) const { return built_.Find(id); }
    C2DPushGraph* graph() const { return graph_; }

    // Empty series, cursor and read-outs at 0: no recording, or a new one.
    void ResetTrace();
    // One sample onto the three series, on the graph's value scale.
    void AddSample(const GSensorSample& sample);
    // A recording's whole trace: reset, every sample, cursor and read-outs 0.
    // False when there are no samples to follow.
    bool LoadTrace(std::span<const GSensorSample> samples);
    // The playing position, in percent of the recording (clamped to 0 ... 100).
    void ShowCursor(int percent);
    void ShowReadouts(float x, float y, float z);
    void ShowReadouts(const GSensorSample& sample) { ShowReadouts(sample.x, sample.y, sample.z); }

  protected:
    LResult OnMessage(const WindowMessage& message) override;
    void keyPressEvent(QKeyEvent* e) override;
    void closeEvent(QCloseEvent* e) override;
    void dragEnterEvent(QDragEnterEvent* e) override;
    void dropEvent(QDropEvent* e) override;

  private:
    void AddSeries();
    void CloseProgram();

    C2DPushGraph* graph_ = nullptr;
    // The read-outs sit below the graph's window, on the panel's face.
    QColor readoutFace_ = Qt::black;
    QWidget* readouts_ = nullptr;
    BuiltControls built_;
};

}  // namespace lkv
