// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// Base of the panels docked under the main frame: placed flush against the
// frame's bottom edge, following it while attached, snapping to its edges
// while dragged, detaching when dragged away. A frameless tool window owned
// by the frame.

#include <QDialog>
#include <QPointer>
#include <QTimer>

#include "platform/messages/ReleasedKeyAction.h"
#include "panels/docking/DockingMath.h"
#include "platform/messages/WindowMessage.h"
#include "skin/controls/CStaticEx.h"

namespace lkv {

class CSlideSon : public QDialog, public FrameMoveFilter {
    Q_OBJECT

  public:
    static constexpr int kDockBelow = 3;

    explicit CSlideSon(QWidget* parent = nullptr);

    // The docking target becomes window's parent (the main frame); the panel
    // is a modeless tool window owned by window.
    virtual bool Create(QWidget* window);
    virtual void Follow();
    virtual void GetRects();
    virtual void Place(const Rect& size);
    void SlideIn();

    int dockMode = 1;
    int slideDelay = 0;  // ms between the 5-pixel steps of SlideIn
    int horizontalOffset = 0;
    int alignment = dock::kAlignLeft;
    int layoutWidth = 0;  // the main window's layout width (snap columns)

    bool attached() const { return attached_; }
    bool dragging() const { return dragging_; }
    int anchorOffset() const { return anchorOffset_; }
    QWidget* target() const { return target_.data(); }
    const Rect& targetRect() const { return targetRect_; }
    const Rect& ownRect() const { return ownRect_; }

    QPoint AdjustFrameMove(const QRect& proposed) override;

  protected:
    bool event(QEvent* e) override;
    void moveEvent(QMoveEvent* e) override;
    void mousePressEvent(QMouseEvent* e) override;
    void mouseReleaseEvent(QMouseEvent* e) override;
    // Space toggles play and pause from any docked panel.
    void keyPressEvent(QKeyEvent* e) override;
    void keyReleaseEvent(QKeyEvent* e) override;
    // Private messages other than the forwarded button presses.
    virtual LResult OnMessage(const WindowMessage& message);

    void ButtonDown();
    void ButtonUp();

  private:
    SpaceToggleKey space_;
    void SlideStep();

    QPointer<QWidget> target_;
    bool attached_ = true;
    bool dragging_ = false;
    int anchorOffset_ = 0;
    Rect targetRect_;
    Rect ownRect_;
    QTimer slideTimer_;
    int slideMoved_ = 0;
};

}  // namespace lkv
