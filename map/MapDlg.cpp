// SPDX-License-Identifier: GPL-3.0-or-later
#include "map/MapDlg.h"

#include <QDesktopServices>
#include <QDropEvent>
#include <QKeyEvent>
#include <QMimeData>
#include <QPainter>
#include <QTimer>
#include <QVariantList>
#include <QWebEngineView>

#include <algorithm>
#include <limits>

#include "map/InternetConnection.h"
#include "map/MapBrowserProfile.h"
#include "map/MapPage.h"
#include "map/MapScript.h"
#include "map/ResScheme.h"
#include "media/Coordinate.h"
#include "platform/messages/DebugChannel.h"
#include "platform/messages/MainViewHandle.h"
#include "platform/messages/PlayerKeys.h"
#include "resources/app/AppResources.h"
#include "skin/controls/DropFiles.h"

namespace lkv {
namespace {

// Shows the map in a web page and sends it paths, positions and notices as scripts. A finished
// load makes the page ready and reads its InitVal field into init_; until the page is ready,
// scripts are refused and the cover hides it. shown_ and trip_ remember what was sent, so
// PutBackShown can send it again after a reload or a crash, once the map is drawn and a connection
// exists. A marker click arrives as a navigation and leaves as a scroll message to the click
// target, while an event filter handles keys and drops.
constexpr QLatin1StringView kScriptPrefix("javascript:");
constexpr QLatin1StringView kMarkerClickAddress("javascript:void(0)");

// Bitmap 329 from the top-left corner; what it does not cover stays black.
class PlaceholderCover final : public QWidget {
  public:
    explicit PlaceholderCover(QWidget* parent)
        : QWidget(parent), picture_(appres::ProgramBitmap(appres::kBitmapMapPlaceholder)) {
        // paintEvent fills the whole widget, so Qt need not clear the background first.
        setAttribute(Qt::WA_OpaquePaintEvent);
    }

  protected:
    void paintEvent(QPaintEvent*) override {
        QPainter painter(this);
        painter.fillRect(rect(), Qt::black);
        if (!picture_.isNull()) painter.drawImage(QPoint(0, 0), picture_);
    }

  private:
    QImage picture_;
};

// Reads "12abc" as 12, and both "" and "-3" as 0. The sum is kept in 64 bits and checked after
// each digit, so a long number stops at the largest int instead of overflowing.
int LeadingDigits(const QString& text) {
    std::int64_t value = 0;
    for (QChar c : text) {
        if (c < u'0' || c > u'9') break;
        value = value * 10 + (c.unicode() - u'0');
        if (value > std::numeric_limits<int>::max()) return std::numeric_limits<int>::max();
    }
    return static_cast<int>(value);
}

// The same five keys that MapFrameBase::keyPressEvent drops when the frame itself gets them.
bool IsSwallowedKey(int key) {
    return key == Qt::Key_Return || key == Qt::Key_Enter || key == Qt::Key_Escape || key == Qt::Key_Space ||
           key == Qt::Key_Cancel;
}

}  // namespace

MapDlg::MapDlg(std::shared_ptr<MapBrowserProfile> profile, const MapTileSettings& tiles, QWidget* parent)
    : QWidget(parent), openLink([](const QUrl& url) { QDesktopServices::openUrl(url); }), profile_(std::move(profile)) {
    setAcceptDrops(true);
    WatchInput(this);
    page_ = std::make_unique<MapPage>(profile_->profile(), *this, MapConfigJson(tiles));
    view_ = std::make_unique<QWebEngineView>(this);
    view_->setPage(page_.get());
    view_->setContextMenuPolicy(Qt::NoContextMenu);
    // The view takes no drops itself, which leaves them to this widget, whose own events pass
    // through eventFilter too.
    view_->setAcceptDrops(false);
    WatchInput(view_.get());
    // Keyboard focus given to the view goes to its proxy, so keys would bypass a filter set on the
    // view alone.
    if (QWidget* proxy = view_->focusProxy()) WatchInput(proxy);

    cover_ = new PlaceholderCover(this);
    cover_->raise();

    connect(page_.get(), &QWebEnginePage::loadStarted, this, [this] {
        loading_ = true;
        sinceLoadStart_.start();
    });
    connect(page_.get(), &QWebEnginePage::loadFinished, this, [this](bool) {
        loading_ = false;
        DocumentComplete(page_->url());
        RefreshInitMirror();
    });
    crashReload_ = new QTimer(this);
    crashReload_->setSingleShot(true);
    connect(crashReload_, &QTimer::timeout, this, [this] {
        // A load already under way makes this one needless.
        if (loading_) return;
        sinceCrashReload_.start();
        DebugLine("map: loading the page again after its process ended");
        LoadPage();
    });
    connect(page_.get(), &QWebEnginePage::renderProcessTerminated, this,
            [this](QWebEnginePage::RenderProcessTerminationStatus, int) {
                DebugLine("map: the page's process ended");
                loading_ = false;
                delivered_ = false;
                init_ = InitState::False;
                // shown_ and trip_ are kept here and not in the page, so they outlast its process;
                // without a path there is nothing worth putting back.
                putBackPending_ = shown_.path || trip_.sent;
                SetPageReady(false);
                ReloadAfterCrash();
            });
    // Comes last, with the signals connected and the cover in place, so no part of the first load
    // is missed.
    LoadPage();
}

MapDlg::~MapDlg() = default;

void MapDlg::LoadPage() {
    sinceLoadStart_.start();
    // Set here and not left to loadStarted, so that CheckPageReady cannot ask for a second load in
    // between.
    loading_ = true;
    page_->load(QUrl(QString::fromLatin1(kMapPageUrl)));
}

// Nothing else would load it again: the player's delivery stops asking once
// its path went to the page. A page that keeps dying is loaded once per
// kReloadSpacingMs.
void MapDlg::ReloadAfterCrash() {
    // The first crash gives a wait of 0. If the last crash reload was 1000 ms ago, the wait is
    // kReloadSpacingMs - 1000, and never below 0. Even a wait of 0 goes through the timer, so the
    // load starts from the event loop and not inside the crash signal.
    const qint64 wait = sinceCrashReload_.isValid() ? kReloadSpacingMs - sinceCrashReload_.elapsed() : 0;
    crashReload_->start(int(std::max<qint64>(0, wait)));
}

// Drops the recording's path, position and notice state but leaves trip_ alone; nothing is sent to
// the page.
void MapDlg::ForgetDelivery() {
    delivered_ = false;
    shown_ = {};
    // The trip's path still comes back on a page loading again.
    putBackPending_ = putBackPending_ && trip_.sent;
}

// True means nothing is left to put back. False means it still waits for the page, its drawn map
// or the connection, and a later call has to try again.
bool MapDlg::PutBackShown() {
    if (!putBackPending_) return true;
    if (!pageReady_ || init_ != InitState::True || !InternetConnected()) return false;
    putBackPending_ = false;
    DebugLine("map: putting back the path and the position");
    if (trip_.sent) ExecuteScript(ShowTripPathStatement(trip_.playedText, trip_.restText));
    if (shown_.path) {
        ExecuteScript(AddDrivePathStatement(shown_.pathText, shown_.markerText));
        delivered_ = true;
    }
    // Goes after the path, because a new path removes the position marker.
    if (!shown_.position.empty()) ExecuteScript(shown_.position);
    ExecuteScript(shown_.cover ? kShowNoticeTrue : kShowNoticeFalse);
    return true;
}

void MapDlg::resizeEvent(QResizeEvent*) {
    view_->setGeometry(rect());
    cover_->setGeometry(rect());
}

// Only a change moves the cover and emits the signal; a repeated state returns at once.
void MapDlg::SetPageReady(bool ready) {
    if (ready == pageReady_) return;
    pageReady_ = ready;
    cover_->setVisible(!ready);
    emit pageReadyChanged(ready);
}

void MapDlg::DocumentComplete(const QUrl& address) {
    // A finished load of another address does not make the page ready.
    if (address.toString().startsWith(u"res://")) SetPageReady(true);
}

void MapDlg::BeforeNavigate(const QString& address) {
    if (address.compare(kMarkerClickAddress, Qt::CaseInsensitive) == 0) {
        MarkerClicked();
        return;
    }
    if (address.startsWith(u"res://", Qt::CaseInsensitive)) {
        // The page loads again: what it showed is gone, and comes back once
        // its map is drawn.
        SetPageReady(false);
        delivered_ = false;
        // Unknown holds until InitVal is read again; CheckPageReady reloads only on a definite
        // False.
        init_ = InitState::Unknown;
        if (shown_.path || trip_.sent) putBackPending_ = true;
    }
}

void MapDlg::MarkerClicked() {
    const QString read = QStringLiteral(
        "(function () {"
        " var f = ['UpdatePosition_IDX', 'UpdatePosition_LAT', 'UpdatePosition_LNG']"
        "   .map(function (id) { return document.getElementById(id); });"
        " if (f.some(function (e) { return !e; })) return null;"
        " return f.map(function (e) { return String(e.value); });"
        "})()");
    // The recording at the moment of the click decides, not the one open when the fields arrive.
    const int fixCount = fixCount_;
    const int sliderMaximum = sliderMaximum_;
    // The result arrives later, when this widget may be gone, hence the QPointer. A page lacking
    // one of the three fields returns null, which fails the list check.
    page_->runJavaScript(read, [self = QPointer<MapDlg>(this), fixCount, sliderMaximum](const QVariant& result) {
        if (!self || result.typeId() != QMetaType::QVariantList) return;
        const QVariantList fields = result.toList();
        QObject* target = self->clickTarget_.data();
        if (fields.size() != 3 || !target || fixCount <= 0) return;
        // Only the first field, the fix index, is used; the other two just have to be there.
        const int index = LeadingDigits(fields.front().toString());
        const int position = SliderPositionOfFix(index, fixCount, sliderMaximum);
        DebugLine("map: marker of fix " + std::to_string(index) + " of " + std::to_string(fixCount) +
                  " seeks to " + std::to_string(position) + " of " + std::to_string(sliderMaximum));
        SendMessage(target, {msg::WM_HSCROLL, MakeScrollWParam(msg::SB_ENDSCROLL, position),
                             HandleParam(self->positionSlider_)});
    });
}

// Leaflet keeps the container size it last measured, so after a resize while hidden it has to
// measure again before centring on the marker. The typeof test covers a page that has not made its
// map yet.
void MapDlg::RefreshView() {
    if (!pageReady_) return;
    page_->runJavaScript(
        QStringLiteral("if (typeof ymap !== 'undefined' && ymap) { ymap.invalidateSize(false);"
                       " if (_currentPosMarker) ymap.panTo(_currentPosMarker.getLatLng(), {animate: false}); }"));
}

void MapDlg::SetClickTarget(QObject* view, const QObject* positionSlider) {
    clickTarget_ = view;
    positionSlider_ = positionSlider;
}

// Returns 0 when the script was handed to the page and 1 when the page is not ready; 0 does not
// say that the script worked. The notice state is noted even when refused, so PutBackShown
// restores the latest wish, while paths and positions are noted by the callers after a 0.
int MapDlg::ExecuteScript(const std::string& text) {
    if (text == kShowNoticeTrue || text == kShowNoticeFalse) shown_.cover = text == kShowNoticeTrue;
    if (!pageReady_) return 1;
    QString statement = QString::fromStdString(text);
    // runJavaScript wants bare script, so "javascript:f()" becomes "f()".
    if (statement.startsWith(kScriptPrefix, Qt::CaseInsensitive)) statement.remove(0, kScriptPrefix.size());
    page_->runJavaScript(statement);
    return 0;
}

void MapDlg::RefreshInitMirror() {
    page_->runJavaScript(QStringLiteral("(function () { var e = document.getElementById('InitVal');"
                                        " return e ? e.value : null; })()"),
                         [self = QPointer<MapDlg>(this)](const QVariant& value) {
                             if (!self) return;
                             // A missing field comes back as null, whose text is empty, and so
                             // counts as False.
                             self->init_ = value.toString() == u"true" ? InitState::True : InitState::False;
                             self->PutBackShown();
                         });
}

// Returns 1 when the map was drawn at the last reading and -1 otherwise. The reading asked for
// here arrives after the return, so it serves the next call and the caller has to keep asking.
int MapDlg::CheckPageReady() {
    if (!InternetConnected()) return -1;
    if (loading_) return -1;
    const InitState known = init_;
    RefreshInitMirror();
    if (known == InitState::True) return 1;
    // Gives a page kReloadSpacingMs from the start of its load to draw the map before loading it
    // again.
    if (known == InitState::False && sinceLoadStart_.elapsed() >= kReloadSpacingMs) {
        DebugLine("map: the page did not draw its map, reloading it");
        LoadPage();
    }
    return -1;
}

// True says that the fix was usable and a connection exists, not that the page took the position;
// a refused position is not remembered.
bool MapDlg::ShowPosition(const GpsTrackPoint& fix) {
    // Back online, or its map drawn since it loaded again: first what it lost.
    if (putBackPending_ && !PutBackShown() && pageReady_ && !loading_) RefreshInitMirror();
    if (InternetConnected() && IsUsableFix(fix)) {
        const std::string statement = MoveToStatement(fix);
        if (ExecuteScript(statement) == 0) shown_.position = statement;
        return true;
    }
    ExecuteScript(kShowNoticeTrue);
    return false;
}

int MapDlg::SendDrivePath(const std::string& pathText, const std::string& markerText) {
    const bool connected = InternetConnected();
    if (!connected) DebugLine("AddDrivePath not connected");
    // Offline, the notice goes out instead of the path; the result is then 0 even if the page took
    // the notice, so the caller still has the path to deliver.
    const int failed = ExecuteScript(connected ? AddDrivePathStatement(pathText, markerText) : kShowNoticeTrue);
    if (failed) {
        DebugLine("AddDrivePath connected False");
        return 0;
    }
    DebugLine("AddDrivePath connected True");
    if (!connected) return 0;
    delivered_ = true;
    // A new path takes the page's position marker away.
    shown_.path = true;
    shown_.pathText = pathText;
    shown_.markerText = markerText;
    shown_.position.clear();
    // The new path replaces the one waiting to be put back, so only the trip is left to restore;
    // clearing the flag afterwards keeps PutBackShown from sending both again.
    if (putBackPending_ && trip_.sent) ExecuteScript(ShowTripPathStatement(trip_.playedText, trip_.restText));
    putBackPending_ = false;
    return 1;
}

int MapDlg::SendTripPath(const std::string& playedText, const std::string& restText) {
    if (!InternetConnected()) return 0;
    if (ExecuteScript(ShowTripPathStatement(playedText, restText)) != 0) return 0;
    // Remembered only once the page took it, so a refused trip path is not put back later.
    trip_ = {true, playedText, restText};
    return 1;
}

void MapDlg::WatchInput(QObject* object) {
    if (object) object->installEventFilter(this);
}

bool MapDlg::FilterKey(QKeyEvent* e) {
    // Handled here as well as in the frame, because the filter sees the key before the page and
    // the frame do.
    if (e->type() == QEvent::KeyPress && e->key() == Qt::Key_F4 && (e->modifiers() & Qt::AltModifier)) {
        if (auto* view = qobject_cast<QWidget*>(MainViewHandle().data())) view->window()->close();
        return true;
    }
    // The player's keys act here as in every window; the page sees neither
    // their presses nor their releases.
    if (PlayerKeyOf(e->key(), e->modifiers())) {
        if (e->type() == QEvent::KeyPress) ForwardPlayerKey(e->key(), e->modifiers(), e->isAutoRepeat());
        return true;
    }
    if (!IsSwallowedKey(e->key())) return false;
    space_.Offer(e->type() == QEvent::KeyPress, e->key(), e->timestamp(), e->isAutoRepeat());
    return true;
}

bool MapDlg::eventFilter(QObject* watched, QEvent* e) {
    switch (e->type()) {
        case QEvent::ChildAdded:
            // The view builds its input widget late; watch it too.
            if (watched == view_.get()) WatchInput(static_cast<QChildEvent*>(e)->child());
            break;
        case QEvent::KeyPress:
        case QEvent::KeyRelease: return FilterKey(static_cast<QKeyEvent*>(e));
        case QEvent::DragEnter: {
            auto* drag = static_cast<QDragEnterEvent*>(e);
            // A drag without addresses is refused, but the event still ends here.
            if (drag->mimeData()->hasUrls())
                drag->acceptProposedAction();
            else
                drag->ignore();
            return true;
        }
        // Moves follow only an accepted enter, so the addresses need no second check.
        case QEvent::DragMove: static_cast<QDragMoveEvent*>(e)->acceptProposedAction(); return true;
        case QEvent::Drop: {
            auto* drop = static_cast<QDropEvent*>(e);
            ForwardDroppedUrls(drop->mimeData()->urls());
            drop->acceptProposedAction();
            return true;
        }
        default: break;
    }
    return QWidget::eventFilter(watched, e);
}

}  // namespace lkv
