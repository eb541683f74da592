// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// The card dialog: lists the removable volumes, asks before it erases one,
// formats it on the worker of the format state with a progress bar, and
// reports the result. Modal over the main view.

#include "platform/LanguageIds.h"
#include "platform/StringIds.h"
#include "platform/messages/WindowTimers.h"
#include "skin/controls/SkinSource.h"
#include "tools/card/FormatState.h"
#include "tools/card/RemovableDrives.h"

#include <QColor>
#include <QDialog>
#include <QMessageBox>

#include <functional>
#include <memory>

class QProgressBar;

namespace lkv {

class CButtonEx;
class CSkinComboBox;
class CStaticEx;

// The four colours of the skin's combo box item.
struct ComboColours {
    QColor highlightBackground, highlightText, normalBackground, normalText;
};

inline constexpr int kCardFormatCommand = 1007;
inline constexpr int kCardCloseCommand = 1008;
inline constexpr int kCardSuccessTimer = 1;
inline constexpr int kCardFailureTimer = 100;

class CUSBListDlg : public QDialog {
    Q_OBJECT

  public:
    // Shows one box captioned with string 257, its text `before` (when not
    // empty) and then string `text`; answers QMessageBox::Ok or Cancel.
    using MessageBoxFn =
        std::function<int(QWidget* dialog, ids::StringId text, bool askOkCancel, const QString& before)>;

    // skin and state must outlive the dialog.
    CUSBListDlg(const SkinSource& skin, ComboColours colours, LanguageId language, FormatState& state,
                SystemRoots roots = {}, FormatPolicy policy = {}, QWidget* parent = nullptr);
    ~CUSBListDlg() override;

    void SetMessageBox(MessageBoxFn box) { box_ = std::move(box); }
    // Runs a command as its button does (1007, 1008).
    void Command(int commandId);

    CSkinComboBox* DriveList() const { return drives_; }
    QProgressBar* Progress() const { return progress_; }
    const WindowTimers& Timers() const { return timers_; }
    bool Formatting() const { return formatting_; }

  public slots:
    void reject() override;

  protected:
    bool event(QEvent* e) override;

  private:
    void CreateControls(const ComboColours& colours);
    void FillDriveList();
    void StartFormat();
    void Finished(bool ok);
    void OnTimer(int id);
    int Box(ids::StringId text, bool askOkCancel, const QString& before = {});

    const SkinSource& skin_;
    LanguageId language_;
    FormatState& state_;
    SystemRoots roots_;
    FormatPolicy policy_;
    MessageBoxFn box_;
    WindowTimers timers_;

    CStaticEx* face_ = nullptr;
    CStaticEx* chooseTitle_ = nullptr;
    CStaticEx* formatTitle_ = nullptr;
    CSkinComboBox* drives_ = nullptr;
    QProgressBar* progress_ = nullptr;
    CButtonEx* format_ = nullptr;
    CButtonEx* close_ = nullptr;

    bool formatting_ = false;  // from the worker's start until its result
    bool closing_ = false;     // set by the close command: nothing more is shown
};

// The standard box: string 257 as caption, a warning with OK and Cancel for
// the question, else an information box with OK. `before` comes first, then
// a blank line and the string.
int ShowCardMessageBox(QWidget* dialog, ids::StringId text, bool askOkCancel, LanguageId language,
                       const QString& before = {});

}  // namespace lkv

Q_DECLARE_METATYPE(lkv::CardVolume)
