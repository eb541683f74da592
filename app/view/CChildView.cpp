#include "app/view/CChildView.h"

#include <QGuiApplication>
#include <QPainter>
#include <QScreen>

#include <array>

#include "app/control/PlaybackControlDialog.h"
#include "app/video/MovieWndDlg.h"
#include "app/view/EngineStart.h"
#include "app/view/ViewControls.h"
#include "app/view/ViewDispatch.h"
#include "app/view/ViewTexts.h"
#include "map/MapBGDlg.h"
#include "panels/playlist/PlaylistDlg.h"
#include "panels/sensor/SensorDlg.h"
#include "platform/messages/DebugChannel.h"
#include "platform/messages/MainViewHandle.h"
#include "skin/StoreSkinSource.h"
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
    if (player_) {
        ClosePlayer(player_);
        player_ = nullptr;
    }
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
    screen_ = startup.screen;
    window()->setWindowTitle(QStringLiteral("LKV-20 Player"));

    videoWindow_ = new MovieWndDlg(this);
    videoWindow_->show();
    videoWindow_->SetOwner(this, 0);
    videoBackdrop_ = new MovieWndDlg(this);
    videoBackdrop_->show();

    engineStart_ = std::make_unique<EngineStart>(
        [w0 = videoWindow_.data(), w1 = videoBackdrop_.data(), factory = startup.rendererFactory] {
            return InitEngine(w0, w1, factory);
        });

    if (!skin_.SelectLanguage()) return Fail(ids::kStrLanguageFailed, startup);
    language_ = skin_.Language();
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
    UpdateCentringReference(20);

    bigMapPanel_ = new MapBGDlg2(this);
    bigMapPanel_->Create(this);
    bigMapPanel_->Layout(*skinSource_, TipText());
    bigMapPanel_->hide();

    playlistPanel_ = new PlaylistDlg(this);
    playlistPanel_->Create(this);
    playlistPanel_->Build(*skinSource_, TipText());
    playlistPanel_->onClosed = [this] {
        if (QWidget* button = Control(kPlaylistButton)) button->show();
    };
    playlistPanel_->dockMode = CSlideSon::kDockBelow;
    playlistPanel_->alignment = dock::kAlignCenter;
    if (QWidget* button = Control(kPlaylistButton)) button->hide();

    if (auto* speed = qobject_cast<CStaticEx*>(Control(kSpeedText))) speed->SetText(SpeedText(-1));
    return StartupResult::Running;
}

void CChildView::CreatePanels() {
    sensorPanel_ = new SensorDlg(this);
    sensorPanel_->Create(this);
    sensorPanel_->LayoutFromSkin(*skinSource_, TipText());
    sensorPanel_->dockMode = CSlideSon::kDockBelow;
    sensorPanel_->alignment = dock::kAlignLeft;

    mapPanel_ = new MapBGDlg(this);
    mapPanel_->Create(this);
    mapPanel_->Layout(*skinSource_, TipText());
    mapPanel_->dockMode = CSlideSon::kDockBelow;
    mapPanel_->alignment = dock::kAlignRight;

    controlPanel_ = new PlaybackControlDialog(*this, this, this);
    controlPanel_->Build(skinSource_.get(), language_, screen_);
}

std::array<QWidget*, 3> CChildView::dockedPanels() const {
    return {sensorPanel_.data(), mapPanel_.data(), playlistPanel_.data()};
}

bool CChildView::PlayerVisible() const { return player_ && IsVisible(player_); }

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

void CChildView::UpdateCentringReference(int panelBand) {
    SetDialogCentringReference(QRect(mapToGlobal(QPoint(0, 0)), size()), panelBand);
}

void CChildView::SetVolumeSliders(int value) {
    if (auto* s = qobject_cast<CSliderCtrlEx*>(Control(kVolumeSlider))) s->SetPos(value);
    if (controlPanel_)
        if (auto* s = qobject_cast<CSliderCtrlEx*>(controlPanel_->Control(23012))) s->SetPos(value);
    EngineVolume().store(value);
}

void CChildView::SetRateSliders(int value) {
    if (auto* s = qobject_cast<CSliderCtrlEx*>(Control(kRateSlider))) s->SetPos(value);
    if (controlPanel_)
        if (auto* s = qobject_cast<CSliderCtrlEx*>(controlPanel_->Control(23013))) s->SetPos(value);
}

void CChildView::SetBrightnessSliders(int value) {
    if (auto* s = qobject_cast<CSliderCtrlEx*>(Control(kBrightnessSlider))) s->SetPos(value);
    if (controlPanel_)
        if (auto* s = qobject_cast<CSliderCtrlEx*>(controlPanel_->Control(23021))) s->SetPos(value);
}

// --- messages

LResult CChildView::OpenFolderMessage(const WindowMessage&) { return 0; }
LResult CChildView::FilterMenuMessage(const WindowMessage&) { return 0; }
LResult CChildView::SortListMessage(const WindowMessage&) { return 0; }

LResult CChildView::ResetRenderersMessage(const WindowMessage&) {
    DebugLine("------> reset");
    return 0;
}

LResult CChildView::ReadErrorMessage(const WindowMessage&) { return 0; }
LResult CChildView::GraphSeekMessage(const WindowMessage&) { return 0; }
LResult CChildView::TogglePlayMessage(const WindowMessage&) { return 0; }
LResult CChildView::DropBeginMessage(const WindowMessage&) { return 0; }
LResult CChildView::DropItemMessage(const WindowMessage&) { return 0; }
LResult CChildView::DropEndMessage(const WindowMessage&) { return 0; }

LResult CChildView::MaximizeMessage(const WindowMessage&) {
    ToggleMaximized();
    return 0;
}

LResult CChildView::SliderMessage(const WindowMessage& m) {
    const unsigned code = LoWord(m.wParam);
    const int position = int(m.wParam >> 16);
    const QObject* slider = reinterpret_cast<const QObject*>(m.lParam);
    if (slider == Control(kVolumeSlider) && code == msg::SB_ENDSCROLL) SetVolumeSliders(position);
    if (slider == Control(kRateSlider) && (code == msg::SB_ENDSCROLL || code == msg::SB_THUMBTRACK)) {
        SetRateSliders(position);
    }
    if (slider == Control(kBrightnessSlider)) SetBrightnessSliders(position);
    return 0;
}

// --- commands

void CChildView::CloseProgram() { window()->close(); }

void CChildView::Minimize() {
    for (QWidget* panel : dockedPanels())
        if (panel) panel->hide();
    window()->showMinimized();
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
    if (maximised_) {
        mapPanel_->show();
        return;
    }
    mapPanel_->Place(skinSource_->GetRect(0x10000110, Rect()));
    mapPanel_->SlideIn();
}

void CChildView::ShowPlaylist() {
    if (!playlistPanel_ || playlistPanel_->isVisible()) return;
    if (maximised_) {
        playlistPanel_->show();
    } else {
        playlistPanel_->Place(skinSource_->GetRect(PlaylistDlg::kPanelSkin, Rect()));
        playlistPanel_->SlideIn();
    }
    if (QWidget* button = Control(kPlaylistButton)) button->hide();
}

void CChildView::ToggleLargeMap() {
    if (!player_) {
        if (QWidget* top = window()) Q_UNUSED(top);
        ShowMessageBox(Text(ids::kStrNoRecordingOpen));
        return;
    }
    if (bigMapPanel_->isVisible()) bigMapPanel_->hide();
    else bigMapPanel_->show();
}

void CChildView::ResetVolume() { SetVolumeSliders(64); }
void CChildView::ResetRate() { SetRateSliders(5); }
void CChildView::ResetBrightness() {
    SetBrightnessSliders(15);
    EngineBrightnessOffset(0).store(0);
}

}  // namespace lkv
