// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// Base of the drawn controls: buffered painting (optionally through a
// persistent back buffer), the parent-background protocol of message 2026,
// hover and press tracking, Enter and Escape swallowed, file drops forwarded
// to the main view.

#include <QImage>
#include <QPointer>
#include <QString>
#include <QWidget>

#include <cstdint>
#include <span>

#include "platform/messages/WindowMessage.h"
#include "skin/common/Rect.h"
#include "skin/controls/SkinStyle.h"

class QPainter;

namespace lkv {

// lParam of WM_SKIN_PAINTBKGND: the asking child's canvas and client rect.
struct PaintBackgroundRequest {
    QPainter* dc;
    Rect rect;
};

class CBaseWnd : public QWidget {
    Q_OBJECT

  public:
    explicit CBaseWnd(QWidget* parent = nullptr);
    ~CBaseWnd() override;

    const QString& className() const { return className_; }
    std::uint32_t styleBits() const { return styleBits_; }
    void SetStyleBits(std::uint32_t bits);
    void AddStyleBits(std::uint32_t bits) { SetStyleBits(styleBits_ | bits); }
    bool HasStyle(std::uint32_t bit) const { return (styleBits_ & bit) != 0; }

    QObject* notifyTarget() const { return notifyTarget_.data(); }
    void SetNotifyTarget(QObject* target) { notifyTarget_ = target; }
    int controlId() const { return controlId_; }
    void SetControlId(int id) { controlId_ = id; }

    bool hovering() const { return hovering_; }
    bool pressed() const { return pressed_; }
    bool hasBackBuffer() const { return !backBuffer_.isNull(); }

    virtual void Redraw();
    // Places windows[i] directly behind windows[i - 1]. False (with a trace)
    // when a placement fails: a null window or windows of different parents.
    static bool SetZOrder(std::span<QWidget* const> windows);

  protected:
    virtual void Draw(QPainter& dc);
    virtual LResult PaintChildBackground(QWidget* child, PaintBackgroundRequest& request);
    virtual void OnHover();
    virtual void OnLeave();
    // Private messages addressed to this window other than 2026.
    virtual LResult OnMessage(const WindowMessage& message);

    void SetClassName(const QString& name) { className_ = name; }
    void SetPressed(bool pressed) { pressed_ = pressed; }

    bool event(QEvent* e) override;
    void paintEvent(QPaintEvent* e) override;
    void mouseMoveEvent(QMouseEvent* e) override;
    void mousePressEvent(QMouseEvent* e) override;
    void mouseReleaseEvent(QMouseEvent* e) override;
    void mouseDoubleClickEvent(QMouseEvent* e) override;
    void leaveEvent(QEvent* e) override;
    void keyPressEvent(QKeyEvent* e) override;
    void dragEnterEvent(QDragEnterEvent* e) override;
    void dropEvent(QDropEvent* e) override;

    // Hover handling of a mouse move, for subclasses that replace the handler.
    void TrackHover(const QPoint& pos);

  private:
    QString className_;
    QImage backBuffer_;
    std::uint32_t styleBits_ = 0;
    QPointer<QObject> notifyTarget_;
    int controlId_ = 0;
    bool hovering_ = false;
    bool pressed_ = false;
};

}  // namespace lkv
