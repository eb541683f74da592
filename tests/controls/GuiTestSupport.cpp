// SPDX-License-Identifier: GPL-3.0-or-later
#include "tests/controls/GuiTestSupport.h"

#include <QPainter>

namespace lkv::test {

// Made by the suites' main (tests/support/QtTestMain.cpp) before any test.
QApplication& App() { return *qobject_cast<QApplication*>(QCoreApplication::instance()); }

// The key pixels are set after the fill, which would wipe them out otherwise. They must lie inside
// the picture.
SkinPicture Solid(int w, int h, QRgb colour, std::initializer_list<std::pair<int, int>> magenta) {
    QImage image(w, h, QImage::Format_RGB32);
    image.fill(colour);
    for (auto [x, y] : magenta) image.setPixel(x, y, kMagentaKey);
    return SkinPicture(image);
}

// Each channel keeps only the low eight bits, so the pattern repeats every 256 pixels: x 300 has
// red 44.
SkinPicture Gradient(int w, int h, int seed) {
    QImage image(w, h, QImage::Format_RGB32);
    for (int y = 0; y < h; ++y)
        for (int x = 0; x < w; ++x) image.setPixel(x, y, qRgb(x & 0xFF, y & 0xFF, seed & 0xFF));
    return SkinPicture(image);
}

// The event is sent, not posted, so the widget's handler has finished when this returns. The
// position is in the widget's own coordinates and may lie outside it.
void Mouse(QWidget* w, QEvent::Type type, QPoint pos, Qt::MouseButton button, Qt::MouseButtons held) {
    const QPointF local(pos);
    const QPointF global(w->mapToGlobal(pos));
    QMouseEvent e(type, local, local, global, button, held, Qt::NoModifier);
    QApplication::sendEvent(w, &e);
}

void Press(QWidget* w, QPoint pos, Qt::MouseButton button) { Mouse(w, QEvent::MouseButtonPress, pos, button, button); }
void Move(QWidget* w, QPoint pos, Qt::MouseButtons held) { Mouse(w, QEvent::MouseMove, pos, Qt::NoButton, held); }
// Qt lists the buttons still held after the event, so a release names its button but holds none,
// while a press holds the button it names.
void Release(QWidget* w, QPoint pos, Qt::MouseButton button) {
    Mouse(w, QEvent::MouseButtonRelease, pos, button, Qt::NoButton);
}

void Leave(QWidget* w) {
    QEvent e(QEvent::Leave);
    QApplication::sendEvent(w, &e);
}

// The fixed format makes every pixel read as 0xFFrrggbb, so tests can compare with plain
// constants.
QImage Grab(QWidget* w) { return w->grab().toImage().convertToFormat(QImage::Format_RGB32); }

std::vector<WindowMessage> MessageRecorder::Of(msg::MessageId number) const {
    std::vector<WindowMessage> out;
    for (const auto& m : messages)
        if (m.number == number) out.push_back(m);
    return out;
}

// Records a message whether it was sent or posted and answers 1. Text is copied at once, because
// lParam is only an address. All other events keep the usual widget handling.
bool MessageRecorder::event(QEvent* e) {
    if (auto* m = MessageEvent::From(e)) {
        messages.push_back(m->message());
        if (m->message().number == msg::WM_VIEW_DROP_ITEM)
            texts.emplace_back(reinterpret_cast<const char*>(m->message().lParam));
        m->setResult(1);
        return true;
    }
    return QWidget::event(e);
}

}  // namespace lkv::test
