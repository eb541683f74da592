// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// The docked playlist: a skinned title bar, the list of recordings and a
// bottom bar with add, remove and close. It turns the user's gestures into
// requests to the main view and resizes itself vertically when the top edge
// of its title bar or the bottom edge of its bottom bar is dragged.

#include <QPoint>
#include <QString>

#include <filesystem>
#include <functional>
#include <memory>
#include <optional>
#include <span>

#include "panels/docking/CSlideSon.h"
#include "panels/playlist/PlaylistPorts.h"
#include "skin/controls/SkinControlTable.h"

namespace lkv {

class CSkinListCtrl;
class PlaylistRows;
class RubberBandWindow;

// A card or folder opened before; one that is gone shows, disabled.
struct RecentFolder {
    std::filesystem::path path;
    bool exists = false;
};

// The add menu: open a folder, open files, export GPX, and the recent folders.
std::vector<MenuItem> AddMenuItems(std::span<const RecentFolder> recent);

class PlaylistDlg : public CSlideSon {
    Q_OBJECT
  public:
    static constexpr SkinId kPanelSkin = 0x10000140, kListSkin = 0x10000141, kBottomBarSkin = 0x10000143;
    static constexpr int kTitleBar = 23552, kBottomBar = 23553, kAdd = 23554, kRemove = 23555, kClose = 23556;
    static constexpr int kFirstCommand = 23551, kLastCommand = 23570;
    static constexpr int kColumnWidths[5] = {0, 100, 140, 170, 50};
    // The font's 15-pixel cell and a pixel above and below it, in every language.
    static constexpr int kRowHeight = 17;

    explicit PlaylistDlg(QWidget* parent = nullptr);
    ~PlaylistDlg() override;

    // Builds the bars, the buttons and the list from the skin; text loads the
    // column titles, the menu texts and the tool tips in the skin language.
    void Build(const SkinSource& skin, std::function<QString(ids::StringId)> text);
    bool built() const { return !built_.byRow.empty(); }
    QWidget* Control(int id) const { return built_.Find(id); }
    CSkinListCtrl* list() const { return list_; }
    // The list as the playlist controller sees it.
    PlaylistListView& rows();
    // The bottom bar's one line: how many files the last scan left out.
    void ShowLeftOut(int files);
    // The row painted as playing (the view's current index).
    void SetPlayingRow(std::function<int()> playingRow);
    int minimumPanelHeight() const { return skinHeight_; }
    const Rect& rubberBand() const { return band_; }

    // Requests to the main view.
    std::function<void()> onClosed;        // close button: the view shows its playlist button
    std::function<void()> onRemove;        // remove button: delete the selected rows
    std::function<void()> onDeleteKey;     // Delete: the same unless a player is full screen
    std::function<void(int)> onPlayRow;    // double click on a row
    std::function<void()> onCloseProgram;  // Alt+F4 or the window manager's close
    std::function<QString(int)> rowTip;    // a row's tool tip, empty for none
    // The add menu's "Recent" folders, newest first, and opening one of them.
    std::function<std::vector<RecentFolder>()> recentFolders;
    std::function<void(const std::filesystem::path&)> onOpenRecent;

    // Where the cursor is (the add menu opens there; resize drags follow it)
    // and how a pop-up menu is tracked; tests replace them.
    std::function<QPoint()> cursorPos;
    std::function<std::optional<cmd::CommandId>(std::span<const MenuItem>, ScreenPoint)> trackMenu;

    void Layout();

  protected:
    bool event(QEvent* e) override;
    LResult OnMessage(const WindowMessage& message) override;
    bool eventFilter(QObject* watched, QEvent* e) override;
    void keyPressEvent(QKeyEvent* e) override;
    void resizeEvent(QResizeEvent* e) override;
    void closeEvent(QCloseEvent* e) override;
    void reject() override {}  // Escape never closes the panel

  private:
    void ShowAddMenu();
    void DragEdge();
    void FinishResize();
    // True when the key is swallowed.
    bool PreTranslateKey(const QKeyEvent& key);

    BuiltControls built_;
    CSkinListCtrl* list_ = nullptr;
    std::unique_ptr<PlaylistRows> rows_;
    std::function<QString(ids::StringId)> text_;
    int skinWidth_ = 0, skinHeight_ = 0, bottomBarHeight_ = 0;
    int closeFromRight_ = 0;  // the close button keeps its distance from the right end
    Rect listRect_;
    Rect band_;
    std::unique_ptr<RubberBandWindow> bandWindow_;
};

}  // namespace lkv
