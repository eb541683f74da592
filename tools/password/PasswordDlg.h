// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// The viewing password dialog shown at start-up: the skin's pictures of
// layout 297, one to three hidden-text fields and the three modes of
// PasswordFlow. It has no parent (the main frame is not on the screen yet)
// and sits centred on the primary screen's work area.

#include "platform/LanguageIds.h"
#include "skin/controls/SkinSource.h"
#include "tools/password/PasswordFlow.h"
#include "tools/password/PasswordKeys.h"

#include <QDialog>
#include <QString>

#include <array>
#include <functional>

class QLineEdit;

namespace lkv {

class CButtonEx;
class CStaticEx;

class PasswordDlg : public QDialog {
    Q_OBJECT

  public:
    // Shows one error text and returns when the user has closed it.
    using ErrorBox = std::function<void(QWidget* dialog, const QString& text)>;

    // Texts come in `language`; skin and vault must outlive the dialog.
    PasswordDlg(const SkinSource& skin, LanguageId language, PasswordVault& vault);
    ~PasswordDlg() override;

    PasswordMode Mode() const { return flow_.Mode(); }
    // The default is a plain message box with an OK button over the dialog.
    void SetErrorBox(ErrorBox box) { errorBox_ = std::move(box); }

    // The edits 1000, 1001 and 1002.
    QLineEdit* Field(int index) const { return fields_.at(std::size_t(index)); }
    // Runs a command as its button does (20090 to 20094).
    void Command(int commandId);

  protected:
    bool event(QEvent* e) override;
    bool eventFilter(QObject* watched, QEvent* e) override;
    void keyPressEvent(QKeyEvent* e) override;
    void keyReleaseEvent(QKeyEvent* e) override;
    void showEvent(QShowEvent* e) override;

  private:
    void CreateControls();
    void EnterMode(PasswordMode mode);
    void Apply(const FlowOutcome& outcome);
    void ShowError(const QString& text);
    bool HandleKey(QKeyEvent* e);
    void FocusField(int index);

    const SkinSource& skin_;
    LanguageId language_;
    PasswordFlow flow_;
    PasswordKeys keys_{1};
    ErrorBox errorBox_;

    QSize fullSize_;
    int base_ = 0;  // top of the face plus the title's (negative) height: origin of labels and buttons
    QSize buttonSize_;

    CStaticEx* face_ = nullptr;
    std::array<CStaticEx*, 3> titles_{};  // one per mode
    CStaticEx* bottom_ = nullptr;
    // The field labels; the third one ("Confirm password" in mode 2) looks as the others do.
    std::array<CStaticEx*, 3> labels_{};
    CStaticEx* heading_ = nullptr;  // the welcome text in mode 0
    std::array<QLineEdit*, 3> fields_{};
    CButtonEx* confirm_ = nullptr;
    CButtonEx* cancel_ = nullptr;
    CButtonEx* change_ = nullptr;
};

}  // namespace lkv
