// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// The main view: the single child of the main frame. It creates the windows
// the user sees in their order (engine thread, language, viewing password,
// second layout, panels, controls), lays them out and docks the panels, and
// keeps full screen and the window's own commands. Playback, the playlist and
// the tools are reached through its route tables (ViewDispatch.h); destruction
// closes the player and shuts the engine down first.

#include <QLocale>
#include <QPointer>
#include <QStringList>
#include <QWidget>

#include <chrono>
#include <functional>
#include <memory>

#include "app/control/PlaybackControlDialog.h"
#include "app/video/MovieWndDlg.h"
#include "app/video/VideoWindowOwner.h"
#include "app/view/layout/EdgeDrag.h"
#include "app/view/layout/MainSkinRects.h"
#include "app/view/layout/MaximiseLayout.h"
#include "app/view/moments/ViewMoments.h"
#include "app/view/playback/PlayerKeyCommands.h"
#include "media/SpeedUnit.h"
#include "map/MapBGDlg.h"
#include "panels/playlist/PlaylistDlg.h"
#include "panels/sensor/SensorDlg.h"
#include "platform/messages/WindowMessage.h"
#include "player/Player.h"
#include "skin/controls/SkinControlTable.h"
#include "skin/store/ResStorage.h"

namespace lkv {

class CSlideSon;
class EngineStart;
class ViewFullScreen;
class ViewPlayback;
class ViewAssists;
class ViewTools;
struct PlaybackWidgets;
class MapBrowserProfile;
class RubberBandWindow;
class ReportWorker;
class SettingsStore;
class ScreenInfo;
class SkinSource;

// What the start-up needs from outside; tests replace any of it.
struct ViewStartup {
    RendererFactory rendererFactory;                  // empty: widget renderers
    std::function<bool(ResStorage&)> askPassword;     // true when confirmed
    std::function<void(const QString&)> showMessage;  // an OK box
    // Ends the process after the engine thread failed to finish in time; it
    // may still hold engine state, so no destructor may run.
    std::function<void()> abandonProcess;
    std::chrono::milliseconds engineWait{10000};
    const ScreenInfo* screens = nullptr;  // monitors and work areas; must outlive the view
    // The program's settings (map tiles, speed unit); may be null, else it outlives the view.
    const SettingsStore* settings = nullptr;
    QLocale locale = QLocale::system();  // the default speed unit's
};

enum class StartupResult { Running, Cancelled, Failed };

class CChildView : public QWidget, public VideoWindowOwner, public FullScreenSwitch, public PictureZoomKeys {
    Q_OBJECT
  public:
    CChildView(const ResourceModule* module, QWidget* frame);
    ~CChildView() override;

    StartupResult Create(ViewStartup startup);

    // What tests and the frame look at.
    ResStorage& skin() { return skin_; }
    MovieWndDlg* videoWindow() const { return videoWindow_; }
    MovieWndDlg* videoBackdrop() const { return videoBackdrop_; }
    SensorDlg* sensorPanel() const { return sensorPanel_; }
    MapBGDlg* mapPanel() const { return mapPanel_; }
    MapBGDlg2* bigMapPanel() const { return bigMapPanel_; }
    PlaylistDlg* playlistPanel() const { return playlistPanel_; }
    PlaybackControlDialog* controlPanel() const { return controlPanel_; }
    QWidget* Control(int id) const { return controls_.Find(id); }
    VideoState* player() const;
    ViewPlayback* playing() const { return playback_.get(); }
    ViewAssists* assists() const { return assists_.get(); }
    LanguageId language() const { return language_; }
    QString UiText(ids::StringId id) const { return Text(id); }
    void ShowMessageText(const QString& text) { ShowMessageBox(text); }
    void ShowStringMessage(ids::StringId id) { ShowMessageBox(Text(id)); }
    bool maximised() const { return maximise_.maximised(); }
    // The speed unit the read-out and the CSV use; a choice is also stored.
    SpeedUnit speedUnit() const { return speedUnit_; }
    void ChooseSpeedUnit(SpeedUnit unit);
    // The panels that follow the frame, visible or not.
    std::array<QWidget*, 3> dockedPanels() const;

    // VideoWindowOwner
    bool HasPlayer() const override { return player() != nullptr; }
    bool PlayerVisible() const override;
    void SetFullScreen(int on, int slot) override;
    int FullScreenMonitorHeight() const override;
    void RevealControlPanel(QWidget* videoWindow) override;

    // The view's own commands and messages; ViewDispatch.h routes the rest
    // to playback, the playlist, the tools and the player keys.
    void CloseProgram();
    void ToggleMaximized();
    void Minimize();
    void ToggleSensorPanel();
    void ShowPlaylist();
    void ToggleMapPanel();
    void ToggleLargeMap();
    void AccidentReport();
    // Out of full screen; a window that is not full screen stays as it is.
    void LeaveFullScreen();
    void TakeFocus() { setFocus(); }
    LResult EdgeDragMessage(const WindowMessage& m);
    LResult EdgeReleaseMessage(const WindowMessage& m);

    // FullScreenSwitch
    void ToggleFullScreen() override;
    void ZoomKey(PlayerKey key) override;

    void Relayout();
    // Recordings or folders named on the command line or handed over by a
    // later start (absolute, as bytes): opened as if dropped.
    void OpenRecordingFiles(const std::vector<std::filesystem::path>& paths);
    const view::MainSkinRects& skinRects() const { return skinRects_; }
    view::Size minimumSize() const { return minimum_; }

  protected:
    bool event(QEvent* e) override;
    void resizeEvent(QResizeEvent* e) override;
    void paintEvent(QPaintEvent* e) override;

  private:
    StartupResult Fail(ids::StringId message, const ViewStartup& startup);
    void CreatePanels();
    void CreateMapHosts(const SettingsStore* settings);
    // The read-out's unit: its number and which unit picture shows.
    void ApplySpeedUnit(SpeedUnit unit);
    // A right click on the speed or its unit offers km/h and mph.
    void OfferSpeedUnits(QWidget* control);
    PlaybackWidgets PlaybackWidgetsOf();
    void PlaceMainWindow(const ViewStartup& startup);
    void CreateControls();
    void ApplyDocking(const view::DockedPanels& docking);
    void DockPanel(CSlideSon* panel, const view::PanelDock& dock);
    void CreateFullScreen();
    void ShowMessageBox(const QString& text);
    QString Text(ids::StringId id) const;
    std::function<QString(ids::StringId)> TipText() const;
    void UpdateCentringReference(bool atStart);

    ResStorage skin_;
    std::unique_ptr<SkinSource> skinSource_;
    LanguageId language_ = kLangEnglish;
    std::unique_ptr<EngineStart> engineStart_;
    bool engineStarted_ = false;
    std::unique_ptr<ViewPlayback> playback_;
    std::unique_ptr<PlayerKeyCommands> keys_;
    std::unique_ptr<ViewTools> tools_;
    std::unique_ptr<ViewMoments> moments_;

    // Children and panels; Qt's parent ownership frees them.
    QPointer<MovieWndDlg> videoWindow_;
    QPointer<MovieWndDlg> videoBackdrop_;
    QPointer<SensorDlg> sensorPanel_;
    QPointer<MapBGDlg> mapPanel_;
    QPointer<MapBGDlg2> bigMapPanel_;
    QPointer<PlaylistDlg> playlistPanel_;
    QPointer<PlaybackControlDialog> controlPanel_;
    BuiltControls controls_;

    std::unique_ptr<ViewFullScreen> fullScreen_;
    const ScreenInfo* screens_ = nullptr;
    std::function<void(const QString&)> showMessage_;
    view::MainSkinRects skinRects_{};
    view::Size minimum_{974, 590};
    view::MaximiseLayout maximise_;
    view::RubberBand rubberBand_;
    std::unique_ptr<RubberBandWindow> rubberBandWindow_;
    bool controlsBuilt_ = false;
    std::shared_ptr<MapBrowserProfile> mapProfile_;
    std::unique_ptr<ReportWorker> reportWorker_;  // made at the first report
    std::unique_ptr<ViewAssists> assists_;
    SpeedUnit speedUnit_ = SpeedUnit::kKmh;
    const SettingsStore* settings_ = nullptr;  // where a chosen unit is kept; may be null
};

}  // namespace lkv
