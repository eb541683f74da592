// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// Helpers of the widget suites: the application object, small pictures made
// in code, synthetic mouse input and a receiver that records messages.

#include <QApplication>
#include <QImage>
#include <QMouseEvent>
#include <QWidget>

#include <initializer_list>
#include <utility>
#include <vector>

#include "tests/support/PumpUntil.h"
#include "platform/messages/WindowMessage.h"
#include "skin/common/SkinPicture.h"

namespace lkv::test {

QApplication& App();

// First base of a fixture whose members are widgets.
struct WithApp {
    WithApp() { App(); }
};

// w x h picture of one colour, with the listed pixels set to magenta.
SkinPicture Solid(int w, int h, QRgb colour, std::initializer_list<std::pair<int, int>> magenta = {});
// Every pixel's colour encodes its position: red = x, green = y, blue = seed.
SkinPicture Gradient(int w, int h, int seed);

// Mouse input delivered straight to the widget, as under a press grab.
void Mouse(QWidget* w, QEvent::Type type, QPoint pos, Qt::MouseButton button = Qt::LeftButton,
           Qt::MouseButtons held = Qt::LeftButton);
void Press(QWidget* w, QPoint pos, Qt::MouseButton button = Qt::LeftButton);
void Move(QWidget* w, QPoint pos, Qt::MouseButtons held = Qt::LeftButton);
void Release(QWidget* w, QPoint pos, Qt::MouseButton button = Qt::LeftButton);
void Leave(QWidget* w);

// Renders the widget (and its children) as the screen would show it.
QImage Grab(QWidget* w);

class MessageRecorder : public QWidget {
  public:
    std::vector<WindowMessage> messages;
    std::vector<std::string> texts;  // lParam read as text for 10015
    std::vector<WindowMessage> Of(msg::MessageId number) const;

  protected:
    bool event(QEvent* e) override;
};

}  // namespace lkv::test
