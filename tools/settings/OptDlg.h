// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// The camera settings dialog: five settings of config.cfg on two sliders and
// three option groups, and the camera clock (data_time.cfg) from a date and
// a time picker, written only while the clock switch is on. A save says
// where the settings went; one that fails says why and leaves the dialog
// open.

#include <QDialog>
#include <QString>

#include <array>
#include <filesystem>
#include <functional>

#include "platform/LanguageIds.h"
#include "platform/messages/WindowMessage.h"
#include "skin/controls/SkinControlTable.h"
#include "skin/controls/SkinSource.h"
#include "tools/settings/CameraSettings.h"
#include "tools/settings/CardFolder.h"
#include "tools/settings/SettingsFiles.h"

class QDateEdit;
class QTimeEdit;

namespace lkv {

class CButtonEx;
class CSliderCtrlEx;
class CStaticEx;
struct PaintBackgroundRequest;

// Command ids of the dialog's controls.
namespace opt {
inline constexpr int kSave = 22002;
inline constexpr int kDefaults = 22003;
inline constexpr int kClose = 22004;
inline constexpr int kCloseCorner = 22005;
inline constexpr int kClockSwitch = 22007;
inline constexpr int kThreeWay0 = 22008, kThreeWay1 = 22009, kThreeWay2 = 22010;
inline constexpr int kSecondOn = 22011, kSecondOff = 22012;
inline constexpr int kFirstOff = 22013, kFirstOn = 22014;
inline constexpr int kLevelSlider = 22101, kLevelLabel = 22102;
inline constexpr int kNumericSlider = 22103, kNumericLabel = 22104;
inline constexpr int kDatePicker = 1071, kTimePicker = 1072;
inline constexpr int kFace = 23582;
}  // namespace opt

class OptDlg : public QDialog {
    Q_OBJECT

  public:
    // Shows one message over the dialog and returns when it is closed.
    using MessageBox = std::function<void(QWidget* dialog, const QString& text)>;

    // folder: the card's top folder. The skin must outlive the dialog.
    OptDlg(const SkinSource& skin, LanguageId language, const std::filesystem::path& folder, QWidget* parent = nullptr);
    ~OptDlg() override;

    void SetMessageBox(MessageBox box) { messageBox_ = std::move(box); }
    // Runs a command as its control does.
    void Command(int commandId);

    const camera::CameraSettings& Settings() const { return settings_; }
    bool ClockSwitchOn() const { return setClock_; }
    const camera::SettingsPaths& Paths() const { return paths_; }
    QWidget* Control(int id) const;
    QDateEdit* DatePicker() const { return date_; }
    QTimeEdit* TimePicker() const { return time_; }

  protected:
    bool event(QEvent* e) override;
    bool eventFilter(QObject* watched, QEvent* e) override;

  private:
    void CreateControls();
    void Refresh();
    void SelectOption(std::span<CButtonEx* const> group, std::size_t selected);
    void OnSlider(LParam slider, unsigned code, int position);
    void ShowLevel();
    void ShowNumeric();
    bool Save();
    void PaintFaceBehind(QWidget* child, PaintBackgroundRequest& request);
    void ShowSaveFailure(const std::filesystem::path& path, const camera::FileFailure& failure);
    void ShowSaved();

    const SkinSource& skin_;
    LanguageId language_;
    camera::SettingsPaths paths_;
    camera::CameraSettings settings_;
    bool setClock_ = false;
    MessageBox messageBox_;

    BuiltControls table_;
    CSliderCtrlEx* levelSlider_ = nullptr;
    CSliderCtrlEx* numericSlider_ = nullptr;
    CStaticEx* levelLabel_ = nullptr;
    CStaticEx* numericLabel_ = nullptr;
    std::array<CButtonEx*, 2> firstGroup_{};     // 22013, 22014
    std::array<CButtonEx*, 3> threeWayGroup_{};  // 22008-22010
    std::array<CButtonEx*, 2> secondGroup_{};    // 22012 (0), 22011 (1)
    QDateEdit* date_ = nullptr;
    QTimeEdit* time_ = nullptr;
};

}  // namespace lkv
