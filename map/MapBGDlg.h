// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// The two map frames: MapBGDlg docked under the main window, MapBGDlg2 the
// enlarged map centred over it. Each is four skinned edges and a close
// button around the map host's area.

#include <array>
#include <functional>
#include <memory>
#include <optional>

#include "panels/docking/CSlideSon.h"
#include "skin/controls/SkinControlTable.h"

#include "map/MapSettings.h"

class QLabel;

namespace lkv {

class MapBrowserProfile;
class MapDlg;
class RubberBandWindow;

struct MapFrameSkin {
    SkinId frame, host, top, close, left, right, bottom;
    int topId, closeId, leftId, rightId, bottomId;
    unsigned topMask, leftMask, rightMask, bottomMask;
};

class MapFrameBase : public CSlideSon {
    Q_OBJECT
  public:
    MapFrameBase(const MapFrameSkin& skin, QWidget* parent);
    void Layout(const SkinSource& skin, std::function<QString(ids::StringId)> tipText);
    QWidget* Control(int id) const { return built_.Find(id); }
    // Where the map host goes.
    QWidget* hostArea() const { return hostArea_; }

    // After Layout: the map host inside the host area. Both frames share
    // one profile.
    MapDlg* CreateHost(std::shared_ptr<MapBrowserProfile> profile, const MapTileSettings& tiles);
    MapDlg* host() const { return host_; }
    // The path and marker texts to this frame's host; 1 when delivered.
    int AddDrivePath(const std::string& pathText, const std::string& markerText);
    // One line of text under the map (the playing trip's figures); empty
    // hides it and gives the map its height back.
    static constexpr int kTripLineHeight = 16;
    void ShowTripLine(const QString& text);
    QString tripLine() const;

    // The edges and the host follow the frame's size; while the main frame
    // is maximised the top and bottom edges neither move nor size the panel.
    void LayoutChildren(bool mainFrameMaximised);
    // The main view tells the frame each time it maximises or restores.
    void SetMainFrameMaximised(bool maximised) { LayoutChildren(maximised); }
    bool mainFrameMaximised() const { return maximised_; }

  protected:
    LResult OnMessage(const WindowMessage& message) override;
    void resizeEvent(QResizeEvent* e) override;
    void showEvent(QShowEvent* e) override;
    void closeEvent(QCloseEvent* e) override;
    void keyPressEvent(QKeyEvent* e) override;

    const MapFrameSkin& skin_;
    QSize layoutSize_;

  private:
    std::array<ControlRow, 5> rows_;
    BuiltControls built_;
    QWidget* hostArea_ = nullptr;
    MapDlg* host_ = nullptr;
    QLabel* tripLine_ = nullptr;
    bool maximised_ = false;
};

class MapBGDlg : public MapFrameBase {
    Q_OBJECT
  public:
    static constexpr SkinId kPanelSkin = 0x10000110;

    explicit MapBGDlg(QWidget* parent = nullptr);
    ~MapBGDlg() override;

    bool resizing() const { return resizing_; }
    // Where the cursor is while an edge is dragged; tests replace it.
    std::function<QPoint()> cursorPos;

  protected:
    bool event(QEvent* e) override;
    LResult OnMessage(const WindowMessage& message) override;

  private:
    // Applies the outline on release, before the docking base measures
    // where the panel is.
    void FinishResize();

    bool resizing_ = false;
    std::optional<Rect> band_;
    std::unique_ptr<RubberBandWindow> bandWindow_;
};

class MapBGDlg2 : public MapFrameBase {
    Q_OBJECT
  public:
    explicit MapBGDlg2(QWidget* parent = nullptr);

    // Centred over the main window.
    void CentreOver(const QWidget* mainWindow);
};

}  // namespace lkv
