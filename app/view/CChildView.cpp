#include "app/view/CChildView.h"

#include <QCursor>
#include <QDir>
#include <QFileDialog>
#include <QDesktopServices>
#include <QUrl>
#include <QGuiApplication>
#include <QMenu>
#include <QMessageBox>
#include <QPainter>
#include <QScreen>
#include <QTimer>

#include <array>
#include <filesystem>

#include "app/control/ControlPanelTable.h"
#include "app/control/PlaybackControlDialog.h"
#include "app/video/MovieWndDlg.h"
#include "app/view/EngineStart.h"
#include "app/view/playlist/TrackExportCommand.h"
#include "app/view/ViewControls.h"
#include "app/view/ViewDispatch.h"
#include "app/view/layout/MainLayout.h"
#include "app/view/QtDialogLanguage.h"
#include "app/view/layout/StartPlacement.h"
#include "app/view/ViewPlayback.h"
#include "app/view/report/ReportWidgets.h"
#include "app/view/report/ViewReport.h"
#include "app/view/playback/PlaybackRules.h"
#include "map/MapBGDlg.h"
#include "map/MapBrowserProfile.h"
#include "map/MapDlg.h"
#include "map/MapSettings.h"
#include "media/SpeedUnitSetting.h"
#include "panels/information/ProInformation.h"
#include "tools/capture/FrameCapture.h"
#include "tools/capture/FramePrint.h"
#include "tools/card/CardDialog.h"
#include "panels/playlist/PlaylistDlg.h"
#include "panels/sensor/SensorDlg.h"
#include "platform/messages/DebugChannel.h"
#include "platform/messages/MainViewHandle.h"
#include "platform/rubberband/RubberBandWindow.h"
#include "platform/screen/ScreenInfo.h"
#include "platform/stacking/WindowStacking.h"
#include "skin/adapter/StoreSkinSource.h"
#include "skin/controls/FrameHitTest.h"
#include "skin/controls/CButtonEx.h"
#include "skin/controls/CSliderCtrlEx.h"
#include "skin/controls/CStaticEx.h"
#include "skin/controls/DialogCentring.h"
#include "skin/store/UiText.h"

namespace lkv {

using namespace view;

CChildView::CChildView(const ResourceModule* module, QWidget* frame)
    : QWidget(frame), skin_(module), skinSource_(std::make_unique<StoreSkinSource>(skin_)) {
    setAttribute(Qt::WA_OpaquePaintEvent);
}

CChildView::~CChildView() {
    // A report still being written ends its office first.
    reportWorker_.reset();
    // Closes the player; the engine goes after it.
    keys_.reset();
    playback_.reset();
    if (engineStart_) {
        // Cancelled or failed before the engine was ready: its thread may
        // still need the GUI thread to finish.
        if (!engineStart_->Finished()) engineStart_->Wait(std::chrono::seconds(10));
        engineStart_.reset();
    }
    if (engineStarted_) ShutdownEngine();
    delete playlistPanel_.data();
}

QString CChildView::Text(ids::StringId id) const { return LoadUiText(id, language_); }

std::function<QString(ids::StringId)> CChildView::TipText() const {
    return [language = language_](ids::StringId id) { return LoadUiText(id, language); };
}

StartupResult CChildView::Fail(ids::StringId message, const ViewStartup& startup) {
    if (startup.showMessage) startup.showMessage(LoadUiText(message, skin_.Language()));
    return StartupResult::Failed;
}

StartupResult CChildView::Create(ViewStartup startup) {
    screens_ = startup.screens;
    showMessage_ = startup.showMessage;
    window()->setWindowTitle(QStringLiteral("LKV-20 Player"));

    videoWindow_ = new MovieWndDlg(this);
    videoWindow_->show();
    videoWindow_->SetOwner(this, 0);
    videoBackdrop_ = new MovieWndDlg(this);
    videoBackdrop_->show();

    engineStart_ =
        std::make_unique<EngineStart>([w0 = videoWindow_.data(), w1 = videoBackdrop_.data(),
                                       factory = startup.rendererFactory] { return InitEngine(w0, w1, factory); });

    if (!skin_.SelectLanguage()) return Fail(ids::kStrLanguageFailed, startup);
    language_ = skin_.Language();
    InstallQtDialogLanguage(*QCoreApplication::instance(), language_);
    if (!startup.askPassword || !startup.askPassword(skin_)) return StartupResult::Cancelled;

    // Counted from the dialog's close: typing the password takes what it takes.
    switch (engineStart_->Wait(startup.engineWait)) {
        case EngineStart::Outcome::Ready: engineStarted_ = true; break;
        case EngineStart::Outcome::Failed: return Fail(ids::kStrEngineFailed, startup);
        case EngineStart::Outcome::TimedOut:
            Fail(ids::kStrEngineFailed, startup);
            if (startup.abandonProcess) startup.abandonProcess();
            return StartupResult::Failed;
    }
    engineStart_.reset();
    // The sliders start at 64; the engine must play at what they show.
    EngineVolume().store(64);

    if (!skin_.LoadLayout(kLayoutSecond)) return Fail(ids::kStrSecondLayoutMissing, startup);
    language_ = skin_.Language();

    CreatePanels();
    PlaceMainWindow(startup);
    CreateControls();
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
    playlistPanel_->onClosed = [this] {
        if (QWidget* button = Control(kPlaylistButton)) button->show();
    };
    DockPanel(playlistPanel_, view::LayoutSizeDocking(skinRects_).playlist);
    if (QWidget* button = Control(kPlaylistButton)) button->hide();

    if (auto* speed = qobject_cast<CStaticEx*>(Control(kSpeedText))) speed->SetText(QString::fromStdString(playback::SpeedText(-1)));
    playback_ = std::make_unique<ViewPlayback>(*this);
    ApplySpeedUnit(ReadSpeedUnit(startup.settings, startup.locale));
    keys_ = std::make_unique<PlayerKeyCommands>(playback_->playback(), *this);
    playlistPanel_->onRemove = [this] { playback_->playlist().DeleteSelectedRows(); };
    playlistPanel_->onDeleteKey = [this] { playback_->playlist().DeleteKey(); };
    playlistPanel_->onPlayRow = [this](int row) { playback_->playback().PlayRow(row); };
    playlistPanel_->onCloseProgram = [this] { CloseProgram(); };
    playlistPanel_->SetPlayingRow([this] { return playback_->playlist().CurrentIndex(); });
    return StartupResult::Running;
}

void CChildView::CreateMapHosts(const SettingsStore* settings) {
    mapProfile_ = std::make_shared<MapBrowserProfile>();
    const MapTileSettings tiles = ReadMapTileSettings(settings);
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

    controlPanel_ = new PlaybackControlDialog(*this, this, this);
    const QSize screen = screens_ ? screens_->ScreenSize() : QSize(1920, 1080);
    controlPanel_->Build(skinSource_.get(), language_, screen);
}

std::array<QWidget*, 3> CChildView::dockedPanels() const {
    return {sensorPanel_.data(), mapPanel_.data(), playlistPanel_.data()};
}

VideoState* CChildView::player() const { return playback_ ? playback_->CurrentPlayer() : nullptr; }

bool CChildView::PlayerVisible() const { return player() && IsVisible(player()); }

void CChildView::ShowMessageBox(const QString& text) {
    if (showMessage_) showMessage_(text);
}

void CChildView::PlaceMainWindow(const ViewStartup&) {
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
        if (QWidget* unit = controlPanel_->Control(23016)) unit->show();
        if (QWidget* second = controlPanel_->Control(23017)) second->hide();
    }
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
    QTimer::singleShot(0, panel, [panel] { panel->SlideIn(); });
}

void CChildView::ApplyDocking(const view::DockedPanels& docking) {
    DockPanel(sensorPanel_, docking.sensor);
    DockPanel(mapPanel_, docking.map);
    if (playlistPanel_) DockPanel(playlistPanel_, docking.playlist);
}

void CChildView::Relayout() {
    if (!controlsBuilt_) return;
    const auto layout = view::Relayout(skinRects_, {width(), height()}, minimum_, window()->isMaximized());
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
        QWidget* w = control == view::Control::AdjustmentGroup ? controls_.byRow[kAdjustmentGroupRow]
                                                               : Control(ControlIdOf(control));
        place(w, layout->controls[i]);
    }
    if (video::FullScreenSlot(FullScreenState().load())) return;
    place(videoWindow_, layout->pictureWindow);
    videoWindow_->raise();
    videoWindow_->show();
    place(videoBackdrop_, layout->backdrop);
    videoBackdrop_->setEnabled(false);
    videoBackdrop_->show();
    videoBackdrop_->stackUnder(videoWindow_);
}

void CChildView::paintEvent(QPaintEvent*) {
    // Every visible part is a child; what shows through is the video area.
    QPainter painter(this);
    painter.fillRect(rect(), Qt::black);
}

bool CChildView::event(QEvent* e) {
    if (MessageEvent* m = MessageEvent::From(e)) {
        const WindowMessage& message = m->message();
        if (message.number == msg::WM_COMMAND) {
            DispatchViewCommand(*this, LoWord(message.wParam));
        } else if (auto result = DispatchViewMessage(*this, message)) {
            m->setResult(*result);
        }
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
    for (QWidget* panel : {static_cast<QWidget*>(mapPanel_.data()), static_cast<QWidget*>(sensorPanel_.data())})
        if (panel && panel->isVisible()) visible.push_back(Rect::fromQRect(panel->frameGeometry()));
    const view::CentringReference r =
        atStart ? view::StartCentringReference(viewRect) : view::CentringReferenceFor(viewRect, visible);
    SetDialogCentringReference({r.h, r.v});
}

// --- messages

LResult CChildView::OpenFolderMessage(const WindowMessage& m) {
    const char* path = reinterpret_cast<const char*>(m.lParam);
    if (playback_) playback_->playlist().OpenFolderPath(path ? std::filesystem::path(path) : std::filesystem::path());
    return 0;
}

LResult CChildView::FilterMenuMessage(const WindowMessage& m) {
    if (playback_) playback_->playlist().FilterMenu({SignedLoWord(WParam(m.lParam)), SignedHiWord(WParam(m.lParam))});
    return 0;
}

LResult CChildView::SortListMessage(const WindowMessage& m) {
    if (playback_) playback_->playlist().Sort(SignedLoWord(WParam(m.lParam)), SignedHiWord(WParam(m.lParam)));
    return 0;
}

LResult CChildView::ResetRenderersMessage(const WindowMessage&) {
    if (playback_) playback_->playback().OnResetRenderers();
    return 0;
}

LResult CChildView::ReadErrorMessage(const WindowMessage& m) {
    if (playback_) playback_->playback().OnReadError(m.wParam, m.lParam);
    return 0;
}

LResult CChildView::GraphSeekMessage(const WindowMessage& m) {
    if (playback_) playback_->playback().OnGraphSeek(int(m.lParam));
    return 0;
}

LResult CChildView::TogglePlayMessage(const WindowMessage&) {
    if (playback_) playback_->playback().TogglePlay();
    return 0;
}

LResult CChildView::DropBeginMessage(const WindowMessage&) {
    setFocus();
    if (playback_) playback_->playlist().DropBegin();
    return 0;
}

LResult CChildView::DropItemMessage(const WindowMessage& m) {
    const char* path = reinterpret_cast<const char*>(m.lParam);
    if (playback_ && path) playback_->playlist().DropItem(path, m.wParam == 1);
    return 0;
}

LResult CChildView::DropEndMessage(const WindowMessage&) {
    if (playback_) playback_->playlist().DropEnd();
    return 0;
}

LResult CChildView::MaximizeMessage(const WindowMessage&) {
    ToggleMaximized();
    return 0;
}

PlaybackSlider CChildView::SliderOf(const QObject* slider) const {
    if (slider == Control(kVolumeSlider)) return PlaybackSlider::kVolume;
    if (slider == Control(kRateSlider)) return PlaybackSlider::kRate;
    if (slider == Control(kBrightnessSlider)) return PlaybackSlider::kBrightness;
    return PlaybackSlider::kPosition;
}

LResult CChildView::SliderMessage(const WindowMessage& m) {
    const QObject* slider = reinterpret_cast<const QObject*>(m.lParam);
    const bool ours = slider == Control(kVolumeSlider) || slider == Control(kRateSlider) ||
                      slider == Control(kBrightnessSlider) || slider == Control(kPositionSlider);
    if (playback_ && ours)
        playback_->playback().OnSlider(SliderOf(slider), ScrollCode(m.wParam), ScrollPosition(m.wParam));
    return 0;
}

LResult CChildView::PlayerKeyMessage(const WindowMessage& m) {
    if (keys_) keys_->OnKeyMessage(m.wParam);
    return 0;
}

void CChildView::ToggleFullScreen() {
    if (videoWindow_) videoWindow_->ToggleFullScreen();
}

LResult CChildView::EdgeDragMessage(const WindowMessage& m) {
    if (m.wParam != msg::MK_LBUTTON) return 0;
    const QPoint cursor = QCursor::pos();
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
    if (const auto frame = rubberBand_.Release(minimum_, view::MarginsOf(skinRects_))) {
        window()->setGeometry(frame->toQRect());
        Relayout();
    }
    return 0;
}

void CChildView::SetFullScreen(int on, int slot) {
    const QRect frame = window()->frameGeometry();
    if (screens_)
        fullScreenMonitor_ = screens_->MonitorFor(frame).rect;
    else if (const QScreen* s = QGuiApplication::screenAt(frame.center()))
        fullScreenMonitor_ = s->geometry();
    if (slot != 0) return;
    videoWindow_->SetFullScreenFlag(on);
    VideoState* const open = player();
    if (!open) {
        controlPanel_->hide();
        SetFullScreenMode(nullptr, on);
        LeaveFullScreenWindow();
        return;
    }
    SetFullScreenMode(open, on);
    if (on) {
        savedFrameRect_ = window()->geometry();
        controlPanel_->PlaceForFullScreen(fullScreenMonitor_);
        const auto panels = dockedPanels();
        for (std::size_t i = 0; i < panels.size(); ++i) {
            panelsVisibleBeforeFullScreen_[i] = panels[i] && panels[i]->isVisible();
            if (panels[i]) panels[i]->hide();
        }
        videoBackdrop_->hide();
        window()->setMinimumSize(0, 0);
        window()->setGeometry(fullScreenMonitor_);
        window()->showFullScreen();
        window()->raise();
        videoWindow_->setGeometry(0, 0, fullScreenMonitor_.width(), fullScreenMonitor_.height());
        videoWindow_->raise();
    } else {
        LeaveFullScreenWindow();
    }
    videoWindow_->update();
}

void CChildView::LeaveFullScreenWindow() {
    controlPanel_->hide();
    if (window()->isFullScreen()) window()->showNormal();
    if (savedFrameRect_.isValid()) window()->setGeometry(savedFrameRect_);
    window()->setMinimumSize(minimum_.width, minimum_.height);
    Relayout();
    videoBackdrop_->show();
    const auto panels = dockedPanels();
    for (std::size_t i = 0; i < panels.size(); ++i) {
        if (!panels[i] || !panelsVisibleBeforeFullScreen_[i]) continue;
        panels[i]->show();
        if (auto* docked = qobject_cast<CSlideSon*>(panels[i])) docked->Follow();
        StackAbove(panels[i], window());
        panelsVisibleBeforeFullScreen_[i] = false;
    }
}

void CChildView::RevealControlPanel(QWidget*) {
    if (!controlPanel_) return;
    controlPanel_->show();
    // Above the full-screen frame, never behind the picture.
    StackAbove(controlPanel_, window());
    controlPanel_->raise();
}

void CChildView::OpenRecordingFiles(const QStringList& paths) {
    if (!playback_ || paths.isEmpty()) return;
    std::vector<std::filesystem::path> items;
    for (const QString& text : paths) items.push_back(std::filesystem::absolute(text.toStdString()));
    // A card or folder on its own opens as the folder browser would open it:
    // the folder, then its Event and Normal folders.
    std::error_code ec;
    if (items.size() == 1 && std::filesystem::is_directory(items[0], ec)) {
        playback_->playlist().OpenFolderPath(items[0]);
        return;
    }
    playback_->playlist().OpenPaths(items);
}

void CChildView::Stop() {
    if (playback_) playback_->StopCommand();
}

void CChildView::Play() {
    if (playback_) playback_->playback().Play();
}

void CChildView::Pause() {
    if (playback_) playback_->playback().Pause();
}

void CChildView::StepFrame() {
    if (playback_) playback_->playback().Step();
}

void CChildView::Previous() {
    if (playback_) playback_->playback().Previous();
}

void CChildView::Next() {
    if (playback_) playback_->playback().Next();
}

void CChildView::FilterNormal() {
    if (playback_) playback_->playlist().SetFilter(2);
}

void CChildView::FilterEvent() {
    if (playback_) playback_->playlist().SetFilter(4);
}

void CChildView::FilterAll() {
    if (playback_) playback_->playlist().SetFilter(127);
}

void CChildView::OpenFolder() {
    if (playback_) playback_->playlist().OpenFolderCommand();
}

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

void CChildView::ExportTrack(TrackFormat format) {
    if (!playback_ || !playlistPanel_) return;
    TrackExportIo io;
    io.selectedRecordings = [this] {
        std::vector<std::filesystem::path> paths;
        const PlaylistListView& rows = playlistPanel_->rows();
        for (int row : rows.SelectedRows())
            if (auto path = playback_->catalogue().GetPath(rows.RowName(row))) paths.push_back(std::move(*path));
        return paths;
    };
    const TrackExportTexts texts = TextsOf(format);
    io.chooseTarget = [this, format,
                       texts](const std::filesystem::path& suggested) -> std::optional<std::filesystem::path> {
        const QString start = QDir::home().filePath(QString::fromStdString(suggested.string()));
        const QString extension =
            QString::fromLatin1(TrackExtension(format).data(), qsizetype(TrackExtension(format).size()));
        const QString filter = extension.mid(1).toUpper() + QStringLiteral(" (*") + extension + QLatin1Char(')');
        const QString chosen =
            QFileDialog::getSaveFileName(this, Text(texts.menu).remove(QChar(0x2026)), start, filter);
        if (chosen.isEmpty()) return std::nullopt;
        return std::filesystem::path(chosen.toStdString());
    };
    io.showError = [this](ids::StringId message, const std::string& reason) {
        QString text = Text(message);
        if (!reason.empty()) text += QStringLiteral(" (%1)").arg(QString::fromStdString(reason));
        ShowMessageBox(text);
    };
    RunTrackExport(format, io, speedUnit_);
}

void CChildView::OpenFiles() {
    if (playback_) playback_->playlist().OpenFilesCommand();
}

// --- commands

void CChildView::CloseProgram() { window()->close(); }

// The frame hides the panels while it is minimised and shows them again after.
void CChildView::Minimize() { window()->showMinimized(); }

void CChildView::ToggleMaximized() {
    const Rect current = Rect::fromQRect(window()->geometry());
    const QRect work = screens_ ? screens_->MonitorFor(window()->geometry()).workArea
                                : QGuiApplication::primaryScreen()->availableGeometry();
    const view::MaximiseLayout::Step step = maximise_.Toggle(skinRects_, current, Rect::fromQRect(work), minimum_);
    window()->setGeometry(step.frame.toQRect());
    ApplyDocking(step.panels);
}

void CChildView::ToggleSensorPanel() {
    if (!sensorPanel_) return;
    if (sensorPanel_->isVisible()) {
        sensorPanel_->hide();
        return;
    }
    sensorPanel_->Place(skinSource_->GetRect(SensorDlg::kPanelSkin, Rect()));
    sensorPanel_->SlideIn();
}

void CChildView::ToggleMapPanel() {
    if (!mapPanel_) return;
    if (mapPanel_->isVisible()) {
        mapPanel_->hide();
        return;
    }
    if (maximised()) {
        mapPanel_->show();
        return;
    }
    mapPanel_->Place(skinSource_->GetRect(0x10000110, Rect()));
    mapPanel_->SlideIn();
}

void CChildView::ShowPlaylist() {
    if (!playlistPanel_ || playlistPanel_->isVisible()) return;
    if (maximised()) {
        playlistPanel_->show();
    } else {
        playlistPanel_->Place(skinSource_->GetRect(PlaylistDlg::kPanelSkin, Rect()));
        playlistPanel_->SlideIn();
    }
    if (QWidget* button = Control(kPlaylistButton)) button->hide();
}

void CChildView::ToggleLargeMap() {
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

// The maker's home page, in the user's browser.
void CChildView::HomePage() { QDesktopServices::openUrl(QUrl(QStringLiteral("https://lkv20.example.com/"))); }

void CChildView::CardDialog() {
    if (!RemovableDriveExists()) return;
    Stop();
    UpdateCentringReference(false);
    RunCardDialog(this, skin_);
}

void CChildView::Information() {
    UpdateCentringReference(false);
    ShowInformation(this, *skinSource_, language_);
}

void CChildView::CameraSettings() {
    UpdateCentringReference(false);
    RunCameraSettings(this, *skinSource_, language_, settingsMemory_);
}

void CChildView::AccidentReport() {
    if (!reportWorker_) reportWorker_ = std::make_unique<ReportWorker>();
    RunViewReport(*this, *reportWorker_);
}

void CChildView::CaptureMenu() {
    if (!player()) {
        ShowMessageBox(Text(ids::kStrNoRecordingOpen));
        return;
    }
    QMenu menu(this);
    QAction* capture = menu.addAction(Text(ids::kStrMenuSaveFrame));
    QAction* print = menu.addAction(Text(ids::kStrMenuPrintFrame));
    const QAction* chosen = menu.exec(QCursor::pos());
    if (chosen == capture) CaptureFrame();
    if (chosen == print) PrintFrame();
}

void CChildView::HoldForTool() { Pause(); }

FrameToolContext CChildView::FrameTools() {
    FrameToolContext context;
    context.parent = this;
    context.language = language_;
    context.grab = [this]() -> std::optional<GrabbedPicture> {
        GrabbedPicture picture;
        VideoState* const open = player();
        if (!open || GrabCurrentFrame(open, picture) != kRenderOk) return std::nullopt;
        return picture;
    };
    return context;
}

void CChildView::CaptureFrame() {
    if (!player()) return;
    HoldForTool();
    lkv::CaptureFrame(FrameTools());
}

void CChildView::PrintFrame() {
    HoldForTool();
    if (!player()) return;
    lkv::PrintFrame(FrameTools());
}

void CChildView::ResetVolume() {
    if (playback_) playback_->playback().ResetVolume();
}

void CChildView::ResetRate() {
    if (playback_) playback_->playback().ResetRate();
}

void CChildView::ResetBrightness() {
    if (playback_) playback_->playback().ResetBrightness();
}

}  // namespace lkv
