#pragma once
// The two map frames: MapBGDlg docked under the main window, MapBGDlg2 the
// enlarged map centred over it. Each is four skinned edges and a close
// button around the map host's area.

#include <array>
#include <functional>

#include "panels/docking/CSlideSon.h"
#include "skin/controls/SkinControlTable.h"

namespace lkv {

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

  protected:
    LResult OnMessage(const WindowMessage& message) override;

  private:
    const MapFrameSkin& skin_;
    std::array<ControlRow, 5> rows_;
    BuiltControls built_;
    QWidget* hostArea_ = nullptr;
};

class MapBGDlg : public MapFrameBase {
    Q_OBJECT
  public:
    explicit MapBGDlg(QWidget* parent = nullptr);
};

class MapBGDlg2 : public MapFrameBase {
    Q_OBJECT
  public:
    explicit MapBGDlg2(QWidget* parent = nullptr);
};

}  // namespace lkv
