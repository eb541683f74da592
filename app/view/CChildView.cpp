// SPDX-License-Identifier: GPL-3.0-or-later
#include "app/view/CChildView.h"

#include <QCursor>
#include <QGuiApplication>
#include <QMenu>
#include <QPainter>
#include <QScreen>
#include <QTimer>

#include <array>
#include <filesystem>

#include "app/control/ControlPanelTable.h"
#include "app/control/PlaybackControlDialog.h"
#include "app/video/MovieWndDlg.h"
#include "app/view/EngineStart.h"
#include "app/view/ViewControls.h"
#include "app/view/ViewDispatch.h"
#include "app/view/layout/MainLayout.h"
#include "app/view/QtDialogLanguage.h"
#include "app/view/layout/StartPlacement.h"
#include "app/view/ViewAssists.h"
#include "app/view/ViewFullScreen.h"
#include "app/view/ViewPlayback.h"
#include "app/view/ViewTools.h"
#include "app/view/report/ReportWidgets.h"
#include "app/view/report/ViewReport.h"
#include "app/view/playback/PlaybackRules.h"
#include "map/MapBGDlg.h"
#include "media/drive/RecordingEvents.h"
#include "map/MapBrowserProfile.h"
#include "map/MapDlg.h"
#include "map/MapSettings.h"
#include "media/SpeedUnitSetting.h"
#include "panels/playlist/PlaylistDlg.h"
#include "panels/sensor/SensorDlg.h"
#include "platform/rubberband/RubberBandWindow.h"
#include "platform/messages/DebugChannel.h"
#include "platform/screen/ScreenInfo.h"
#include "platform/settings/SettingsStore.h"
#include "platform/stacking/WindowStacking.h"
#include "skin/adapter/StoreSkinSource.h"
#include "skin/controls/FrameHitTest.h"
#include "skin/controls/CSliderCtrlEx.h"
#include "skin/controls/CStaticEx.h"
#include "skin/controls/DialogCentring.h"
#include "skin/controls/DropFiles.h"
#include "panels/graph/C2DPushGraph.h"
#include "skin/store/UiText.h"

namespace lkv {

using namespace view;

// Builds the player's main view and joins skin, engine, panels, controls, playback and full
// screen. Create runs in a fixed order: the engine starts while the password is asked, then the
// panels, the window's place and the controls are made before the playback objects that hold
// pointers to them. After that, work arrives as MessageEvents, which event() sends through the
// dispatch tables, or as callbacks from the panels and video windows. skinRects_ and minimum_,
// filled in PlaceMainWindow, feed the later layout, docking and resizing. Many methods test for
// null because they can be reached before Create has finished.
CChildView::CChildView(const ResourceModule* module, QWidget* frame)
    : QWidget(frame), skin_(module), skinSource_(std::make_unique<StoreSkinSource>(skin_)) {
    setAttribute(Qt::WA_OpaquePaintEvent);
    // The frame's own backdrop (and the disabled video backdrop above it)
    // takes drops like every control on it.
    AcceptFileDrops(this);
}

// The members hold plain pointers to one another, so they are reset by hand, users before what
// they use: keys_ knows moments_, and tools_, keys_ and moments_ all know playback_. Changing the
// order would leave one of them with a dangling pointer.
CChildView::~CChildView() {
    // A report still being written ends its office first.
    reportWorker_.reset();
    assists_.reset();
    // Closes the player; the engine goes after it.
    tools_.reset();
    keys_.reset();
    // The moments are the playback controller's trip succession.
    moments_.reset();
    playback_.reset();
    if (engineStart_) {
        // Cancelled or failed before the engine was ready: its thread may
        // still need the GUI thread to finish.
        if (!engineStart_->Finished()) engineStart_->Wait(std::chrono::seconds(10));
        engineStart_.reset();
    }
    if (engineStarted_) ShutdownEngine();
    // Deleted after playback_, which was given the address of the panel's rows. Deleting null does
    // nothing, so this also holds when Create ended before the playlist was made.
    delete playlistPanel_.data();
}

QString CChildView::Text(ids::StringId id) const { return LoadUiText(id, language_); }

// The returned function holds a copy of the language and not this view, so it may outlive the
// view. It keeps the language it was made with, even if language_ changes later.
std::function<QString(ids::StringId)> CChildView::TipText() const {
    return [language = language_](ids::StringId id) { return LoadUiText(id, language); };
}

// Asks skin_ for the language instead of using language_, because the first failure in Create
// comes before language_ is set.
StartupResult CChildView::Fail(ids::StringId message, const ViewStartup& startup) {
    if (startup.showMessage) startup.showMessage(LoadUiText(message, skin_.Language()));
    return StartupResult::Failed;
}

// Every early return comes before CreatePanels, so a start that fails or is cancelled leaves only
// the video windows and perhaps the engine start behind, which the destructor handles. Running is
// returned once all the helpers exist.
StartupResult CChildView::Create(ViewStartup startup) {
    screens_ = startup.screens;
    showMessage_ = startup.showMessage;
    window()->setWindowTitle(QStringLiteral("LKV-20 Player"));

    videoWindow_ = new MovieWndDlg(this);
    videoWindow_->show();
    // Only videoWindow_ gets an owner and a slot here. Without them the backdrop's zoom and
    // full-screen handlers do nothing.
    videoWindow_->SetOwner(this, 0);
    videoBackdrop_ = new MovieWndDlg(this);
    videoBackdrop_->show();

    // Both windows have to exist by now, because InitEngine receives plain pointers to them.
    engineStart_ =
        std::make_unique<EngineStart>([w0 = videoWindow_.data(), w1 = videoBackdrop_.data(),
                                       factory = startup.rendererFactory] { return InitEngine(w0, w1, factory); });

    if (!skin_.SelectLanguage()) return Fail(ids::kStrLanguageFailed, startup);
    language_ = skin_.Language();
    InstallQtDialogLanguage(*QCoreApplication::instance(), language_);
    // A missing password hook counts as a refusal, so the start ends as Cancelled and never goes
    // on without asking.
    if (!startup.askPassword || !startup.askPassword(skin_)) return StartupResult::Cancelled;

    // Counted from the dialog's close: typing the password takes what it takes.
    switch (engineStart_->Wait(startup.engineWait)) {
        case EngineStart::Outcome::Ready: engineStarted_ = true; break;
        case EngineStart::Outcome::Failed: return Fail(ids::kStrEngineFailed, startup);
        case EngineStart::Outcome::TimedOut:
            // The message comes before the hook, so the user learns the reason first. Failed is
            // still returned when no hook is set or when the hook comes back. engineStart_ is
            // kept, so the destructor can still wait for it.
            Fail(ids::kStrEngineFailed, startup);
            if (startup.abandonProcess) startup.abandonProcess();
            return StartupResult::Failed;
    }
    // The start is over. A null engineStart_ tells the destructor that there is nothing left to
    // wait for.
    engineStart_.reset();
    // The sliders start at 64; the engine must play at what they show.
    EngineVolume().store(64);

    if (!skin_.LoadLayout(kLayoutSecond)) return Fail(ids::kStrSecondLayoutMissing, startup);
    language_ = skin_.Language();

    // The order of these three calls matters. CreateControls docks the sensor and map panels and
    // sets the unit pictures of controlPanel_, so the panels come first, and it lays everything
    // out from the rectangles that PlaceMainWindow reads from the skin.
    CreatePanels();
    PlaceMainWindow(startup);
    CreateControls();
    // The full-screen panel is linked to the main view's sliders only now, because CreateControls
    // has just made them.
    controlPanel_->SetViewSlider(PlaybackControlDialog::kPosition, Control(kPositionSlider));
    controlPanel_->SetViewSlider(PlaybackControlDialog::kVolume, Control(kVolumeSlider));
    controlPanel_->SetViewSlider(PlaybackControlDialog::kRate, Control(kRateSlider));
    controlPanel_->SetViewSlider(PlaybackControlDialog::kBrightness, Control(kBrightnessSlider));
    UpdateCentringReference(true);

    bigMapPanel_ = new MapBGDlg2(this);
    bigMapPanel_->Create(this);
    bigMapPanel_->Layout(*skinSource_, TipText());
    bigMapPanel_->hide();
    CreateMapHosts(startup.settings);

    playlistPanel_ = new PlaylistDlg(this);
    playlistPanel_->Create(this);
    playlistPanel_->Build(*skinSource_, TipText());
    // The playlist and its button take turns: closing the panel brings the button back, and the
    // places that open the panel hide it.
    playlistPanel_->onClosed = [this] {
        if (QWidget* button = Control(Button(cmd::kShowPlaylist))) button->show();
    };
    // CreateControls docked the other panels before the playlist existed, so the playlist is
    // docked here on its own.
    DockPanel(playlistPanel_, view::LayoutSizeDocking(skinRects_).playlist);
    if (QWidget* button = Control(Button(cmd::kShowPlaylist))) button->hide();
    // Comes after the playlist because dockedPanels() hands over the pointers as they are at this
    // moment; earlier the third one would be null.
    CreateFullScreen();

    if (auto* speed = qobject_cast<CStaticEx*>(Control(kSpeedText))) speed->SetText(QString::fromStdString(playback::SpeedText(-1)));
    playback_ = std::make_unique<ViewPlayback>(PlaybackHost{this, &playlistPanel_->rows(), language_, showMessage_},
                                               PlaybackWidgetsOf());
    settings_ = startup.settings;
    // Applied once playback_ exists, so the stored unit reaches the player as well as the labels.
    // ChooseSpeedUnit is not used here, as it would write the setting back at every start.
    ApplySpeedUnit(ReadSpeedUnit(startup.settings, startup.locale));
    for (const int id : {kSpeedText, kUnitLabel, kSecondUnitLabel}) OfferSpeedUnits(Control(id));
    keys_ = std::make_unique<PlayerKeyCommands>(playback_->playback(), *this);
    const PlaybackWidgets sliders = PlaybackWidgetsOf();
    const double eventThreshold = EventThresholdFromSettings(startup.settings);
    moments_ = std::make_unique<ViewMoments>(MomentWidgets{
        this, playback_.get(), sliders.position.view, sliders.position.panel,
        sliders.sensorPanel ? sliders.sensorPanel->graph() : nullptr,
        [this](ids::StringId id) { return LoadUiText(id, language_); },
        showMessage_, eventThreshold, [this] { return speedUnit_; },
        [this](std::size_t host, const TripPathTexts& texts) {
            // Host 0 is the docked map and any other index the large one. A missing frame or map
            // gives false, as does a send that returns something other than 1.
            MapFrameBase* frame = host == 0 ? static_cast<MapFrameBase*>(mapPanel_.data()) : bigMapPanel_.data();
            MapDlg* map = frame ? frame->host() : nullptr;
            return map && map->SendTripPath(texts.played, texts.rest) == 1;
        },
        [this](const QString& line) {
            if (mapPanel_) mapPanel_->ShowTripLine(line);
        }});
    // The playlist reads events with the same threshold that moments_ was given, so both judge a
    // recording alike. It is captured by value and does not depend on this view.
    playback_->playlist().SetEventReader([eventThreshold](const std::filesystem::path& path) {
        return !ReadRecordingEvents(path, eventThreshold).empty();
    });
    // keys_ was made before moments_, so the link can only be set now.
    keys_->SetMoments(moments_.get());
    keys_->SetZoom(this);
    // event() ignores messages until playback_, keys_ and tools_ all exist. tools_ is the last of
    // the three, so from here on the view acts on them.
    tools_ = std::make_unique<ViewTools>(ViewToolWidgets{this, playlistPanel_, &skin_, skinSource_.get(), language_,
                                                         playback_.get(), showMessage_,
                                                         [this] { UpdateCentringReference(false); },
                                                         [this] { moments_->SaveClip(); },
                                                         [this] { return speedUnit_; }});
    // These callbacks use playback_ and moments_ without a null check, so they are set only after
    // both have been made.
    playlistPanel_->onRemove = [this] { playback_->playlist().DeleteSelectedRows(); };
    playlistPanel_->onDeleteKey = [this] { playback_->playlist().DeleteKey(); };
    playlistPanel_->onPlayRow = [this](int row) { playback_->playback().PlayRow(row); };
    playlistPanel_->onCloseProgram = [this] { CloseProgram(); };
    playlistPanel_->SetPlayingRow([this] { return playback_->now().currentIndex; });
    playlistPanel_->rowTip = [this](int row) { return moments_->RowTip(row); };
    assists_ = std::make_unique<ViewAssists>(*this, startup.settings, startup.screens);
    return StartupResult::Running;
}

// Changes the unit for this run without storing it: first the player, then the unit pictures in
// the main view, then those on the full-screen panel. Each target is tested, so a skin that lacks
// one of the pictures still works.
void CChildView::ApplySpeedUnit(SpeedUnit unit) {
    speedUnit_ = unit;
    if (playback_) playback_->playback().SetSpeedUnit(unit);
    // The skin has a picture of each unit at the same place; one shows.
    const bool mph = unit == SpeedUnit::kMph;
    if (QWidget* kmh = Control(kUnitLabel)) kmh->setVisible(!mph);
    if (QWidget* second = Control(kSecondUnitLabel)) second->setVisible(mph);
    if (controlPanel_) {
        if (QWidget* kmh = controlPanel_->Control(kPanelUnit)) kmh->setVisible(!mph);
        if (QWidget* second = controlPanel_->Control(kPanelSecondUnit)) second->setVisible(mph);
    }
}

void CChildView::ChooseSpeedUnit(SpeedUnit unit) {
    ApplySpeedUnit(unit);
    // Without a settings store the choice still holds until the program ends.
    if (!settings_) return;
    const std::string_view label = SpeedUnitLabel(unit);
    const SettingsWriteResult written = settings_->WriteString(
        kUnitsSettingsKey, kSpeedUnitValue, QString::fromLatin1(label.data(), qsizetype(label.size())));
    // The unit still applies to this run; only the next start does not know it.
    if (!written.ok()) DebugLine("speed unit not stored: " + written.error.toStdString());
}

void CChildView::OfferSpeedUnits(QWidget* control) {
    if (!control) return;
    control->setContextMenuPolicy(Qt::CustomContextMenu);
    connect(control, &QWidget::customContextMenuRequested, this, [this, control](const QPoint& at) {
        // exec() returns only after the menu has closed, so the menu can live on the stack.
        // Building it anew for each request lets the check mark follow the current unit.
        QMenu menu(this);
        for (const SpeedUnit unit : {SpeedUnit::kKmh, SpeedUnit::kMph}) {
            const std::string_view label = SpeedUnitLabel(unit);
            QAction* action = menu.addAction(QString::fromLatin1(label.data(), qsizetype(label.size())));
            action->setCheckable(true);
            action->setChecked(unit == speedUnit_);
            connect(action, &QAction::triggered, this, [this, unit] { ChooseSpeedUnit(unit); });
        }
        menu.exec(control->mapToGlobal(at));
    });
}

// Gathers the widgets that playback drives, mostly as pairs of a main view control and its twin on
// the full-screen panel. qobject_cast gives null for a missing control or one of another class, so
// entries may be null. The pointers are taken as they are now, so the panels and controls have to
// be made first.
PlaybackWidgets CChildView::PlaybackWidgetsOf() {
    const auto slider = [](QWidget* w) { return qobject_cast<CSliderCtrlEx*>(w); };
    const auto text = [](QWidget* w) { return qobject_cast<CStaticEx*>(w); };
    const auto panel = [this](int id) { return controlPanel_ ? controlPanel_->Control(id) : nullptr; };
    PlaybackWidgets w;
    w.position = {slider(Control(kPositionSlider)), slider(panel(kPanelPosition))};
    w.volume = {slider(Control(kVolumeSlider)), slider(panel(kPanelVolume))};
    w.rate = {slider(Control(kRateSlider)), slider(panel(kPanelRate))};
    w.brightness = {slider(Control(kBrightnessSlider)), slider(panel(kPanelBrightness))};
    w.speedText = text(Control(kSpeedText));
    w.panelSpeedText = text(panel(kPanelSpeedText));
    w.rateText = text(Control(kRateText));
    w.timeText = text(Control(kTimeText));
    w.panelTimeText = text(panel(kPanelTimeText));
    w.speedDial = Control(kRightBorderUpper);
    w.playButton = Control(Button(cmd::kPlay));
    w.pauseButton = Control(Button(cmd::kPause));
    w.panelPlayButton = panel(kPanelPlay);
    w.panelPauseButton = panel(kPanelPause);
    w.controlPanel = controlPanel_.data();
    w.sensorPanel = sensorPanel_.data();
    w.mapPanel = mapPanel_.data();
    w.bigMapPanel = bigMapPanel_.data();
    w.frame = window();
    w.showMessage = [this](ids::StringId id) { ShowStringMessage(id); };
    w.showFileMessage = [this](ids::StringId id, const QString& file) {
        ShowMessageBox(Text(id) + QStringLiteral("\n\n") + file);
    };
    w.leaveFullScreen = [this] { SetFullScreen(0, 0); };
    w.takeFocus = [this] { setFocus(); };
    return w;
}

// The docked and the large map share one browser profile. Both frames are used without a null
// check, so both panels must exist before this is called.
void CChildView::CreateMapHosts(const SettingsStore* settings) {
    mapProfile_ = std::make_shared<MapBrowserProfile>();
    MapTileSettings tiles = ReadMapTileSettings(settings);
    tiles.offlineNotice = Text(ids::kStrMapOffline);
    for (MapFrameBase* frame :
         {static_cast<MapFrameBase*>(mapPanel_.data()), static_cast<MapFrameBase*>(bigMapPanel_.data())}) {
        MapDlg* host = frame->CreateHost(mapProfile_, tiles);
        if (host) host->SetClickTarget(this, Control(kPositionSlider));
    }
}

void CChildView::CreatePanels() {
    sensorPanel_ = new SensorDlg(this);
    sensorPanel_->Create(this);
    sensorPanel_->LayoutFromSkin(*skinSource_, TipText());

    mapPanel_ = new MapBGDlg(this);
    mapPanel_->Create(this);
    mapPanel_->Layout(*skinSource_, TipText());

    controlPanel_ = new PlaybackControlDialog(this, this);
    controlPanel_->onLeaveFullScreen = [this] { LeaveFullScreen(); };
    // Without screen information a 1920 by 1080 screen is assumed, here and in PlaceMainWindow.
    const QSize screen = screens_ ? screens_->ScreenSize() : QSize(1920, 1080);
    controlPanel_->Build(skinSource_.get(), language_, screen);
}

std::array<QWidget*, 3> CChildView::dockedPanels() const {
    return {sensorPanel_.data(), mapPanel_.data(), playlistPanel_.data()};
}

// Also null before playback_ exists, so callers need to test only the result.
VideoState* CChildView::player() const { return playback_ ? playback_->CurrentPlayer() : nullptr; }

bool CChildView::PlayerVisible() const { return player() && IsVisible(player()); }

void CChildView::ShowMessageBox(const QString& text) {
    if (showMessage_) showMessage_(text);
}

void CChildView::PlaceMainWindow(const ViewStartup&) {
    // A part's rectangle is looked up relative to its parent's rectangle; a parent id of 0 means
    // an empty rectangle.
    skinRects_ = view::ReadMainSkinRects(
        [this](SkinId id, SkinId parent) { return skin_.GetRect(id, parent ? skin_.GetRect(parent) : Rect()); });
    const QSize screen = screens_ ? screens_->ScreenSize() : QSize(1920, 1080);
    const QRect work = screens_ ? screens_->PrimaryWorkArea() : QRect(QPoint(0, 0), screen);
    const view::StartPlacement start =
        view::PlaceAtStart(view::SizeOf(skinRects_.mainWindow), {screen.width(), screen.height()},
                           Rect::fromQRect(work), skinRects_.mapPanel.height());
    minimum_ = start.minimum;
    window()->setMinimumSize(minimum_.width, minimum_.height);
    window()->setGeometry(start.frame.toQRect());
    setGeometry(0, 0, start.frame.width(), start.frame.height());
}

void CChildView::CreateControls() {
    videoWindow_->setGeometry(skinRects_.videoArea.toQRect());
    videoBackdrop_->setGeometry(skinRects_.backdropArea.toQRect());
    videoWindow_->raise();
    videoBackdrop_->raise();
    controls_ =
        CreateSkinControls({*skinSource_, this, view::skin::kMainWindow, this, window(), TipText()}, MainViewRows());
    StartSlider(Control(kVolumeSlider), kVolumeStart);
    StartSlider(Control(kRateSlider), kRateStart);
    StartSlider(Control(kBrightnessSlider), kBrightnessStart);
    StartSlider(Control(kPositionSlider), kPositionStart);
    QWidget* backgrounds[] = {Control(kTitleBar), Control(kControlBar), Control(kLeftBorder), Control(kRightStrip),
                              Control(kRightBorderUpper)};
    CBaseWnd::SetZOrder(backgrounds);
    if (QWidget* unit = Control(kUnitLabel)) unit->show();
    if (QWidget* second = Control(kSecondUnitLabel)) second->hide();
    if (controlPanel_) {
        if (QWidget* unit = controlPanel_->Control(kPanelUnit)) unit->show();
        if (QWidget* second = controlPanel_->Control(kPanelSecondUnit)) second->hide();
    }
    // Relayout returns at once until this is set, which keeps out resize events that arrive before
    // the controls exist. It has to be set before the call below, or that call would do nothing.
    controlsBuilt_ = true;
    Relayout();
    // Docked below the frame at their layout-size places.
    ApplyDocking(view::LayoutSizeDocking(skinRects_));
}

void CChildView::DockPanel(CSlideSon* panel, const view::PanelDock& dock) {
    if (!panel) return;
    panel->dockMode = CSlideSon::kDockBelow;
    panel->horizontalOffset = dock.horizontalOffset;
    panel->alignment = static_cast<int>(dock.alignment);
    panel->layoutWidth = skinRects_.mainWindow.width();
    panel->Place(dock.placeRect);
    // The slide waits until control is back in the event loop. The panel is the timer's context
    // object, so Qt drops the call if the panel is deleted first.
    QTimer::singleShot(0, panel, [panel] { panel->SlideIn(); });
}

void CChildView::ApplyDocking(const view::DockedPanels& docking) {
    DockPanel(sensorPanel_, docking.sensor);
    DockPanel(mapPanel_, docking.map);
    // The first call comes from CreateControls, before the playlist is made; its button is then
    // left alone too.
    if (!playlistPanel_) return;
    DockPanel(playlistPanel_, docking.playlist);
    // Docking shows the playlist again; its button shows only while it is closed.
    if (QWidget* button = Control(Button(cmd::kShowPlaylist))) button->hide();
}

void CChildView::Relayout() {
    if (!controlsBuilt_) return;
    const auto layout = view::Relayout(skinRects_, {width(), height()}, minimum_, window()->isMaximized());
    // No layout for this size means that everything stays where it was.
    if (!layout) return;
    const auto place = [](QWidget* w, const Rect& r) {
        if (w) w->setGeometry(r.toQRect());
    };
    place(Control(kControlBar), layout->controlBar);
    place(Control(kTitleBar), layout->titleBar);
    place(Control(kLeftBorder), layout->leftBorder);
    place(Control(kRightStrip), layout->rightEdgeStrip);
    place(Control(kRightBorderUpper), layout->rightBorderUpper);
    place(Control(kRightBorderLower), layout->rightBorderLower);
    for (std::size_t i = 0; i < view::kControlCount; ++i) {
        const view::Control control = view::kControlRules[i].control;
        // The adjustment group is found by its row in the control table, the other controls by
        // their ids.
        QWidget* w = control == view::Control::AdjustmentGroup ? controls_.byRow[kAdjustmentGroupRow]
                                                               : Control(ControlIdOf(control));
        place(w, layout->controls[i]);
    }
    // While a slot is full screen the video windows must keep their place, so only the skin
    // controls above have been moved.
    if (video::FullScreenSlot(FullScreenState().load())) return;
    place(videoWindow_, layout->pictureWindow);
    videoWindow_->raise();
    videoWindow_->show();
    place(videoBackdrop_, layout->backdrop);
    // A disabled widget gets no mouse or keyboard input, so the backdrop only fills the area
    // behind the picture. It is stacked under videoWindow_ below, or it could cover the picture.
    videoBackdrop_->setEnabled(false);
    videoBackdrop_->show();
    videoBackdrop_->stackUnder(videoWindow_);
}

void CChildView::paintEvent(QPaintEvent*) {
    // Every visible part is a child; what shows through is the video area.
    QPainter painter(this);
    painter.fillRect(rect(), Qt::black);
}

namespace {

// What the view's route tables reach (ViewDispatch.h).
struct ViewRouteTargets {
    CChildView& view;
    ViewPlayback& playing;
    ViewTools& tools;
    PlayerKeyCommands& keys;
};

}  // namespace

bool CChildView::event(QEvent* e) {
    if (MessageEvent* m = MessageEvent::From(e)) {
        // Until the view is built nothing acts on its messages.
        if (!playback_ || !tools_ || !keys_) return true;
        // Made anew for each message; the test above makes sure that the references are not taken
        // through null pointers.
        ViewRouteTargets targets{*this, *playback_, *tools_, *keys_};
        const WindowMessage& message = m->message();
        // A command carries its id in the low word of wParam and gives no result. Other messages
        // set a result only when the tables return one.
        if (message.number == msg::WM_COMMAND) {
            DispatchViewCommand(targets, LoWord(message.wParam));
        } else if (auto result = DispatchViewMessage(targets, message)) {
            m->setResult(*result);
        }
        // A MessageEvent ends here even when no route took it, so it is not passed on to QWidget.
        return true;
    }
    return QWidget::event(e);
}

void CChildView::resizeEvent(QResizeEvent* e) {
    QWidget::resizeEvent(e);
    Relayout();
}

void CChildView::UpdateCentringReference(bool atStart) {
    const Rect viewRect = Rect::fromQRect(QRect(mapToGlobal(QPoint(0, 0)), size()));
    std::vector<Rect> visible;
    // Only the map and sensor panels count, and only while they are shown; the playlist does not
    // shift the centre of the dialogs.
    for (QWidget* panel : {static_cast<QWidget*>(mapPanel_.data()), static_cast<QWidget*>(sensorPanel_.data())})
        if (panel && panel->isVisible()) visible.push_back(Rect::fromQRect(panel->frameGeometry()));
    // At the start the view alone decides. DockPanel has only queued the slides by then, so the
    // panels' places are not yet a guide.
    const view::CentringReference r =
        atStart ? view::StartCentringReference(viewRect) : view::CentringReferenceFor(viewRect, visible);
    SetDialogCentringReference({r.h, r.v});
}

// Passes the commands on as the video window's own keys, so both ways of zooming share the same
// steps, limits and label.
void CChildView::ZoomKey(PlayerKey key) {
    if (!videoWindow_) return;
    switch (key) {
        case PlayerKey::kZoomIn: videoWindow_->ZoomKey(Qt::Key_Plus); return;
        case PlayerKey::kZoomOut: videoWindow_->ZoomKey(Qt::Key_Minus); return;
        case PlayerKey::kZoomReset: videoWindow_->ZoomKey(Qt::Key_0); return;
        default: return;
    }
}

void CChildView::ToggleFullScreen() {
    if (videoWindow_) videoWindow_->ToggleFullScreen();
}

LResult CChildView::EdgeDragMessage(const WindowMessage& m) {
    // The value must match exactly, so nothing moves while Shift, Ctrl or a second mouse button is
    // held as well.
    if (m.wParam != msg::MK_LBUTTON) return 0;
    const QPoint cursor = QCursor::pos();
    // Only an outline follows the cursor during the drag; the window itself is resized in
    // EdgeReleaseMessage.
    const auto band =
        rubberBand_.Move(Rect::fromQRect(window()->frameGeometry()), frameDragHit, {cursor.x(), cursor.y()}, minimum_);
    if (band) {
        if (!rubberBandWindow_) rubberBandWindow_ = std::make_unique<RubberBandWindow>();
        rubberBandWindow_->ShowOutline(band->toQRect());
    }
    return 0;
}

LResult CChildView::EdgeReleaseMessage(const WindowMessage&) {
    if (rubberBandWindow_) rubberBandWindow_->ShowOutline(QRect());
    // A release that yields no frame leaves the window as it is.
    if (const auto frame = rubberBand_.Release(minimum_, view::MarginsOf(skinRects_))) {
        window()->setGeometry(frame->toQRect());
        Relayout();
    }
    return 0;
}

// The widgets are handed over once as pointers, while the hooks look up the player at each call,
// because it changes with the open recording.
void CChildView::CreateFullScreen() {
    FullScreenWidgets widgets{window(), videoWindow_, videoBackdrop_, controlPanel_, dockedPanels()};
    FullScreenHooks hooks;
    hooks.hasPlayer = [this] { return player() != nullptr; };
    hooks.setEngineMode = [this](bool withPlayer, int on) { SetFullScreenMode(withPlayer ? player() : nullptr, on); };
    hooks.placeControlPanel = [this](const QRect& monitor) { controlPanel_->PlaceForFullScreen(monitor); };
    hooks.relayout = [this] { Relayout(); };
    fullScreen_ = std::make_unique<ViewFullScreen>(widgets, std::move(hooks), screens_,
                                                   QSize(minimum_.width, minimum_.height));
}

// Double clicks and Escape in the video window end up here through the owner interface. Before
// CreateFullScreen has run the request is dropped.
void CChildView::SetFullScreen(int on, int slot) {
    if (fullScreen_) fullScreen_->Set(on, slot);
}

void CChildView::LeaveFullScreen() {
    if (fullScreen_) fullScreen_->Leave();
}

int CChildView::FullScreenMonitorHeight() const { return fullScreen_ ? fullScreen_->monitor().height() : 0; }

void CChildView::RevealControlPanel(QWidget*) {
    if (fullScreen_) fullScreen_->RevealControlPanel();
}

void CChildView::OpenRecordingFiles(const std::vector<std::filesystem::path>& items) {
    if (!playback_ || items.empty()) return;
    // A card or folder on its own opens as the folder browser would open it:
    // the folder, then its Event and Normal folders.
    std::error_code ec;
    // With an error code, is_directory returns false for a path it cannot examine and does not
    // throw, so such an item goes to OpenPaths.
    if (items.size() == 1 && std::filesystem::is_directory(items[0], ec)) {
        playback_->playlist().OpenFolderPath(items[0]);
        return;
    }
    playback_->playlist().OpenPaths(items);
}

// --- commands

void CChildView::CloseProgram() { window()->close(); }

// The frame hides the panels while it is minimised and shows them again after.
void CChildView::Minimize() { window()->showMinimized(); }

void CChildView::ToggleMaximized() {
    const Rect current = Rect::fromQRect(window()->geometry());
    const QRect work = screens_ ? screens_->MonitorFor(window()->geometry()).workArea
                                : QGuiApplication::primaryScreen()->availableGeometry();
    // One step holds both the new frame and the panel places that go with it. The frame is set
    // first and the panels are docked to it after that. It is an ordinary geometry within the work
    // area and not Qt's own maximised state.
    const view::MaximiseLayout::Step step = maximise_.Toggle(skinRects_, current, Rect::fromQRect(work), minimum_);
    if (mapPanel_) mapPanel_->SetMainFrameMaximised(maximised());
    window()->setGeometry(step.frame.toQRect());
    ApplyDocking(step.panels);
}

void CChildView::ToggleSensorPanel() {
    if (!sensorPanel_) return;
    if (sensorPanel_->isVisible()) {
        sensorPanel_->hide();
        return;
    }
    // Placed from the skin again, so the panel comes back at its layout position and not where it
    // was hidden.
    sensorPanel_->Place(skinSource_->GetRect(SensorDlg::kPanelSkin, Rect()));
    sensorPanel_->SlideIn();
}

void CChildView::ToggleMapPanel() {
    if (!mapPanel_) return;
    if (mapPanel_->isVisible()) {
        mapPanel_->hide();
        return;
    }
    // The skin's position belongs to the normal window size, so while maximised the panel simply
    // reappears where it was.
    if (maximised()) {
        mapPanel_->show();
        return;
    }
    mapPanel_->Place(skinSource_->GetRect(MapBGDlg::kPanelSkin, Rect()));
    mapPanel_->SlideIn();
}

void CChildView::ShowPlaylist() {
    // Unlike the two toggles above, this command only opens; a playlist that is already visible is
    // left alone.
    if (!playlistPanel_ || playlistPanel_->isVisible()) return;
    if (maximised()) {
        playlistPanel_->show();
    } else {
        playlistPanel_->Place(skinSource_->GetRect(PlaylistDlg::kPanelSkin, Rect()));
        playlistPanel_->SlideIn();
    }
    if (QWidget* button = Control(Button(cmd::kShowPlaylist))) button->hide();
}

void CChildView::ToggleLargeMap() {
    // Needs an open recording. Otherwise the user gets a message and the map stays as it is.
    if (!player()) {
        ShowMessageBox(Text(ids::kStrNoRecordingOpen));
        return;
    }
    if (bigMapPanel_->isVisible()) {
        bigMapPanel_->hide();
    } else {
        // Centred on the main window wherever the user has moved it since.
        bigMapPanel_->CentreOver(window());
        bigMapPanel_->show();
    }
}

void CChildView::AccidentReport() {
    // Made on first use and kept as a member, because a report may still be in the making after
    // this call returns.
    if (!reportWorker_) reportWorker_ = std::make_unique<ReportWorker>();
    RunViewReport(*this, *reportWorker_);
}

}  // namespace lkv
