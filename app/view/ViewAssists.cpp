// SPDX-License-Identifier: GPL-3.0-or-later
#include "app/view/ViewAssists.h"

#include <QEvent>
#include <QGuiApplication>
#include <QScreen>
#include <QTimer>

#include "app/control/ControlPanelTable.h"
#include "app/view/CChildView.h"
#include "app/view/ViewControls.h"
#include "app/view/ViewPlayback.h"
#include "app/view/playback/PlayerKeyCommands.h"
#include "media/CardFolders.h"
#include "app/view/widgets/CardPrompt.h"
#include "app/view/widgets/EmptyAreaPrompt.h"
#include "app/view/widgets/PictureMenu.h"
#include "app/view/widgets/SliderMouse.h"
#include "app/view/widgets/SpeedGauge.h"
#include "platform/messages/DebugChannel.h"
#include "platform/messages/PlayerKeys.h"
#include "platform/screen/ScreenInfo.h"
#include "platform/udisks/MountWatch.h"
#include "skin/controls/CSliderCtrlEx.h"

namespace lkv {

using namespace view;

namespace {

// Fits the extras onto a main view that is already built: the speed needle, slider wheel and hover
// text, the picture's menu, the two prompts, and the session kept between runs. The constructor
// loads the stored state first, hooks it to playback and the playlist, then restores the window at
// once and the panels one event-loop turn later. From then on a timer and the destructor save what
// Capture reads from the view. A control or panel missing at construction is skipped and not
// fitted later.
constexpr int kKeepMs = 2000;

// Full screen is read from shared state on each call, so the menu, the prompt and the session code
// agree on it without a copy here.
bool InFullScreen() { return video::FullScreenSlot(FullScreenState().load()).has_value(); }

}  // namespace

ViewAssists::ViewAssists(CChildView& view, const SettingsStore* settings, const ScreenInfo* screens)
    : view_(view), screens_(screens) {
    // Without settings memory_ stays null: restored_ keeps its defaults, and loading, saving and
    // the timer all drop out.
    if (settings) memory_ = std::make_unique<SessionMemory>(*settings);
    if (memory_) restored_ = memory_->Load();

    // The needle lives on the dial's picture; Qt's parent ownership frees it.
    if (QWidget* dial = view_.Control(kRightBorderUpper)) new SpeedGauge(dial);
    FitSliders();
    FitPictureMenu();
    FitEmptyAreaPrompt();
    FitCardPrompt();

    if (ViewPlayback* playing = view_.playing()) {
        playing->playlist().onFolderOpened = [this](const std::filesystem::path& folder) {
            if (!memory_) return;
            // The list in memory changes before the write, so the menus offer the folder even when
            // storing it fails; a failure is only logged.
            restored_.recent = WithRecentFolder(restored_.recent, folder);
            restored_.lastFolder = folder;
            if (const SettingsWriteResult r = memory_->RememberFolder(folder); !r.ok())
                DebugLine("session: " + r.error.toStdString());
        };
        playing->dialogs().startFolder = [this] { return QString::fromStdString(restored_.lastFolder.string()); };
        playing->playback().RestoreAdjustments(restored_.volume, restored_.muted, restored_.brightness);
    }
    if (PlaylistDlg* playlist = view_.playlistPanel()) {
        playlist->recentFolders = [this] {
            std::vector<RecentFolder> folders;
            for (const std::filesystem::path& p : restored_.recent) {
                // The error_code overload does not throw, so an unplugged drive just gives false.
                // This list keeps such a folder and passes the flag along, whereas RecentFolders
                // drops it.
                std::error_code ec;
                folders.push_back({p, std::filesystem::is_directory(p, ec)});
            }
            return folders;
        };
        playlist->onOpenRecent = [this](const std::filesystem::path& folder) { OpenFolder(folder); };
    }

    view_.window()->installEventFilter(this);
    // Taken before RestoreWindow, so that there is a frame to save even when no window was stored.
    normalFrame_ = view_.window()->geometry();
    RestoreWindow();
    // The panels slide in on the next turn of the event loop; they are put
    // as they were after that.
    QTimer::singleShot(0, this, [this] { RestorePanels(); });
    // A tick without changes writes nothing, because SaveSession compares with the last saved
    // state first.
    if (memory_) {
        keep_.setInterval(kKeepMs);
        connect(&keep_, &QTimer::timeout, this, [this] { SaveSession(); });
        keep_.start();
    }
}

// Catches changes made since the last tick. Capture reads the view's playback and panels here, so
// this object has to go while the view can still answer; CChildView declares assists_ after them,
// and members are destroyed in reverse order.
ViewAssists::~ViewAssists() { SaveSession(); }

// The view's own command, as its buttons and menus send it.
void ViewAssists::Command(cmd::CommandId id) { SendMessage(&view_, {msg::WM_COMMAND, WParam(id), 0}); }

// A player key, as any of the program's windows forwards it.
void ViewAssists::Key(PlayerKey key) {
    SendMessage(&view_, {msg::WM_VIEW_PLAYER_KEY, static_cast<WParam>(key), 0});
}

// --- sliders

void ViewAssists::FitSliders() {
    PlaybackControlDialog* panel = view_.controlPanel();
    // These callbacks ask the view for playback each time they run instead of keeping a pointer,
    // so they do nothing when there is none. The steps are the player keys' own: three notches
    // change the volume by three times kVolumeStep in one call.
    const auto volume = [this](int notches) {
        if (view_.playing()) view_.playing()->playback().StepVolume(notches * PlayerKeyCommands::kVolumeStep);
    };
    const auto position = [this](int notches) {
        if (view_.playing()) view_.playing()->playback().SeekBySeconds(notches * PlayerKeyCommands::kSeekSeconds);
    };
    const auto hover = [this](int at) -> std::optional<QString> {
        if (!view_.playing()) return std::nullopt;
        const auto text = view_.playing()->playback().HoverTextAt(at);
        if (!text) return std::nullopt;
        return QString::fromStdString(*text);
    };
    for (QWidget* slider : {view_.Control(kVolumeSlider), panel ? panel->Control(kPanelVolume) : nullptr})
        if (slider) new SliderWheel(slider, volume);
    for (QWidget* slider : {view_.Control(kPositionSlider), panel ? panel->Control(kPanelPosition) : nullptr}) {
        if (!slider) continue;
        new SliderWheel(slider, position);
        if (auto* s = qobject_cast<CSliderCtrlEx*>(slider)) new SliderHoverTip(s, hover);
    }
}

// --- the picture's menu

void ViewAssists::FitPictureMenu() {
    MovieWndDlg* picture = view_.videoWindow();
    if (!picture) return;
    pictureMenu_ = new PictureMenu(picture, [this] {
        ViewPlayback* playing = view_.playing();
        const bool open = view_.HasPlayer();
        // No playback counts as paused, which selects the Play text. The item captures open and
        // paused by value, so a click sends the command its label showed even if playback has
        // changed meanwhile. With no player and five rows in the list, Play is available while
        // saving a frame or clip is not.
        const bool paused = !playing || playing->playback().state().paused;
        const bool rows = playing && playing->playlist().RowCount() > 0;
        // One line per item.
        return std::vector<PictureMenuItem>{
            {view_.UiText(open && !paused ? ids::kStrTipPause : ids::kStrTipPlay),
             [this, open, paused] { Command(open && !paused ? cmd::kPause : cmd::kPlay); }, open || rows},
            {view_.UiText(ids::kStrMenuSaveFrame), [this] { Command(cmd::kCaptureFrame); }, open},
            {view_.UiText(ids::kStrMenuSaveClip), [this] { Key(PlayerKey::kSaveClip); }, open},
            {view_.UiText(ids::kStrTipFullScreen), [this] { view_.ToggleFullScreen(); },
             (open && view_.PlayerVisible()) || InFullScreen()},
        };
    });
}

// --- the empty video area

void ViewAssists::FitEmptyAreaPrompt() {
    MovieWndDlg* picture = view_.videoWindow();
    if (!picture) return;
    EmptyAreaActions actions;
    // All five conditions must hold. A running scan can still have zero rows, so without the
    // Scanning test the prompt could show while a folder is being read.
    actions.shouldShow = [this] {
        ViewPlayback* playing = view_.playing();
        return playing && !view_.HasPlayer() && playing->playlist().RowCount() == 0 &&
               !playing->playlist().Scanning() && !InFullScreen();
    };
    actions.openFolder = [this] { Command(cmd::kOpenFolder); };
    actions.openFiles = [this] { Command(cmd::kOpenFiles); };
    actions.recentFolders = [this] { return RecentFolders(); };
    actions.openRecent = [this](const std::filesystem::path& folder) { OpenFolder(folder); };
    const QStringList texts{view_.UiText(ids::kStrEmptyAreaPrompt), view_.UiText(ids::kStrMenuOpenFolder),
                            view_.UiText(ids::kStrMenuOpenFiles), view_.UiText(ids::kStrMenuRecent)};
    emptyPrompt_ = new EmptyAreaPrompt(picture, std::move(actions), texts);
}

// Checked on every call, since a folder on a removable drive can come and go while the program
// runs.
std::vector<std::filesystem::path> ViewAssists::RecentFolders() const {
    std::vector<std::filesystem::path> folders;
    for (const std::filesystem::path& p : restored_.recent) {
        std::error_code ec;
        if (std::filesystem::is_directory(p, ec)) folders.push_back(p);
    }
    return folders;
}

// The recent list is not touched here; the onFolderOpened hook set in the constructor does that.
void ViewAssists::OpenFolder(const std::filesystem::path& folder) {
    DebugLine("session: opening recent folder " + folder.string());
    if (view_.playing()) view_.playing()->playlist().OpenFolderPath(folder);
}

// --- an inserted card

void ViewAssists::FitCardPrompt() {
    MovieWndDlg* picture = view_.videoWindow();
    if (!picture) return;
    const QStringList texts{view_.UiText(ids::kStrCardInserted), view_.UiText(ids::kStrCardOpen),
                            view_.UiText(ids::kStrCardNotNow)};
    cardPrompt_ = new CardPrompt(picture, texts, [this](const std::filesystem::path& card) { OpenFolder(card); });
    offers_ = std::make_unique<CardOffers>([](const std::filesystem::path& folder) {
        // The card's root and at least one of the camera's folders.
        return CardFolders(folder).size() > 1;
    });
    mountWatch_ = std::make_unique<MountWatch>(QDBusConnection::systemBus());
    // Connected last because the callback uses both offers_ and cardPrompt_.
    mountWatch_->onMounted = [this](const QString& identity, const QString& mountPoint) {
        const std::filesystem::path card(mountPoint.toStdString());
        if (offers_->ShouldOffer(identity.toStdString(), card)) cardPrompt_->Offer(card);
    };
}

// --- remembered between runs

void ViewAssists::RestoreWindow() {
    if (!restored_.window) return;
    // The primary screen first: a window on no screen goes there.
    std::vector<QRect> areas;
    if (screens_) {
        for (const MonitorInfo& m : screens_->Monitors()) areas.push_back(m.workArea);
    } else {
        // The loop below adds the primary screen a second time; what counts is that it also stands
        // first.
        if (const QScreen* primary = QGuiApplication::primaryScreen()) areas.push_back(primary->availableGeometry());
        for (const QScreen* screen : QGuiApplication::screens()) areas.push_back(screen->availableGeometry());
    }
    const Size minimum = view_.minimumSize();
    const QRect frame = ClampToScreens(*restored_.window, areas, QSize(minimum.width, minimum.height));
    view_.window()->setGeometry(frame);
    // Set by hand as well as through eventFilter, because Qt can hold back move and resize events
    // for a window that is not shown yet.
    normalFrame_ = frame;
    DebugLine("session: window at " + std::to_string(frame.x()) + "," + std::to_string(frame.y()) + " " +
              std::to_string(frame.width()) + "x" + std::to_string(frame.height()));
}

// Only hides: a panel stored as shown stays as the start-up left it. Hiding the playlist also
// shows its button, so the user can bring it back.
void ViewAssists::RestorePanels() {
    if (!memory_) return;
    if (!restored_.sensorShown && view_.sensorPanel()) view_.sensorPanel()->hide();
    if (!restored_.mapShown && view_.mapPanel()) view_.mapPanel()->hide();
    if (!restored_.playlistShown && view_.playlistPanel()) {
        view_.playlistPanel()->hide();
        if (QWidget* button = view_.Control(Button(cmd::kShowPlaylist))) button->show();
    }
    // ToggleMaximized flips the state, so the check keeps it from undoing a window that is already
    // maximised.
    if (restored_.maximised && !view_.maximised()) view_.ToggleMaximized();
}

SessionState ViewAssists::Capture() const {
    // Starting from the loaded state means that whatever cannot be read now keeps its stored
    // value: without playback the volume, mute and brightness, without a panel its shown flag.
    SessionState s = restored_;
    if (ViewPlayback* playing = view_.playing()) {
        const AdjustmentState& a = playing->playback().adjustments();
        s.volume = a.volume;
        s.muted = a.muted;
        s.brightness = a.brightness;
    }
    // In full screen the window and the panels keep what they were before.
    if (InFullScreen()) return s;
    // The normal frame, not the current geometry: a maximised window stores the size it returns
    // to, with the maximised flag beside it.
    s.window = normalFrame_;
    s.maximised = view_.maximised();
    if (view_.sensorPanel()) s.sensorShown = view_.sensorPanel()->isVisible();
    if (view_.mapPanel()) s.mapShown = view_.mapPanel()->isVisible();
    if (view_.playlistPanel()) s.playlistShown = view_.playlistPanel()->isVisible();
    return s;
}

void ViewAssists::SaveSession() const {
    if (!memory_) return;
    SessionState now = Capture();
    // The folders are written as they are opened; only the rest counts here.
    now.lastFolder.clear();
    now.recent.clear();
    if (saved_ == now) return;
    // saved_ changes only after a successful write, so a failed save is tried again at the next
    // tick.
    if (const SettingsWriteResult r = memory_->Save(now); !r.ok()) {
        DebugLine("session: " + r.error.toStdString());
        return;
    }
    saved_ = now;
    DebugLine("session: saved volume " + std::to_string(now.volume) + (now.muted ? " muted" : ""));
}

bool ViewAssists::eventFilter(QObject* watched, QEvent* e) {
    // Only watches: the base call lets the event go on to the frame. Geometry seen while
    // maximised, minimised or in full screen is ignored, so normalFrame_ keeps the last ordinary
    // position and size.
    if (watched == view_.window() && (e->type() == QEvent::Move || e->type() == QEvent::Resize)) {
        QWidget* frame = view_.window();
        if (!view_.maximised() && !InFullScreen() && !frame->isMinimized() && !frame->isFullScreen())
            normalFrame_ = frame->geometry();
    }
    return QObject::eventFilter(watched, e);
}

}  // namespace lkv
