#include "panels/sensor/SensorDlg.h"

#include <array>

#include "skin/controls/SkinStyle.h"

namespace lkv {
namespace {

constexpr std::array kRows{
    ControlRow{SensorDlg::kFace, ControlKind::Static, -1, SensorDlg::kPanelSkin, 0, SKS_BUFFERED | SKS_FRAME, 0x100000,
               false},
    ControlRow{SensorDlg::kClose, ControlKind::Button, 0, 0x10000106, 198, SKS_SHAPED | SKS_TRACK_HOVER},
};

}  // namespace

SensorDlg::SensorDlg(QWidget* parent) : CSlideSon(parent) {}

void SensorDlg::LayoutFromSkin(const SkinSource& skin, std::function<QString(ids::StringId)> tipText) {
    const Rect own = skin.GetRect(kPanelSkin, Rect());
    resize(own.width(), own.height());
    built_ = CreateSkinControls({skin, this, kPanelSkin, this, this, std::move(tipText)}, kRows);
}

LResult SensorDlg::OnMessage(const WindowMessage& message) {
    if (message.number == msg::WM_COMMAND && LoWord(message.wParam) == kClose) hide();
    return 0;
}

}  // namespace lkv
