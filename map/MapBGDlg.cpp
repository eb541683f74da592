// SPDX-License-Identifier: GPL-3.0-or-later
#include "map/MapBGDlg.h"

#include <QCloseEvent>
#include <QCursor>
#include <QKeyEvent>
#include <QLabel>
#include <QPalette>
#include <QVBoxLayout>

#include "map/MapDlg.h"
#include "platform/messages/MainViewHandle.h"
#include "platform/rubberband/RubberBandWindow.h"
#include "skin/controls/EdgeDrag.h"
#include "skin/controls/FrameHitTest.h"
#include "skin/controls/SkinStyle.h"

namespace lkv {
namespace {

// Builds a map panel from a table of skin and control ids, keeps its edges and map area fitted to
// its size, and lets the docked panel be resized by dragging an outline. Layout has to run first,
// as it makes the host area and the controls that CreateHost and LayoutChildren need. Resizing,
// the trip line and the main frame's state all lead to LayoutChildren, which remembers the last
// state in maximised_. In the docked panel, press, move and release share resizing_ and band_, and
// the panel takes its new size only on release.
constexpr MapFrameSkin kDocked{MapBGDlg::kPanelSkin, 0x10000111, 0x10000112, 0x10000113, 0x10000114, 0x10000115,
                               0x10000116, 23582,      23586,      23583,      23584,      23585,
                               7,          1,          2,          11};
constexpr MapFrameSkin kLarge{0x10000117, 0x10000118, 0x10000119, 0x1000011a, 0x1000011b, 0x1000011c,
                              0x1000011d, 23601,      23605,      23602,      23603,      23604,
                              0x100000,   4,          4,          0x100000};

// Both frames share these five rows; the ids, pictures and masks come from the table, while the
// style bits here apply to both panels.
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

// Does nothing when the handle holds no main view or one that is not a widget.
void CloseMainWindow() {
    if (auto* view = qobject_cast<QWidget*>(MainViewHandle().data())) view->window()->close();
}

}  // namespace

// skin_ is a reference, so the table passed in has to outlive the frame; kDocked and kLarge live
// as long as the program.
MapFrameBase::MapFrameBase(const MapFrameSkin& skin, QWidget* parent)
    : CSlideSon(parent), skin_(skin), rows_(RowsOf(skin)) {}

void MapFrameBase::Layout(const SkinSource& skin, std::function<QString(ids::StringId)> tipText) {
    const Rect own = skin.GetRect(skin_.frame, Rect());
    layoutSize_ = QSize(own.width(), own.height());
    setMinimumSize(layoutSize_);
    resize(layoutSize_);
    hostArea_ = new QWidget(this);
    hostArea_->setGeometry(skin.GetRect(skin_.host, Rect()).toQRect());
    hostArea_->setAutoFillBackground(true);
    QPalette palette = hostArea_->palette();
    palette.setColor(QPalette::Window, Qt::black);
    hostArea_->setPalette(palette);
    // CreateHost puts the map into this layout, so the map follows each resize of the host area
    // without a geometry call of its own.
    auto* fill = new QVBoxLayout(hostArea_);
    fill->setContentsMargins(0, 0, 0, 0);
    hostArea_->lower();
    hostArea_->show();
    built_ = CreateSkinControls({skin, this, skin_.frame, this, this, std::move(tipText)}, rows_);
    for (int id : {skin_.topId, skin_.leftId, skin_.rightId, skin_.bottomId})
        if (QWidget* edge = built_.Find(id)) edge->raise();
}

// A second call returns the first host and ignores its arguments; before Layout there is no host
// area and the result is null. The host area owns the map as its Qt parent.
MapDlg* MapFrameBase::CreateHost(std::shared_ptr<MapBrowserProfile> profile, const MapTileSettings& tiles) {
    if (host_ || !hostArea_) return host_;
    host_ = new MapDlg(std::move(profile), tiles, hostArea_);
    hostArea_->layout()->addWidget(host_);
    return host_;
}

int MapFrameBase::AddDrivePath(const std::string& pathText, const std::string& markerText) {
    return host_ ? host_->SendDrivePath(pathText, markerText) : 0;
}

void MapFrameBase::ShowTripLine(const QString& text) {
    if (!tripLine_) {
        if (text.isEmpty()) return;
        tripLine_ = new QLabel(this);
        tripLine_->setObjectName(QStringLiteral("tripLine"));
        tripLine_->setStyleSheet(
            QStringLiteral("QLabel { background: #12151a; color: #d8dde4; padding: 0 6px; font-size: 11px; }"));
        tripLine_->setFixedHeight(kTripLineHeight);
        // Mouse events pass through the label to the frame.
        tripLine_->setAttribute(Qt::WA_TransparentForMouseEvents);
    }
    tripLine_->setText(text);
    tripLine_->setVisible(!text.isEmpty());
    // The map area has to give up or regain the line's 16 pixels; the main frame's last known
    // state stays in force.
    LayoutChildren(maximised_);
}

// isHidden asks about the label's own state, so the text is reported even while the whole frame is
// hidden, where isVisible would be false.
QString MapFrameBase::tripLine() const { return tripLine_ && !tripLine_->isHidden() ? tripLine_->text() : QString(); }

void MapFrameBase::LayoutChildren(bool mainFrameMaximised) {
    maximised_ = mainFrameMaximised;
    const int W = width();
    const int H = height();
    QWidget* top = built_.Find(skin_.topId);
    QWidget* close = built_.Find(skin_.closeId);
    QWidget* left = built_.Find(skin_.leftId);
    QWidget* right = built_.Find(skin_.rightId);
    QWidget* bottom = built_.Find(skin_.bottomId);
    // The side and bottom edges are measured below, so all four must exist; the close button may
    // be missing.
    if (!top || !left || !right || !bottom) return;
    // Taken before the top edge is resized, so that the button keeps its distance from the right
    // end: with a 300 wide top edge and the button at x = 280 the distance is 20, and in a 500
    // wide frame the button moves to 480.
    const int closeFromRight = close ? top->width() - close->x() : 0;
    bottom->setGeometry(0, H - bottom->height(), W, bottom->height());
    left->setGeometry(0, 0, left->width(), H);
    right->setGeometry(W - right->width(), 0, right->width(), H);
    top->setGeometry(0, 0, W, top->height());
    if (close) close->move(W - closeFromRight, close->y());
    const bool lineShown = tripLine_ && !tripLine_->isHidden();
    const int lineHeight = lineShown ? kTripLineHeight : 0;
    if (hostArea_) {
        // The area keeps the top-left corner the skin gave it and only changes size. With H = 300,
        // a top of 20, a bottom of 10 and the trip line shown, the height is 300 - 20 - 10 - 16 =
        // 254; a frame smaller than its edges gives 0.
        hostArea_->resize(std::max(0, W - left->width() - right->width()),
                          std::max(0, H - top->height() - bottom->height() - lineHeight));
        if (lineShown)
            tripLine_->setGeometry(hostArea_->x(), hostArea_->y() + hostArea_->height(), hostArea_->width(), lineHeight);
    }
    for (QWidget* edge : {top, bottom}) {
        if (auto* face = qobject_cast<CBaseWnd*>(edge)) {
            const std::uint32_t bits = face->styleBits();
            // Changes the one bit and keeps the other style bits; the left and right edges are not
            // touched.
            face->SetStyleBits(mainFrameMaximised ? bits & ~std::uint32_t{SKS_FRAME} : bits | SKS_FRAME);
            // No sizing cursor left over on an edge that no longer sizes.
            if (mainFrameMaximised) face->unsetCursor();
        }
    }
}

void MapFrameBase::resizeEvent(QResizeEvent* e) {
    CSlideSon::resizeEvent(e);
    LayoutChildren(maximised_);
}

void MapFrameBase::showEvent(QShowEvent* e) {
    CSlideSon::showEvent(e);
    // What was sent while hidden is drawn at the size the frame has now.
    if (host_) host_->RefreshView();
}

void MapFrameBase::closeEvent(QCloseEvent* e) {
    // A window-manager close of a map frame closes the program.
    e->ignore();
    CloseMainWindow();
}

void MapFrameBase::keyPressEvent(QKeyEvent* e) {
    // Alt+F4 arriving as a key press ends like a window-manager close.
    if (e->key() == Qt::Key_F4 && (e->modifiers() & Qt::AltModifier)) {
        CloseMainWindow();
        return;
    }
    switch (e->key()) {
        case Qt::Key_Return:
        case Qt::Key_Enter:
        case Qt::Key_Escape:
        case Qt::Key_Space:
        case Qt::Key_Cancel: return;  // neither the dialog nor the page acts on them
        default: CSlideSon::keyPressEvent(e);
    }
}

// The close button only hides the frame, so its host and page stay alive for the next time it is
// shown.
LResult MapFrameBase::OnMessage(const WindowMessage& message) {
    if (message.number == msg::WM_COMMAND && LoWord(message.wParam) == skin_.closeId) hide();
    return 0;
}

MapBGDlg::MapBGDlg(QWidget* parent) : MapFrameBase(kDocked, parent) {
    dockMode = kDockBelow;
    alignment = dock::kAlignRight;
    horizontalOffset = 0;
    cursorPos = [] { return QCursor::pos(); };
}

MapBGDlg::~MapBGDlg() = default;

LResult MapBGDlg::OnMessage(const WindowMessage& message) {
    const bool edgePress = frameDragHit >= kHitLeft && frameDragHit <= kHitBottomRight;
    switch (message.number) {
        case msg::WM_LBUTTONDOWN:
            resizing_ = edgePress;
            // A press forgets the last outline, so a click without a move leaves the size alone.
            band_.reset();
            return 0;
        case msg::WM_MOUSEMOVE: {
            // The left button must be the only flag set; a move with another button or modifier
            // flag is ignored.
            if (!resizing_ || message.wParam != msg::MK_LBUTTON) return 0;
            const QPoint cursor = cursorPos();
            // Never smaller than the layout size: the moving edge is pushed
            // back, the opposite edge stays where it is.
            const Rect next =
                EnforceMinimum(DragEdges(Rect::fromQRect(frameGeometry()), frameDragHit, cursor.x(), cursor.y()),
                               frameDragHit, layoutSize_.width(), layoutSize_.height());
            // No move resizes the panel itself, so each one measures from the same start and the
            // last outline counts.
            band_ = next;
            if (!bandWindow_) bandWindow_ = std::make_unique<RubberBandWindow>();
            bandWindow_->ShowOutline(next.toQRect());
            return 0;
        }
        case msg::WM_LBUTTONUP: return 0;  // settled in event(), before the docking base
        default: return MapFrameBase::OnMessage(message);
    }
}

bool MapBGDlg::event(QEvent* e) {
    // The docking offset is measured from the resized panel, not the old one.
    if (MessageEvent::Is(e) && static_cast<MessageEvent*>(e)->message().number == msg::WM_LBUTTONUP) FinishResize();
    return MapFrameBase::event(e);
}

// Runs on every release, also one that ends no drag; without an outline from a move the geometry
// stays as it is.
void MapBGDlg::FinishResize() {
    resizing_ = false;
    if (bandWindow_) bandWindow_->ShowOutline(QRect());
    if (!band_) return;
    setGeometry(band_->toQRect());
    band_.reset();
    LayoutChildren(mainFrameMaximised());
}

MapBGDlg2::MapBGDlg2(QWidget* parent) : MapFrameBase(kLarge, parent) {}

// Without a main window the frame stays where it is. Over a 1000 x 600 window at (0, 0) the centre
// is (499, 299), so a 400 x 300 frame goes to (299, 149).
void MapBGDlg2::CentreOver(const QWidget* mainWindow) {
    if (!mainWindow) return;
    const QRect over = mainWindow->frameGeometry();
    move(over.center() - QPoint(width() / 2, height() / 2));
}

}  // namespace lkv
