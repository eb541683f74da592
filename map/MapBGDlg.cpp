#include "map/MapBGDlg.h"

#include <QPalette>

#include "skin/controls/SkinStyle.h"

namespace lkv {
namespace {

constexpr MapFrameSkin kDocked{0x10000110, 0x10000111, 0x10000112, 0x10000113, 0x10000114, 0x10000115,
                               0x10000116, 23582,      23586,      23583,      23584,      23585,
                               7,          1,          2,          11};
constexpr MapFrameSkin kLarge{0x10000117, 0x10000118, 0x10000119, 0x1000011a, 0x1000011b, 0x1000011c,
                              0x1000011d, 23601,      23605,      23602,      23603,      23604,
                              0x100000,   4,          4,          0x100000};

std::array<ControlRow, 5> RowsOf(const MapFrameSkin& s) {
    using K = ControlKind;
    const std::uint32_t edge = SKS_BUFFERED | SKS_FRAME;
    return {
        ControlRow{s.topId, K::Static, -1, s.top, 0, edge | SKS_THREE_PART, s.topMask, false},
        ControlRow{s.closeId, K::Button, 0, s.close, 198, SKS_SHAPED | SKS_TRACK_HOVER},
        ControlRow{s.leftId, K::Static, -1, s.left, 0, edge | SKS_TILE_VERT, s.leftMask, false},
        ControlRow{s.rightId, K::Static, -1, s.right, 0, edge | SKS_TILE_VERT, s.rightMask, false},
        ControlRow{s.bottomId, K::Static, -1, s.bottom, 0, edge | SKS_THREE_PART, s.bottomMask, false},
    };
}

}  // namespace

MapFrameBase::MapFrameBase(const MapFrameSkin& skin, QWidget* parent)
    : CSlideSon(parent), skin_(skin), rows_(RowsOf(skin)) {}

void MapFrameBase::Layout(const SkinSource& skin, std::function<QString(ids::StringId)> tipText) {
    const Rect own = skin.GetRect(skin_.frame, Rect());
    resize(own.width(), own.height());
    hostArea_ = new QWidget(this);
    hostArea_->setGeometry(skin.GetRect(skin_.host, Rect()).toQRect());
    hostArea_->setAutoFillBackground(true);
    QPalette palette = hostArea_->palette();
    palette.setColor(QPalette::Window, QColor(40, 44, 52));
    hostArea_->setPalette(palette);
    hostArea_->show();
    built_ = CreateSkinControls({skin, this, skin_.frame, this, this, std::move(tipText)}, rows_);
}

LResult MapFrameBase::OnMessage(const WindowMessage& message) {
    if (message.number == msg::WM_COMMAND && LoWord(message.wParam) == skin_.closeId) hide();
    return 0;
}

MapBGDlg::MapBGDlg(QWidget* parent) : MapFrameBase(kDocked, parent) {}
MapBGDlg2::MapBGDlg2(QWidget* parent) : MapFrameBase(kLarge, parent) {}

}  // namespace lkv
