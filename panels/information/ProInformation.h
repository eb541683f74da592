// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// The information dialog of the title bar: one line, the version label of
// the interface language followed by this build's file version, on a skinned
// title bar and body that both drag the dialog.

#include <QDialog>

#include "platform/LanguageIds.h"
#include "skin/controls/SkinControlTable.h"
#include "skin/controls/SkinSource.h"

namespace lkv {

class CStaticEx;

namespace info {
inline constexpr int kTitleBar = 1023;
inline constexpr int kBody = 1024;
inline constexpr int kVersionText = 1025;
inline constexpr int kClose = 1070;
}  // namespace info

class ProInformation : public QDialog {
    Q_OBJECT

  public:
    // skin null: the dialog keeps its plain template size without skinned
    // parts. The skin must outlive the dialog.
    ProInformation(const SkinSource* skin, LanguageId language, QWidget* parent = nullptr);

    QWidget* Control(int id) const { return table_.Find(id); }
    // The line the version static shows.
    QString VersionLine() const;

  protected:
    bool event(QEvent* e) override;

  private:
    void CreateControls();

    const SkinSource* skin_;
    LanguageId language_;
    BuiltControls table_;
};

// The main view's command: runs the dialog modally over parent.
void ShowInformation(QWidget* parent, const SkinSource& skin, LanguageId language);

}  // namespace lkv
