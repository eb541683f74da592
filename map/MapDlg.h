// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// The map host: the map page in a browser view, the only way the player
// talks to it. It runs the player's statements, tells when the page is
// ready, turns a click on the path marker into a seek of the main view and
// shows the placeholder picture until the page has loaded.
//
// Reloads are rate-limited (one per 10 s, none while a load runs) and each
// host remembers whether the current path reached its page. When the page
// loads again (its process died, or it was reloaded) the host puts back what
// the page showed: the path with its marker, the position and the cover, as
// the player last asked. The player's delivery only sends a path once per
// recording, so this is the host's job. A page whose process died is loaded
// again at once, then at most once per 10 s.

#include <QElapsedTimer>
#include <QPointer>
#include <QWidget>

#include <functional>
#include <memory>
#include <string>

#include "platform/messages/ReleasedKeyAction.h"
#include "map/MapSettings.h"
#include "media/RecordingMetadata.h"

class QTimer;
class QWebEngineView;

namespace lkv {

class MapBrowserProfile;
class MapPage;

class MapDlg : public QWidget {
    Q_OBJECT
  public:
    static constexpr int kReloadSpacingMs = 10'000;

    MapDlg(std::shared_ptr<MapBrowserProfile> profile, const MapTileSettings& tiles, QWidget* parent = nullptr);
    ~MapDlg() override;

    // 0 when the statement went to the page ("javascript:" is stripped), 1
    // when the page is not ready.
    int ExecuteScript(const std::string& text);
    // 1 when the page's map is drawn, -1 otherwise. Offline it leaves the
    // page alone; online it reloads a page that loaded without drawing its
    // map, at most once per kReloadSpacingMs and never during a load.
    int CheckPageReady();
    // Online and the fix usable: MoveTo there, true. Otherwise the cover is
    // requested and the answer is false.
    bool ShowPosition(const GpsTrackPoint& fix);
    // 1 when connected and the path went to the page (then delivered() holds).
    int SendDrivePath(const std::string& pathText, const std::string& markerText);
    // The trip's other recordings under the current path (TripLinesText
    // texts). 1 when connected and it went to the page; the host puts it
    // back after a reload, and keeps it across recordings of the trip.
    int SendTripPath(const std::string& playedText, const std::string& restText);

    // Marker clicks go to view as WM_HSCROLL / SB_ENDSCROLL naming slider.
    void SetClickTarget(QObject* view, const QObject* positionSlider);
    // Fixes of the open recording and the position slider's range, which
    // turn a fix index into a slider position.
    void SetFixCount(int fixes) { fixCount_ = fixes; }
    void SetSliderMaximum(int maximum) { sliderMaximum_ = maximum; }
    int fixCount() const { return fixCount_; }

    bool pageReady() const { return pageReady_; }
    bool loading() const { return loading_; }
    // The current path reached this host's page since its last load.
    bool delivered() const { return delivered_; }
    // A new recording: nothing delivered yet, nothing to put back.
    void ForgetDelivery();

    // After the host was hidden: the map takes its current size and centres
    // on the position last shown.
    void RefreshView();

    QWebEngineView* view() const { return view_.get(); }
    // Links clicked in the page; the user's browser by default.
    std::function<void(const QUrl&)> openLink;

    // From the page.
    void BeforeNavigate(const QString& address);
    void DocumentComplete(const QUrl& address);

  signals:
    void pageReadyChanged(bool ready);

  protected:
    void resizeEvent(QResizeEvent* e) override;
    bool eventFilter(QObject* watched, QEvent* e) override;

  private:
    SpaceToggleKey space_;
    enum class InitState { Unknown, True, False };

    void LoadPage();
    void ReloadAfterCrash();
    void RefreshInitMirror();
    // Puts back what the page showed once its map is drawn again (and the
    // tiles can be fetched); true when nothing is left to put back.
    bool PutBackShown();
    void SetPageReady(bool ready);
    void MarkerClicked();
    bool FilterKey(QKeyEvent* e);
    void WatchInput(QObject* object);

    // Destroyed in reverse: the view, then its page, then the profile.
    std::shared_ptr<MapBrowserProfile> profile_;
    std::unique_ptr<MapPage> page_;
    std::unique_ptr<QWebEngineView> view_;
    QWidget* cover_ = nullptr;
    QPointer<QObject> clickTarget_;
    const QObject* positionSlider_ = nullptr;
    int fixCount_ = 0;
    int sliderMaximum_ = 0;
    bool pageReady_ = false;
    bool loading_ = false;
    bool delivered_ = false;
    InitState init_ = InitState::Unknown;
    QElapsedTimer sinceLoadStart_;

    // What the player last had the page show for the current recording.
    struct Shown {
        bool path = false;  // a path went to the page
        std::string pathText, markerText;
        std::string position;  // the last MoveTo statement since that path
        bool cover = true;     // the last ShowNotice asked
    };
    Shown shown_;
    // The trip's path outlives a recording: the next one of the trip keeps it.
    struct ShownTrip {
        bool sent = false;
        std::string playedText, restText;
    };
    ShownTrip trip_;
    bool putBackPending_ = false;
    QElapsedTimer sinceCrashReload_;  // invalid until a dead page was loaded again
    QTimer* crashReload_ = nullptr;
};

}  // namespace lkv
