// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// The main view's tool commands: saving and printing the picture, the card
// dialog, the information and camera settings dialogs, the maker's home page
// and the GPX, KML and CSV exports of the selected rows. Each tool pauses or stops playback
// as it needs and opens over the view.

#include <QString>

#include <functional>

#include "platform/LanguageIds.h"
#include "platform/StringIds.h"
#include "media/SpeedUnit.h"
#include "tools/capture/FrameTools.h"
#include "tools/gpx/TrackExport.h"
#include "tools/settings/CameraSettingsCommand.h"

class QWidget;

namespace lkv {

class PlaylistDlg;
class ResStorage;
class SkinSource;
class ViewPlayback;

// What the tools drive; everything is borrowed from the view and outlives them.
struct ViewToolWidgets {
    QWidget* view = nullptr;  // the parent of every dialog and menu
    PlaylistDlg* playlistPanel = nullptr;
    const ResStorage* skin = nullptr;
    const SkinSource* skinSource = nullptr;
    LanguageId language = kLangEnglish;
    ViewPlayback* playing = nullptr;
    std::function<void(const QString&)> showMessage;
    // Centres the next dialog over the view and its visible panels.
    std::function<void()> centreDialogs;
    std::function<void()> saveClip;  // the capture menu's third item
    // The unit of the CSV's speed column.
    std::function<SpeedUnit()> speedUnit;
};

class ViewTools {
  public:
    explicit ViewTools(ViewToolWidgets widgets) : w_(std::move(widgets)) {}

    void CaptureMenu();                                   // 20013: save or print the picture
    void CaptureFrame();                                  // 32779
    void PrintFrame();                                    // 32780
    void CardDialog();                                    // 20022
    void Information();                                   // 20023
    void CameraSettings();                                // 20024
    void HomePage();                                      // 20021
    void ExportGpx() { ExportTrack(TrackFormat::kGpx); }  // 32781
    void ExportKml() { ExportTrack(TrackFormat::kKml); }  // 32790
    void ExportCsv() { ExportTrack(TrackFormat::kCsv); }  // 32791

  private:
    void ExportTrack(TrackFormat format);
    bool HasPlayer() const;
    void Pause();
    FrameToolContext FrameTools() const;
    QString Text(ids::StringId id) const;

    ViewToolWidgets w_;
    SettingsFolderMemory settingsMemory_;
};

}  // namespace lkv
