// SPDX-License-Identifier: GPL-3.0-or-later
#include "panels/playlist/PlaylistDlg.h"

#include <QCursor>
#include <QHeaderView>
#include <QHelpEvent>
#include <QKeyEvent>
#include <QMouseEvent>
#include <QToolTip>

#include <array>

#include "panels/playlist/PanelResize.h"
#include "skin/controls/CStaticEx.h"
#include "panels/playlist/PlaylistDialogs.h"
#include "panels/playlist/PlaylistRows.h"
#include "platform/messages/MainViewHandle.h"
#include "platform/messages/PlayerKeys.h"
#include "platform/rubberband/RubberBandWindow.h"
#include "skin/controls/CSkinHeaderCtrl.h"
#include "skin/controls/CSkinListCtrl.h"
#include "skin/controls/FrameHitTest.h"
#include "skin/controls/SkinStyle.h"

namespace lkv {
namespace {

using K = ControlKind;
// Runs the playlist panel: a list that exists from construction, and the bars and buttons that
// Build creates from the skin and Layout then places. Window messages pass through event to
// OnMessage, while keys from the list or the panel meet in PreTranslateKey. Requests leave through
// the callbacks, which may be unset, or as a command to the main view. An edge drag lives in
// band_: DragEdge recomputes it on each move, and FinishResize applies and clears it on release.
constexpr std::uint32_t kButton = SKS_SHAPED | SKS_TRACK_HOVER;
// Index of the bottom bar in kRows, used as the parent of the three buttons. Reordering the rows
// means changing it too.
constexpr int kBottomRow = 1;

constexpr std::array kRows{
    ControlRow{PlaylistDlg::kTitleBar, K::Static, -1, 0x10000142, 0, SKS_TILE_VERT | SKS_BUFFERED | SKS_FRAME,
               kFrameTop, false},
    ControlRow{PlaylistDlg::kBottomBar, K::Static, -1, PlaylistDlg::kBottomBarSkin, 0, SKS_BUFFERED | SKS_FRAME,
               kFrameBottom, false},
    ControlRow{PlaylistDlg::kAdd, K::Button, kBottomRow, 0x10000144, ids::kStrTipAdd, kButton},
    ControlRow{PlaylistDlg::kRemove, K::Button, kBottomRow, 0x10000145, ids::kStrTipRemove, kButton},
    ControlRow{PlaylistDlg::kClose, K::Button, kBottomRow, 0x10000146, ids::kStrTipPanelClose, kButton},
};

const QColor kListText(222, 222, 222);
constexpr int kVkCancel = Qt::Key_Cancel;

}  // namespace

PlaylistDlg::PlaylistDlg(QWidget* parent)
    : CSlideSon(parent), list_(new CSkinListCtrl(this)), rows_(std::make_unique<PlaylistRows>(*list_)) {
    // The list is the panel's one control from the start; Build skins it.
    list_->setColumnCount(PlaylistRows::kColumnCount);
    // Both filters are needed: key presses arrive at the list itself, double clicks and tool tip
    // requests at its viewport.
    list_->installEventFilter(this);
    list_->viewport()->installEventFilter(this);
    cursorPos = [] { return QCursor::pos(); };
    rows_->leftOutNote = [this](int files) { ShowLeftOut(files); };
    // Captures the panel rather than the loader, so menus use the text_ that Build sets later.
    trackMenu = [this](std::span<const MenuItem> items, ScreenPoint at) {
        return TrackPopupMenu(this, items, at, text_);
    };
}

PlaylistDlg::~PlaylistDlg() = default;

// Shows the text followed by the number, or clears the bar when the count is not positive or no
// loader is set. Before Build there is no bar and the call does nothing.
void PlaylistDlg::ShowLeftOut(int files) {
    auto* bar = qobject_cast<CStaticEx*>(Control(kBottomBar));
    if (!bar) return;
    bar->AddStyleBits(SKS_TEXT);
    bar->textColor = kListText;
    bar->SetText(files > 0 && text_ ? text_(ids::kStrFilesLeftOut) + QStringLiteral(" %1").arg(files) : QString());
}

void PlaylistDlg::Build(const SkinSource& skin, std::function<QString(ids::StringId)> text) {
    text_ = std::move(text);
    const Rect own = skin.GetRect(kPanelSkin, Rect());
    skinWidth_ = own.width();
    skinHeight_ = own.height();
    bottomBarHeight_ = skin.GetRect(kBottomBarSkin, Rect()).height();
    listRect_ = skin.GetRect(kListSkin, Rect());
    resize(own.width(), own.height());
    built_ = CreateSkinControls({skin, this, kPanelSkin, this, this, text_}, kRows);
    // Distance of the button's left edge from the panel's right edge. With a skin width of 300 and
    // the button at 280 it is 20, so Layout puts the button at 320 when the panel is 340 wide.
    if (QWidget* close = Control(kClose)) closeFromRight_ = skinWidth_ - close->x();

    list_->setGeometry(listRect_.toQRect());
    list_->SetSkin(parentWidget(), {});
    list_->SetImages(skin.GetImages(kListSkin));
    QPalette palette = list_->palette();
    // Set for all three groups, so that the text keeps its colour when the window is inactive or
    // the list disabled.
    for (auto group : {QPalette::Active, QPalette::Inactive, QPalette::Disabled})
        palette.setColor(group, QPalette::Text, kListText);
    list_->setPalette(palette);
    QFont font(QStringLiteral("Arial"));
    font.setPixelSize(12);  // a cell height of 15
    list_->setFont(font);
    list_->SetFixedRowHeight(kRowHeight);
    // The leading empty title belongs to column 0, which is hidden below; the others follow in
    // column order.
    QStringList titles{QString()};
    for (ids::StringId id : {ids::kStrColumnKind, ids::kStrColumnRecorded, ids::kStrColumnName, ids::kStrColumnJolt})
        titles << (text_ ? text_(id) : QString());
    list_->setHeaderLabels(titles);
    for (int c = 0; c < PlaylistRows::kColumnCount; ++c) list_->setColumnWidth(c, kColumnWidths[c]);
    list_->setColumnHidden(0, true);
    list_->header()->setDefaultAlignment(Qt::AlignCenter);
    // The user may widen a column to read a long name; the hidden one stays hidden.
    list_->skinHeader()->SetColumnsResizable(true);
    list_->header()->setSectionResizeMode(0, QHeaderView::Fixed);
    // Layout stretches the title bar over everything above the bottom bar, so the list has to lie
    // on top of it. The bottom bar is then raised above the list.
    list_->raise();
    if (QWidget* bottom = Control(kBottomBar)) bottom->raise();
    // Keeps h - skinHeight_ in Layout from going negative, which would make the list shorter than
    // its skin rectangle.
    setMinimumHeight(skinHeight_);
    Layout();
}

PlaylistListView& PlaylistDlg::rows() { return *rows_; }

// Call this after Build, which hands an empty function to the same SetSkin.
void PlaylistDlg::SetPlayingRow(std::function<int()> playingRow) {
    if (list_) list_->SetSkin(parentWidget(), std::move(playingRow));
}

void PlaylistDlg::Layout() {
    QWidget* title = Control(kTitleBar);
    QWidget* bottom = Control(kBottomBar);
    // Resize events can come before Build has created the bars; there is nothing to place then.
    if (!title || !bottom || !list_) return;
    const int w = width(), h = height();
    title->setGeometry(0, 0, w, h - bottomBarHeight_);
    const int barHeight = bottom->height();
    bottom->setGeometry(0, h - barHeight, w, barHeight);
    // The list takes every pixel the panel has beyond its skin size; our own
    // resize keeps the skin width, a window manager's may not.
    list_->setGeometry(listRect_.left, listRect_.top, listRect_.width() + std::max(0, w - skinWidth_),
                       listRect_.height() + (h - skinHeight_));
    // Follows the right edge but never leaves the panel on the left, however narrow a window
    // manager makes it.
    if (QWidget* close = Control(kClose)) close->move(std::max(0, w - closeFromRight_), close->y());
    list_->LayoutScrollBars();
    list_->viewport()->update();
}

void PlaylistDlg::resizeEvent(QResizeEvent* e) {
    CSlideSon::resizeEvent(e);
    Layout();
}

bool PlaylistDlg::event(QEvent* e) {
    // The resize settles before the docking base looks at where the panel is.
    if (MessageEvent::Is(e) && static_cast<MessageEvent*>(e)->message().number == msg::WM_LBUTTONUP) FinishResize();
    return CSlideSon::event(e);
}

LResult PlaylistDlg::OnMessage(const WindowMessage& message) {
    switch (message.number) {
        case msg::WM_COMMAND:
            switch (LoWord(message.wParam)) {
                case kAdd: ShowAddMenu(); break;
                case kRemove:
                    if (onRemove) onRemove();
                    break;
                case kClose:
                    // The panel is already hidden when onClosed runs, so the callback sees the
                    // final state.
                    hide();
                    if (onClosed) onClosed();
                    break;
                default: break;
            }
            break;
        case msg::WM_MOUSEMOVE:
            // An exact match: wParam also carries flags for other buttons, Shift and Ctrl, and
            // with any of those held the edge does not follow.
            if (message.wParam == msg::MK_LBUTTON) DragEdge();
            break;
        default: break;
    }
    return 0;
}

// Builds the menu of the add button. The recent folders get consecutive commands from
// kOpenRecentFirst, so the third entry carries kOpenRecentFirst + 2, and ShowAddMenu turns that
// back into an index.
std::vector<MenuItem> AddMenuItems(std::span<const RecentFolder> recent) {
    std::vector<MenuItem> items{MenuItem{cmd::kOpenFolder, ids::kStrMenuOpenFolder},
                                MenuItem{cmd::kOpenFiles, ids::kStrMenuOpenFiles},
                                MenuItem{cmd::kExportGpx, ids::kStrMenuExportGpx},
                                MenuItem{cmd::kExportKml, ids::kStrMenuExportKml},
                                MenuItem{cmd::kExportCsv, ids::kStrMenuExportCsv}};
    MenuItem recentMenu{0, ids::kStrMenuRecent};
    recentMenu.enabled = !recent.empty();
    // The cap keeps the commands inside the range reserved for recent folders, even if more are
    // passed in.
    for (std::size_t i = 0; i < recent.size() && i < std::size_t(cmd::kRecentFolderCount); ++i) {
        MenuItem entry{static_cast<cmd::CommandId>(cmd::kOpenRecentFirst + i), 0};
        entry.label = recent[i].path.string();
        // A folder that is gone stays listed but cannot be chosen; skipping it would shift the
        // commands against the indices.
        entry.enabled = recent[i].exists;
        recentMenu.submenu.push_back(std::move(entry));
    }
    items.push_back(std::move(recentMenu));
    return items;
}

void PlaylistDlg::ShowAddMenu() {
    // Fetched once and kept until the menu closes, so the chosen index refers to the same list the
    // user saw.
    const std::vector<RecentFolder> recent = recentFolders ? recentFolders() : std::vector<RecentFolder>{};
    const std::vector<MenuItem> items = AddMenuItems(recent);
    const QPoint at = cursorPos();
    const auto chosen = trackMenu(items, {at.x(), at.y()});
    if (!chosen) return;
    // Meaningless for a command below kOpenRecentFirst; the first half of the next test rules that
    // out before the index is used.
    const std::size_t recentIndex = std::size_t(*chosen - cmd::kOpenRecentFirst);
    if (*chosen >= cmd::kOpenRecentFirst && recentIndex < recent.size()) {
        if (onOpenRecent) onOpenRecent(recent[recentIndex].path);
        return;
    }
    // The panel passes the command on, as a dialog passes what it does not
    // handle to its parent: the main view opens the folder or the files, or
    // exports the selected rows' track or G-sensor samples.
    SendToMainView({msg::WM_COMMAND, static_cast<WParam>(*chosen), 0});
}

void PlaylistDlg::DragEdge() {
    const QPoint cursor = cursorPos();
    GetRects();
    // Hanging under the main window, the panel never covers its control row.
    const auto topStop = target() ? playlist::TopStopUnder(targetRect(), ownRect()) : std::nullopt;
    // Computed from the panel's own rectangle, not from the previous outline. The panel stays
    // where it is until the release, so rounding or clamping in one move does not carry into the
    // next.
    band_ = playlist::DragPanelEdges(ownRect(), frameDragHit, cursor.x(), cursor.y(), topStop);
    if (!bandWindow_) bandWindow_ = std::make_unique<RubberBandWindow>();
    bandWindow_->ShowOutline(band_.toQRect());
}

void PlaylistDlg::FinishResize() {
    // A release also ends clicks that dragged nothing; band_ is empty then and the geometry stays
    // untouched.
    if (band_.isEmpty()) {
        band_ = {};
        return;
    }
    if (bandWindow_) bandWindow_->ShowOutline(QRect());
    const Rect settled = playlist::SettlePanel(band_, frameDragHit, skinWidth_, skinHeight_);
    // Cleared so that the next release does not apply the same resize again.
    band_ = {};
    setGeometry(settled.toQRect());
    raise();
    // Called directly because setGeometry sends no resize event when the size is unchanged.
    Layout();
}

// Returns true when the key is used up. Alt+F4 is tested first, ahead of the player keys, and the
// switch sees only what ForwardPlayerKey did not take.
bool PlaylistDlg::PreTranslateKey(const QKeyEvent& key) {
    if (key.key() == Qt::Key_F4 && (key.modifiers() & Qt::AltModifier)) {
        if (onCloseProgram) onCloseProgram();
        return true;
    }
    // The list would take the arrows and letters for itself; the keys that
    // move its selection stay its own.
    if (ForwardPlayerKey(key.key(), key.modifiers(), key.isAutoRepeat(), true)) return true;
    switch (key.key()) {
        case Qt::Key_Return:
        case Qt::Key_Enter:
            // Plays the row the selection stands on, as a double click would.
            if (!key.isAutoRepeat() && onPlayRow && list_) {
                // The mark may lie outside the rows, for instance in an empty list, so it is
                // checked at both ends. Auto-repeat is ignored, so holding Enter starts the row
                // once.
                const int row = rows().SelectionMark();
                if (row >= 0 && row < rows().RowCount()) onPlayRow(row);
            }
            return true;
        // Swallowed without effect, so neither the list nor the base class acts on them.
        case Qt::Key_Escape:
        case Qt::Key_Space:
        case kVkCancel: return true;
        case Qt::Key_Delete:
            // Handled once: the list has no use for it, and passed on it
            // would reach the panel a second time.
            if (onDeleteKey) onDeleteKey();
            return true;
        default: return false;
    }
}

bool PlaylistDlg::eventFilter(QObject* watched, QEvent* e) {
    // Returning true here keeps the key from the list; false lets the list handle it normally.
    if (list_ && watched == list_ && e->type() == QEvent::KeyPress) return PreTranslateKey(*static_cast<QKeyEvent*>(e));
    if (list_ && watched == list_->viewport() && e->type() == QEvent::MouseButtonDblClick) {
        const auto* mouse = static_cast<QMouseEvent*>(e);
        const QModelIndex index = list_->indexAt(mouse->position().toPoint());
        if (index.isValid() && onPlayRow) onPlayRow(index.row());
        list_->setFocus();
        // The list's own double click handling is skipped, even when no row was hit.
        return true;
    }
    if (list_ && watched == list_->viewport() && e->type() == QEvent::ToolTip && rowTip) {
        const auto* help = static_cast<QHelpEvent*>(e);
        const QModelIndex index = list_->indexAt(help->pos());
        // Without a row or a text the event goes on to the base class instead of showing an empty
        // tip.
        if (const QString tip = index.isValid() ? rowTip(index.row()) : QString(); !tip.isEmpty()) {
            QToolTip::showText(help->globalPos(), tip, list_->viewport());
            return true;
        }
    }
    return CSlideSon::eventFilter(watched, e);
}

// Takes keys pressed while the panel has the focus, and also those the list left unhandled, which
// Qt passes to its parent. PreTranslateKey can therefore see one key press twice.
void PlaylistDlg::keyPressEvent(QKeyEvent* e) {
    if (PreTranslateKey(*e)) return;
    CSlideSon::keyPressEvent(e);
}

void PlaylistDlg::closeEvent(QCloseEvent* e) {
    // Closing the panel from the window manager closes the program; the
    // panel itself only hides (its close button).
    if (e->spontaneous()) {
        // An ignored close event leaves the panel open while onCloseProgram decides what happens.
        e->ignore();
        if (onCloseProgram) onCloseProgram();
        return;
    }
    CSlideSon::closeEvent(e);
}

}  // namespace lkv
