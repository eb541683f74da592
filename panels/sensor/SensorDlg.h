#pragma once
// The docked G-sensor panel: its skinned face and close button. The graph
// and its read-outs live inside it.

#include <functional>

#include "panels/docking/CSlideSon.h"
#include "skin/controls/SkinControlTable.h"

namespace lkv {

class SensorDlg : public CSlideSon {
    Q_OBJECT
  public:
    static constexpr SkinId kPanelSkin = 0x10000100;
    static constexpr int kFace = 23572, kClose = 23573;

    explicit SensorDlg(QWidget* parent = nullptr);
    void LayoutFromSkin(const SkinSource& skin, std::function<QString(ids::StringId)> tipText);
    QWidget* Control(int id) const { return built_.Find(id); }

  protected:
    LResult OnMessage(const WindowMessage& message) override;

  private:
    BuiltControls built_;
};

}  // namespace lkv
