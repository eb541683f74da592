#include "panels/playlist/PlaylistDlg.h"

#include <array>

#include "skin/controls/SkinStyle.h"

namespace lkv {
namespace {

using K = ControlKind;
constexpr std::uint32_t kButton = SKS_SHAPED | SKS_TRACK_HOVER;
constexpr int kBottomRow = 1;

constexpr std::array kRows{
    ControlRow{PlaylistDlg::kTitleBar, K::Static, -1, 0x10000142, 0, SKS_TILE_VERT | SKS_BUFFERED | SKS_FRAME, 4,
               false},
    ControlRow{PlaylistDlg::kBottomBar, K::Static, -1, 0x10000143, 0, SKS_BUFFERED | SKS_FRAME, 8, false},
    ControlRow{PlaylistDlg::kAdd, K::Button, kBottomRow, 0x10000144, 201, kButton},
    ControlRow{PlaylistDlg::kRemove, K::Button, kBottomRow, 0x10000145, 202, kButton},
    ControlRow{PlaylistDlg::kClose, K::Button, kBottomRow, 0x10000146, 198, kButton},
};

}  // namespace

PlaylistDlg::PlaylistDlg(QWidget* parent) : CSlideSon(parent) {}

void PlaylistDlg::Build(const SkinSource& skin, std::function<QString(ids::StringId)> tipText) {
    const Rect own = skin.GetRect(kPanelSkin, Rect());
    resize(own.width(), own.height());
    built_ = CreateSkinControls({skin, this, kPanelSkin, this, this, std::move(tipText)}, kRows);
    // The list of recordings goes here; until it is filled the area is the
    // list's own dark background.
    listArea_ = new QWidget(this);
    listArea_->setGeometry(skin.GetRect(kListSkin, Rect()).toQRect());
    listArea_->setAutoFillBackground(true);
    QPalette palette = listArea_->palette();
    palette.setColor(QPalette::Window, QColor(24, 24, 28));
    listArea_->setPalette(palette);
    listArea_->raise();
}

LResult PlaylistDlg::OnMessage(const WindowMessage& message) {
    if (message.number == msg::WM_COMMAND && LoWord(message.wParam) == kClose) {
        hide();
        if (onClosed) onClosed();
    }
    return 0;
}

}  // namespace lkv
