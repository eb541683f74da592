// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// The program's only top-level window: frameless from the start, shaped with
// rounded corners, holding the main view as its single child. It keeps the
// docked panels attached and turns a Space release into play/pause.

#include <QPointer>
#include <QWidget>

#include <array>
#include <memory>

#include "platform/messages/ReleasedKeyAction.h"
#include "app/view/CChildView.h"

namespace lkv {

class CMainFrame : public QWidget {
    Q_OBJECT
  public:
    explicit CMainFrame(const ResourceModule* module);
    ~CMainFrame() override;

    // Runs the view's start-up; on success the frame is ready to show and
    // the main view handle is set.
    StartupResult Create(ViewStartup startup);
    CChildView* view() const { return view_; }

  protected:
    // A double click on the title band maximises and restores.
    bool eventFilter(QObject* watched, QEvent* e) override;
    void resizeEvent(QResizeEvent* e) override;
    void moveEvent(QMoveEvent* e) override;
    void changeEvent(QEvent* e) override;
    void keyPressEvent(QKeyEvent* e) override;
    void keyReleaseEvent(QKeyEvent* e) override;
    void closeEvent(QCloseEvent* e) override;
    void focusInEvent(QFocusEvent* e) override;

  private:
    SpaceToggleKey space_;
    void UpdateShape();
    void PanelsFollow();
    void TearDown();

    QPointer<CChildView> view_;
    std::array<bool, 3> panelsBeforeMinimise_{};
};

}  // namespace lkv
