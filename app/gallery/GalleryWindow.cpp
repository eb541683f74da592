// SPDX-License-Identifier: GPL-3.0-or-later
#include "app/gallery/GalleryWindow.h"

#include <QApplication>
#include <QHeaderView>
#include <QLabel>
#include <QMouseEvent>
#include <QPainter>

#include <cmath>

#include "panels/graph/C2DPushGraph.h"
#include "skin/controls/CButtonEx.h"
#include "skin/controls/CSkinComboBox.h"
#include "skin/controls/CSkinListCtrl.h"
#include "skin/controls/CSliderCtrlEx.h"
#include "skin/controls/CStaticEx.h"
#include "app/gallery/GallerySkinIds.h"

namespace lkv::gallery {
namespace {

// Lays out one fixed-size window of skinned controls and takes its picture. The constructor puts a
// buffered backdrop at the bottom and then runs the Build methods, which hang their controls on it
// at fixed offsets and fetch pictures from the skin source by id. Hover and pressed looks come
// from mouse events sent to the controls, so the controls' own state code is what gets shown.
// BuildCombos remembers its second box; OpenComboList drops that box's list down, and Screenshot
// draws the list in if it is open, so a picture with the list needs OpenComboList first.
constexpr int kWidth = 980, kHeight = 700;

// An index past the end gives a default picture instead of reading out of bounds. Callers can thus
// ask for five pictures of any skin item: with three in the vector, indices 3 and 4 come back
// empty.
SkinPicture At(const std::vector<SkinPicture>& images, std::size_t i) {
    return i < images.size() ? images[i] : SkinPicture();
}

// Puts a control into a state as the pointer would.
void SendMouse(QWidget* w, QEvent::Type type, QPoint pos, Qt::MouseButtons held) {
    // Qt reports a move with no causing button; buttons that are down during it travel separately
    // in held. A press has the left button in both places.
    const Qt::MouseButton button = type == QEvent::MouseMove ? Qt::NoButton : Qt::LeftButton;
    QMouseEvent e(type, QPointF(pos), QPointF(pos), QPointF(w->mapToGlobal(pos)), button, held, Qt::NoModifier);
    // sendEvent delivers at once and does not take ownership, so the event can live on the stack
    // and the control has handled it when this returns.
    QApplication::sendEvent(w, &e);
}

QLabel* Caption(QWidget* host, const QString& text, int x, int y) {
    auto* label = new QLabel(text, host);
    label->setStyleSheet(QStringLiteral("color: rgb(210, 214, 226); background: transparent;"));
    QFont font(QStringLiteral("Arial"));
    font.setPixelSize(12);
    label->setFont(font);
    label->move(x, y);
    // Measured after the font is set, because the size follows from it. No layout manages these
    // labels, so nothing else would fit them to their text.
    label->adjustSize();
    return label;
}

// The gallery's own backdrop: buffered, so children can ask it for their background.
SkinPicture Backdrop() {
    QImage image(kWidth, kHeight, QImage::Format_RGB32);
    QPainter p(&image);
    QLinearGradient g(0, 0, 0, kHeight);
    g.setColorAt(0, QColor(44, 36, 42));
    g.setColorAt(1, QColor(24, 20, 24));
    // A new QImage holds undefined pixels; this fill covers the whole picture before the lines go
    // on top.
    p.fillRect(image.rect(), g);
    p.setPen(QColor(60, 52, 58));
    // One line each 8 pixels, at y = 0, 8 and so on to 696.
    for (int y = 0; y < kHeight; y += 8) p.drawLine(0, y, kWidth, y);
    return SkinPicture(image);
}

}  // namespace

GalleryWindow::GalleryWindow(const SkinSource& skin, QWidget* parent) : QWidget(parent), skin_(skin) {
    setWindowTitle(QStringLiteral("LKV-20 Player skin gallery"));
    setFixedSize(kWidth, kHeight);
    auto* root = new CStaticEx(this);
    root->SetStyleBits(SKS_BUFFERED);
    root->SetImages(Backdrop());
    root->setGeometry(0, 0, kWidth, kHeight);

    auto* title = new CStaticEx(root);
    title->SetStyleBits(SKS_BUFFERED | SKS_THREE_PART | SKS_TEXT);
    const auto titleImages = skin_.GetImages(kMainTitleBar);
    title->SetImages(At(titleImages, 0), At(titleImages, 1), At(titleImages, 2));
    title->setGeometry(0, 0, kWidth, 28);
    title->textColor = QColor(230, 232, 240);
    title->SetText(QStringLiteral("LKV-20 Player - skin gallery"));

    // The offsets are picked by hand so that the sections do not overlap. The list takes x 20 to
    // 460 and y 400 to 690, which leaves the right column from x 480 to the combos and, 90 pixels
    // further down, the graph.
    BuildButtons(root, 40);
    BuildSliders(root, 158);
    BuildStatics(root, 268);
    BuildList(root, 20, 380);
    BuildCombos(root, 480, 380);
    BuildGraph(root, 480, 470);
}

// Fills one row in two runs: on the left one button for each of the eight ids, on the right the
// second id six times, once per state.
void GalleryWindow::BuildButtons(QWidget* host, int y) {
    Caption(host, QStringLiteral("Buttons: every picture, then normal / hover / pressed / disabled / toggled / shaped"),
            20, y);
    for (int i = 0; i < kButtonCount; ++i) {
        auto* b = new CButtonEx(host);
        const auto images = skin_.GetImages(kButtonsFirst + i);
        b->SetImages(At(images, 0), At(images, 1), At(images, 2), At(images, 3), At(images, 4));
        const Rect r = skin_.GetRect(kButtonsFirst + i, {});
        // The step is the button's own width plus a gap of 8, so the spacing is even while the
        // rects share one width. At 40 wide, the third button starts at 20 + 2 * 48 = 116.
        b->move(20 + i * (r.width() + 8), y + 20);
    }
    const SkinId play = kButtonsFirst + 1;
    const auto images = skin_.GetImages(play);
    const char* names[] = {"normal", "hover", "pressed", "disabled", "toggled", "shaped"};
    for (int s = 0; s < 6; ++s) {
        auto* b = new CButtonEx(host);
        if (s == 4) b->AddStyleBits(SKS_TOGGLE);
        if (s == 5) b->AddStyleBits(SKS_SHAPED);
        b->SetImages(At(images, 0), At(images, 1), At(images, 2), At(images, 3), At(images, 4));
        // The last column starts at 420 + 5 * 90 = 870, which leaves 110 pixels to the window's
        // right edge.
        const int x = 420 + s * 90;
        b->move(x, y + 20);
        QString caption = QString::fromLatin1(names[s]);
        // Picture 3 is the disabled one. When the skin has none, the caption says so, as the empty
        // spot above it would otherwise look like a missing control.
        if (s == 3 && At(images, 3).isNull()) caption += QStringLiteral("\n(no picture:\ndraws nothing)");
        Caption(host, caption, x, y + 62);
        // Read after SetImages, since no size is set here and the pointer has to land inside the
        // button as it now stands.
        const QPoint centre(b->width() / 2, b->height() / 2);
        // No leave or release event follows, so the hovered and pressed buttons are still in that
        // state when the picture is taken.
        switch (s) {
            case 1: SendMouse(b, QEvent::MouseMove, centre, Qt::NoButton); break;
            case 2: SendMouse(b, QEvent::MouseButtonPress, centre, Qt::LeftButton); break;
            case 3: b->setEnabled(false); break;
            case 4: b->SetChecked(true); break;
            default: break;
        }
    }
}

void GalleryWindow::BuildSliders(QWidget* host, int y) {
    Caption(host, QStringLiteral("Sliders: 0 / 30 / 100, hover, pressed, disabled; fill to the thumb centre"), 20, y);
    const auto images = skin_.GetImages(kPositionSlider);
    for (int s = 0; s < 6; ++s) {
        auto* slider = new CSliderCtrlEx(host);
        slider->AddStyleBits(SKS_PARENT_BKGND | SKS_BUFFERED);
        slider->SetImages(At(images, 0), At(images, 1), At(images, 2), At(images, 3), At(images, 4));
        // Three columns by two rows: s = 4 gives column 1, row 1, so that slider sits at x 340 and
        // y + 64.
        const int col = s % 3, row = s / 3;
        slider->setGeometry(20 + col * 320, y + 24 + row * 40, 300, 16);
        // Indexed by s: the first three are the resting positions 0, 30 and 100, the others belong
        // to hover, pressed and disabled.
        const int positions[] = {0, 30, 100, 60, 45, 75};
        slider->SetPos(positions[s]);
        // Asked for after setGeometry and SetPos, as the thumb's place depends on both. The point
        // lies 7 pixels in from the thumb's left edge and, at y 8, halfway down the 16-pixel
        // slider.
        const int thumbX = slider->Geometry().ThumbRect(slider->GetPos()).left + 7;
        if (s == 3) SendMouse(slider, QEvent::MouseMove, {thumbX, 8}, Qt::NoButton);
        if (s == 4) SendMouse(slider, QEvent::MouseButtonPress, {thumbX, 8}, Qt::LeftButton);
        if (s == 5) slider->setEnabled(false);
    }
}

void GalleryWindow::BuildStatics(QWidget* host, int y) {
    Caption(host, QStringLiteral("Statics: three parts with text, tiled down, plain picture"), 20, y);
    auto* bar = new CStaticEx(host);
    bar->SetStyleBits(SKS_BUFFERED | SKS_THREE_PART | SKS_TEXT);
    const auto barImages = skin_.GetImages(kPlaylistBar);
    bar->SetImages(At(barImages, 0), At(barImages, 1), At(barImages, 2));
    bar->setGeometry(20, y + 20, 420, 24);
    bar->textColor = QColor(235, 235, 235);
    bar->SetText(QStringLiteral("Playlist  (three-part static, centred text)"));

    auto* side = new CStaticEx(host);
    side->SetStyleBits(SKS_TILE_VERT);
    side->SetImages(At(skin_.GetImages(kPlaylistSide), 0));
    side->setGeometry(460, y + 20, 6, 80);

    auto* plain = new CStaticEx(host);
    plain->SetImages(At(skin_.GetImages(kSensorPanel), 0));
    plain->setGeometry(490, y + 20, 200, 80);
    // textColor is left alone here, unlike on the bar above, so the control's own default shows.
    plain->AddStyleBits(SKS_TEXT);
    plain->SetText(QStringLiteral("default text colour"));
}

void GalleryWindow::BuildList(QWidget* host, int x, int y) {
    Caption(host, QStringLiteral("List: selected rows, the playing row, skinned header and bars"), x, y);
    auto* panel = new QWidget(host);
    panel->setGeometry(x, y + 20, 440, 290);
    // A plain child widget does not paint its palette's window colour by itself; without this the
    // backdrop would show through.
    panel->setAutoFillBackground(true);
    QPalette pal = panel->palette();
    pal.setColor(QPalette::Window, kListBackground);
    panel->setPalette(pal);
    auto* list = new CSkinListCtrl(panel);
    // The header has sections to resize once the columns exist, so this precedes the resizeSection
    // calls.
    list->setColumnCount(3);
    list->setHeaderLabels({QStringLiteral("File"), QStringLiteral("Kind"), QStringLiteral("Date and time")});
    list->header()->resizeSection(0, 200);
    list->header()->resizeSection(1, 60);
    list->header()->resizeSection(2, 220);
    QPalette listPal = list->palette();
    listPal.setColor(QPalette::Text, QColor(200, 200, 200));
    list->setPalette(listPal);
    // Two hundred rows cannot fit into 290 pixels, which gives the vertical bar something to
    // scroll.
    for (int i = 0; i < 200; ++i) {
        // Rows 3, 10, 17 and so on are events. Row 3 becomes 2026_1222_100111_fe.mp4 with the time
        // 10:03; row 75 shows 11:15.
        const bool event = i % 7 == 3;
        new QTreeWidgetItem(list, {QStringLiteral("2026_1222_%1%2.mp4").arg(100000 + i * 37).arg(event ? "_fe" : "_fn"),
                                   event ? QStringLiteral("event") : QStringLiteral("normal"),
                                   QStringLiteral("2026-12-22 %1:%2").arg(10 + i / 60).arg(i % 60, 2, 10, QChar('0'))});
    }
    list->setGeometry(0, 0, 440, 290);
    // The callback answers 2 whenever it is asked, a fixed playing row kept apart from the
    // selected rows 5 and 6.
    list->SetSkin(this, [] { return 2; });
    list->SetImages(skin_.GetImages(kPlaylistList));
    // topLevelItem returns null for a row that does not exist, so the loop above must have added
    // at least seven rows.
    list->topLevelItem(5)->setSelected(true);
    list->topLevelItem(6)->setSelected(true);
}

void GalleryWindow::BuildCombos(QWidget* host, int x, int y) {
    Caption(host, QStringLiteral("Combo box: closed, and open with the item under the mouse"), x, y);
    for (int i = 0; i < 2; ++i) {
        auto* combo = new CSkinComboBox(host);
        combo->SetImages(skin_.GetImages(kCardCombo));
        combo->highlightBackground = QColor(115, 123, 165);
        combo->highlightText = QColor(255, 255, 255);
        combo->normalBackground = QColor(232, 234, 240);
        combo->normalText = QColor(30, 34, 50);
        combo->addItems({QStringLiteral("E:\\  SD card  7.4 GB"), QStringLiteral("F:\\  SD card  29.7 GB"),
                         QStringLiteral("G:\\  USB  3.9 GB")});
        // Set after addItems, since the index must exist. The second box has item 1 current while
        // OpenComboList hovers item 2, so the two rows can be told apart.
        combo->setCurrentIndex(i);
        combo->setGeometry(x + i * 240, y + 20, 220, 24);
        if (i == 1) openCombo_ = combo;
    }
}

void GalleryWindow::BuildGraph(QWidget* host, int x, int y) {
    Caption(host, QStringLiteral("Push graph: three series of 3,000 values, cursor at 40 %"), x, y);
    auto* graph = new C2DPushGraph(host);
    const Rect r = skin_.GetRect(kSensorGraph, {});
    // Width and height fall back separately, to 400 and 120, when the skin gives no usable rect
    // for the graph.
    graph->setGeometry(x, y + 20, r.width() > 0 ? r.width() : 400, r.height() > 0 ? r.height() : 120);
    graph->SetBackground(At(skin_.GetImages(kSensorGraph), 0));
    graph->SetPeekTop(8000000);
    // The plot starts at y 18, just below the readouts that end at 16. It uses the graph's size,
    // so the geometry must be set before.
    graph->SetPlotRect({0, 18, graph->width(), graph->height()});
    graph->SetReadoutRects({4, 0, 90, 16}, {100, 0, 190, 16}, {200, 0, 290, 16});
    graph->AddLine(0, MakeColorRef(0, 255, 0));
    graph->AddLine(1, MakeColorRef(255, 0, 0));
    graph->AddLine(2, MakeColorRef(0, 0, 255));
    for (int i = 0; i < 3000; ++i) {
        // t runs from 0 to just under 1. The first series swings between 1,500,000 and 6,500,000
        // and the others stay within that upper bound, so the values keep below the 8,000,000
        // given to SetPeekTop. The third series stops after 2,400 values, at t = 0.8.
        const double t = i / 3000.0;
        graph->PushValue(static_cast<int>(4000000 + 2500000 * std::sin(t * 18)), 0);
        graph->PushValue(static_cast<int>(4000000 + 1800000 * std::sin(t * 7 + 1) * std::cos(t * 31)), 1);
        if (i < 2400) graph->PushValue(static_cast<int>(2500000 + 600000 * std::sin(t * 60)), 2);
    }
    graph->SetCursorPosition(40);
    // Fixed sample numbers, not read from the series under the cursor.
    graph->SetReadoutValues(0.12f, -0.48f, 0.98f);
}

void GalleryWindow::OpenComboList() {
    if (!openCombo_) return;
    // Opened before the row is measured, so that visualRect answers for the list at its shown
    // size.
    openCombo_->showPopup();
    QWidget* viewport = openCombo_->dropDown()->viewport();
    const QRect item = openCombo_->dropDown()->visualRect(openCombo_->model()->index(2, 0));
    // Sent to the viewport, because an item view receives its mouse events there and visualRect is
    // in the viewport's coordinates.
    SendMouse(viewport, QEvent::MouseMove, item.center(), Qt::NoButton);
}

QImage GalleryWindow::Screenshot() {
    // grab renders this widget and its children; the popup is a window of its own and has to be
    // added below.
    QImage shot = grab().toImage().convertToFormat(QImage::Format_RGB32);
    if (openCombo_ && openCombo_->dropDown()->isVisible()) {
        // Drawn right under the box, where a screen large enough puts it (a
        // small virtual screen moves the real popup inside its bounds).
        QWidget* popup = openCombo_->dropDown()->window();
        QPainter p(&shot);
        // The box's lower left corner in window coordinates: the second combo at (720, 400), 24
        // high, puts the list at (720, 424).
        p.drawImage(openCombo_->mapTo(this, QPoint(0, openCombo_->height())), popup->grab().toImage());
    }
    return shot;
}

}  // namespace lkv::gallery
