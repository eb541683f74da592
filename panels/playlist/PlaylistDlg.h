#pragma once
// The docked playlist: a skinned title bar, the list of recordings and a
// bottom bar with add, remove and close.

#include <functional>

#include "panels/docking/CSlideSon.h"
#include "skin/controls/SkinControlTable.h"

namespace lkv {

class PlaylistDlg : public CSlideSon {
    Q_OBJECT
  public:
    static constexpr SkinId kPanelSkin = 0x10000140, kListSkin = 0x10000141;
    static constexpr int kTitleBar = 23552, kBottomBar = 23553, kAdd = 23554, kRemove = 23555, kClose = 23556;

    explicit PlaylistDlg(QWidget* parent = nullptr);
    void Build(const SkinSource& skin, std::function<QString(ids::StringId)> tipText);
    QWidget* Control(int id) const { return built_.Find(id); }
    QWidget* listArea() const { return listArea_; }

    // Called when the close button hid the panel (the view shows its
    // playlist button again).
    std::function<void()> onClosed;

  protected:
    LResult OnMessage(const WindowMessage& message) override;

  private:
    BuiltControls built_;
    QWidget* listArea_ = nullptr;
};

}  // namespace lkv
