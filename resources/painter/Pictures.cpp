// SPDX-License-Identifier: GPL-3.0-or-later
#include "Pictures.h"

#include "Icons.h"

#include <QLinearGradient>
#include <QRadialGradient>

namespace lkv::skinpaint {

namespace {

using namespace theme;

// Paints the pictures of the player's skin with QPainter and lists them by number. SkinPictures
// collects entries from four functions, one for each group of windows; an entry holds a number, a
// function that draws the picture for a language, and a flag, so nothing is painted until a caller
// runs that function. Add makes one entry and AddTrio makes three in a row for a button's states.
// Most shaped pictures are painted on a Canvas and go through Flatten with the colour of the
// surface they will lie on, while opaque ones start from Solid. The sizes have to agree with the
// rectangles in Layout.cpp. The map pictures and the program icon are separate functions outside
// the list.
enum class State { Normal, Hover, Press };

// One text of a picture in each language of the interface.
struct Words {
    // The texts are given by position in braces, so this order of languages is what keeps a Korean
    // text from showing up in the Russian interface.
    const char* english;
    const char* japanese;
    const char* korean;
    const char* russian;
};

// English sits after the switch, so it also serves as the result for a value that matches no case.
// The literals are decoded as UTF-8, so the source must be saved and compiled in that encoding.
QString Tr(Lang lang, const Words& words) {
    switch (lang) {
        case Lang::Japanese: return QString::fromUtf8(words.japanese);
        case Lang::Korean: return QString::fromUtf8(words.korean);
        case Lang::Russian: return QString::fromUtf8(words.russian);
        case Lang::English: break;
    }
    return QString::fromUtf8(words.english);
}

// Format_RGB32 has no alpha, so the result is opaque all over. The fill also matters because a new
// QImage holds undefined pixels.
QImage Solid(int w, int h, const QColor& c) {
    QImage image(w, h, QImage::Format_RGB32);
    image.fill(c);
    return image;
}

// A round transport button: a soft disc that brightens on hover and fills
// with the accent colour while pressed.
QImage RoundButton(int size, Glyph glyph, State state, const QColor& matte = kBar) {
    // The matte should equal the colour under the button, because Flatten receives it to finish
    // the disc's soft rim. The default suits the control bar; buttons on a dialog face pass
    // kPanel.
    QImage c = Canvas(size, size);
    QPainter p(&c);
    p.setRenderHint(QPainter::Antialiasing);
    // One pixel is left free around the disc, as its 1.2-pixel outline is centred on the edge and
    // would otherwise be cut off.
    const QRectF disc(1, 1, size - 2, size - 2);
    QColor top = state == State::Press ? kAccent : state == State::Hover ? kButtonHover.lighter(112) : kButton;
    QColor bottom = state == State::Press ? kAccentDark : state == State::Hover ? kButtonHover : kButton.darker(118);
    QLinearGradient g(disc.topLeft(), disc.bottomLeft());
    g.setColorAt(0, top);
    g.setColorAt(1, bottom);
    p.setPen(QPen(state == State::Hover ? kAccent : kEdge, 1.2));
    p.setBrush(g);
    p.drawEllipse(disc);
    // The glyph's box shrinks with the button: a size of 40 gives a disc of 38 and an inset of 9.6
    // per side, hence a box of 18.8.
    const double inset = size * 0.24;
    QRectF box = disc.adjusted(inset, inset, -inset, -inset);
    // The glyph drops by one pixel while pressed, which makes the button seem to give way.
    if (state == State::Press) box.translate(0, 1);
    DrawGlyph(p, glyph, box, state == State::Normal ? kText : Qt::white);
    // Painting has to be finished before Flatten reads the canvas.
    p.end();
    return Flatten(c, matte);
}

// A flat icon button on a bar: only the glyph at rest, a rounded plate on
// hover and press.
QImage FlatButton(int w, int h, Glyph glyph, State state, bool danger = false, const QColor& matte = kBar) {
    QImage c = Canvas(w, h);
    QPainter p(&c);
    p.setRenderHint(QPainter::Antialiasing);
    if (state != State::Normal) {
        // A dangerous button, such as close, turns red under the mouse and a darker red when
        // pressed; others use the plain hover and accent colours.
        QColor plate = danger ? (state == State::Press ? kDanger.darker(130) : kDanger)
                              : (state == State::Press ? kAccentDark : kButtonHover);
        p.setPen(Qt::NoPen);
        p.setBrush(plate);
        p.drawRoundedRect(QRectF(0.5, 0.5, w - 1, h - 1), 4, 4);
    } else {
        // A faint plate keeps the button's shape solid for its mask.
        p.setPen(Qt::NoPen);
        // The plate has the colour of the surface, so it can't be seen, yet it covers everything
        // but the rounded corners. Without it only the glyph's strokes would stand out from the
        // canvas.
        p.setBrush(QColor(matte.red(), matte.green(), matte.blue(), 255));
        p.drawRoundedRect(QRectF(0.5, 0.5, w - 1, h - 1), 4, 4);
    }
    // The glyph's square follows the shorter side: 28 x 24 gives 18.72, placed at 4.64 and 2.64 so
    // that it stays centred.
    const double side = std::min(w, h) * 0.78;
    const QRectF box((w - side) / 2, (h - side) / 2, side, side);
    DrawGlyph(p, glyph, box, state == State::Normal ? kTextDim.lighter(125) : Qt::white);
    p.end();
    return Flatten(c, matte);
}

// A labelled push button of the dialogs.
QImage TextButton(int w, int h, const QString& label, State state, Lang lang, bool primary,
                  const QColor& matte = kPanel) {
    QImage c = Canvas(w, h);
    QPainter p(&c);
    p.setRenderHint(QPainter::Antialiasing);
    QColor face = primary ? kAccentDark : kButton;
    // The first assignment is the resting face, and at most one of these two tests replaces it, as
    // a button has one state at a time.
    if (state == State::Hover) face = primary ? kAccent : kButtonHover;
    if (state == State::Press) face = primary ? kAccentDark.darker(125) : kButton.darker(130);
    QLinearGradient g(0, 0, 0, h);
    g.setColorAt(0, face.lighter(110));
    g.setColorAt(1, face);
    p.setPen(QPen(state == State::Hover ? kAccent.lighter(120) : kEdge, 1));
    p.setBrush(g);
    p.drawRoundedRect(QRectF(0.5, 0.5, w - 1, h - 1), 5, 5);
    // A margin inside the rounded border: a long label shrinks before it
    // would touch it.
    QRectF text(6, state == State::Press ? 1 : 0, w - 12, h);
    // The font follows the height, 13.44 for a 32-pixel button. A width of 96 leaves 84 for the
    // label.
    DrawText(p, text, label, UiFont(lang, h * 0.42, true), Qt::white);
    p.end();
    return Flatten(c, matte);
}

// The three pictures of one button, by state.
struct Trio {
    // Number of the normal picture; hover and press take the two numbers after it, so these must
    // be left free.
    int first;
    std::function<QImage(State, Lang)> draw;
    // Passed on to all three pictures. It is set for labelled buttons, and also for textless
    // pictures in the block 480 to 511.
    bool words = false;
};

// Expands a button into entries in the order normal, hover, press. A first number of 302 produces
// 302, 303 and 304. Duplicates are not detected, here or in Add.
void AddTrio(std::vector<Picture>& out, const Trio& trio) {
    const State states[] = {State::Normal, State::Hover, State::Press};
    for (int i = 0; i < 3; ++i) {
        auto draw = trio.draw;
        const State s = states[i];
        // The lambda owns copies of the function and the state. The trio is usually a temporary
        // that is gone when the picture is drawn, so a reference to it would dangle.
        out.push_back({trio.first + i, [draw, s](Lang lang) { return draw(s, lang); }, trio.words});
    }
}

void Add(std::vector<Picture>& out, int number, std::function<QImage(Lang)> draw, bool words = false) {
    out.push_back({number, std::move(draw), words});
}

// A vertical edge of a frame: dark with a light inner line.
QImage Edge(int w, int h, bool left) {
    QImage c = Solid(w, h, kBar);
    QPainter p(&c);
    p.fillRect(left ? 0 : w - 1, 0, 1, h, kEdge);
    p.fillRect(left ? w - 1 : 0, 0, 1, h, kHairline);
    return c;
}

// The same frame turned by a quarter: with top set, the dark line is in row 0. At a height of 2,
// as in the combo box list, the two lines fill the picture completely.
QImage HorizontalEdge(int w, int h, bool top) {
    QImage c = Solid(w, h, kBar);
    QPainter p(&c);
    p.fillRect(0, top ? 0 : h - 1, w, 1, kEdge);
    p.fillRect(0, top ? h - 1 : 0, w, 1, kHairline);
    return c;
}

// A title strip of a panel or dialog.
QImage TitleStrip(int w, int h, const QString& title, Lang lang, Glyph glyph, bool withGlyph = true) {
    QImage c = Canvas(w, h);
    QPainter p(&c);
    p.setRenderHint(QPainter::Antialiasing);
    FillGradient(p, QRectF(0, 0, w, h), kBarTop, kBar);
    p.fillRect(QRectF(0, h - 1, w, 1), kEdge);
    p.fillRect(QRectF(0, 0, w, 1), kHairline);
    double x = 10;
    if (withGlyph) {
        // The glyph takes 60 percent of the height and is centred: for 40 pixels it is 24 wide at
        // 8, 8. The text then starts at 12 + 24 = 36, four pixels behind it.
        DrawGlyph(p, glyph, QRectF(8, (h - h * 0.6) / 2, h * 0.6, h * 0.6), kAccent);
        x = 12 + h * 0.6;
    }
    // The font size follows the height, and 8 pixels stay free on the right.
    if (!title.isEmpty())
        DrawText(p, QRectF(x, 0, w - x - 8, h), title, UiFont(lang, h * 0.42, true), kText,
                 Qt::AlignVCenter | Qt::AlignLeft);
    p.end();
    return Flatten(c, kBar);
}

// Groove of a slider track, drawn into the picture that lies under it.
void Groove(QPainter& p, double x, double y, double w, double h, double thickness = 4) {
    p.save();
    p.setRenderHint(QPainter::Antialiasing);
    p.setPen(Qt::NoPen);
    p.setBrush(kGroove);
    p.drawRoundedRect(QRectF(x, y + (h - thickness) / 2, w, thickness), thickness / 2, thickness / 2);
    p.restore();
}

// Fill left of a slider's thumb: accent on the groove rows, the parent's
// flat colour elsewhere (the fill is copied opaquely).
QImage SliderFill(int w, int h, const QColor& matte, double thickness = 4) {
    QImage c = Solid(w, h, matte);
    QPainter p(&c);
    // The same centring as in Groove, with the same default thickness, so the accent covers the
    // groove exactly. Heights of 16, 18 and 20 give whole rows 6, 7 and 8; an odd difference would
    // land on half pixels and no longer match.
    const double y = (h - thickness) / 2;
    p.fillRect(QRectF(0, y, w, thickness), kAccent);
    return c;
}

QImage SliderThumb(int w, int h, State state, const QColor& matte, bool disabled = false) {
    QImage c = Canvas(w, h);
    QPainter p(&c);
    p.setRenderHint(QPainter::Antialiasing);
    // The knob's diameter is the shorter side less two pixels: 12 x 16 gives a knob of 10 at 1, 3,
    // with room for the outline.
    const double d = std::min(w, h) - 2;
    const QRectF knob((w - d) / 2, (h - d) / 2, d, d);
    QColor face = disabled ? kTextDim : state == State::Press ? kAccent : Qt::white;
    p.setPen(QPen(state == State::Hover ? kAccent : kEdge, state == State::Hover ? 2 : 1));
    p.setBrush(face);
    p.drawEllipse(knob);
    p.end();
    // The calls in this code draw the normal state only, in line with the layout, which names one
    // thumb file for all states.
    return Flatten(c, matte);
}

// An inset read-out box (speed, values).
QImage InsetBox(int w, int h, const QColor& matte) {
    QImage c = Canvas(w, h);
    QPainter p(&c);
    p.setRenderHint(QPainter::Antialiasing);
    p.setPen(QPen(kHairline, 1));
    p.setBrush(kGroove);
    p.drawRoundedRect(QRectF(0.5, 0.5, w - 1, h - 1), 4, 4);
    p.end();
    QImage flat = Flatten(c, matte);
    // The box is copied opaquely: no key colour may remain.
    for (int y = 0; y < flat.height(); ++y)
        for (int x = 0; x < flat.width(); ++x)
            if (flat.pixel(x, y) == kKey.rgb()) flat.setPixel(x, y, matte.rgb());
    return flat;
}

QImage Label(int w, int h, const QString& text, Lang lang, const QColor& matte, double size, const QColor& color,
             int flags = Qt::AlignCenter) {
    // Starts from an opaque matte instead of a canvas, so the text blends straight into the right
    // background and no Flatten is needed. The price is that the matte must match the surface, as
    // the label covers its whole rectangle.
    QImage c = Solid(w, h, matte);
    QPainter p(&c);
    p.setRenderHint(QPainter::TextAntialiasing);
    DrawText(p, QRectF(0, 0, w, h), text, UiFont(lang, size, true), color, flags);
    return c;
}

// The product name on the title bar: words on the key colour, so the bar's
// gradient shows around them.
QImage Wordmark(int w, int h) {
    QImage c = Canvas(w, h);
    QPainter p(&c);
    p.setRenderHint(QPainter::Antialiasing);
    DrawGlyph(p, Glyph::Camera, QRectF(1, 1, h - 2, h - 2), kAccent);
    QFont bold = UiFont(Lang::English, h * 0.72, true);
    p.setFont(bold);
    p.setPen(Qt::white);
    // The text starts two pixels after a square as wide as the picture is high, so at a height of
    // 16 it begins at 18.
    const double x = h + 2;
    p.drawText(QRectF(x, 0, w - x, h), Qt::AlignVCenter | Qt::AlignLeft, QStringLiteral("LKV-20"));
    // The bold word is measured together with its trailing space, which provides the gap before
    // the lighter second word. Both runs use the same size so that they sit on one line.
    const double used = QFontMetricsF(bold).horizontalAdvance(QStringLiteral("LKV-20 "));
    p.setFont(UiFont(Lang::English, h * 0.72, false));
    p.setPen(kTextDim.lighter(120));
    p.drawText(QRectF(x + used, 0, w - x - used, h), Qt::AlignVCenter | Qt::AlignLeft, QStringLiteral("Player"));
    p.end();
    // The matte is a tone near the gradient's upper part, where the words lie, so that their
    // smoothed rims don't show as a coloured fringe.
    return Flatten(c, kBarTop.darker(108));
}

void AddMainWindow(std::vector<Picture>& out) {
    // Title bar: 32 high; the home page button carries the wordmark.
    Add(out, 299, [](Lang) {
        QImage c = Solid(200, 32, kBar);
        QPainter p(&c);
        FillGradient(p, QRectF(0, 0, 200, 32), kBarTop, kBar);
        p.fillRect(0, 31, 200, 1, kEdge);
        p.fillRect(0, 0, 200, 1, kHairline);
        p.fillRect(0, 0, 1, 32, kEdge);
        return c;
    });
    Add(out, 300, [](Lang) {
        QImage c = Solid(8, 32, kBar);
        QPainter p(&c);
        FillGradient(p, QRectF(0, 0, 8, 32), kBarTop, kBar);
        p.fillRect(0, 31, 8, 1, kEdge);
        p.fillRect(0, 0, 8, 1, kHairline);
        return c;
    });
    Add(out, 301, [](Lang) {
        QImage c = Solid(240, 32, kBar);
        QPainter p(&c);
        FillGradient(p, QRectF(0, 0, 240, 32), kBarTop, kBar);
        p.fillRect(0, 31, 240, 1, kEdge);
        p.fillRect(0, 0, 240, 1, kHairline);
        p.fillRect(239, 0, 1, 32, kEdge);
        // A divider between the tool buttons and the window buttons.
        p.fillRect(118, 8, 1, 16, kHairline);
        return c;
    });
    // The trailing arguments are the danger flag and the matte. Only close sets the flag here.
    AddTrio(out, {302, [](State s, Lang) { return FlatButton(28, 24, Glyph::Close, s, true, kBar); }});
    AddTrio(out, {305, [](State s, Lang) { return FlatButton(28, 24, Glyph::Maximize, s, false, kBar); }});
    AddTrio(out, {308, [](State s, Lang) { return FlatButton(28, 24, Glyph::Minimize, s, false, kBar); }});
    AddTrio(out, {444, [](State s, Lang) { return FlatButton(28, 24, Glyph::Gear, s, false, kBar); }});
    AddTrio(out, {447, [](State s, Lang) { return FlatButton(28, 24, Glyph::Info, s, false, kBar); }});
    AddTrio(out, {450, [](State s, Lang) { return FlatButton(28, 24, Glyph::Card, s, false, kBar); }});
    Add(out, 453, [](Lang) { return Wordmark(150, 16); });

    Add(out, 311, [](Lang) { return Edge(6, 8, true); });
    Add(out, 313, [](Lang) { return Edge(6, 8, false); });
    // Side column beside the picture: brand plate above, texture below.
    Add(out, 312, [](Lang) {
        QImage c = Solid(228, 240, kWindow);
        QPainter p(&c);
        p.setRenderHint(QPainter::Antialiasing);
        // The glow, the arc and the ticks share the centre 114, 110: the arc's box starts at 44,
        // 40 and is 140 wide, so its radius is 70. Move one and the others have to follow.
        QRadialGradient glow(QPointF(114, 110), 120);
        glow.setColorAt(0, QColor(30, 60, 78));
        glow.setColorAt(1, kWindow);
        p.fillRect(QRectF(0, 0, 228, 240), glow);
        p.setPen(QPen(kAccent, 3));
        p.setBrush(Qt::NoBrush);
        // Qt counts arc angles in sixteenths of a degree, anticlockwise from three o'clock. The
        // arc starts at 200 degrees, low on the left, and runs 220 degrees clockwise over the top
        // to -20, low on the right.
        p.drawArc(QRectF(44, 40, 140, 140), 200 * 16, -220 * 16);
        p.setPen(QPen(kHairline, 2));
        // Eleven ticks 22 degrees apart, from -110 to 110 degrees measured from straight up, so
        // the first and last stand at the arc's ends. The transform is saved and restored for each
        // tick, as the turns would otherwise add up.
        for (int i = 0; i <= 10; ++i) {
            p.save();
            p.translate(114, 110);
            p.rotate(-110 + i * 22);
            p.drawLine(QPointF(0, -62), QPointF(0, -54));
            p.restore();
        }
        // The needle and its hub are drawn by the program, at the speed shown.
        DrawText(p, QRectF(0, 160, 228, 34), QStringLiteral("LKV-20"), UiFont(Lang::English, 28, true), Qt::white);
        DrawText(p, QRectF(0, 194, 228, 20), QStringLiteral("DASH CAM PLAYER"), UiFont(Lang::English, 11, false),
                 kTextDim);
        p.fillRect(QRectF(0, 0, 1, 240), kHairline);
        return c;
    });
    Add(out, 454, [](Lang) {
        QImage c = Solid(228, 8, kWindow);
        QPainter p(&c);
        p.fillRect(0, 0, 1, 8, kHairline);
        // Dots of 2 x 2 pixels, 16 apart, from x 8 to 216. The picture is just 8 rows high, so
        // stacking copies repeats the dots every 8 pixels.
        for (int x = 8; x < 228; x += 16) p.fillRect(x, 3, 2, 2, QColor(26, 30, 36));
        return c;
    });

    // Control bar: 96 high, flat so that slider fills match it.
    auto bar = [](int w, int grooveFrom, int grooveTo) {
        QImage c = Solid(w, 96, kBar);
        QPainter p(&c);
        p.fillRect(0, 0, w, 1, kHairline);
        p.fillRect(0, 95, w, 1, kEdge);
        if (grooveTo > grooveFrom) Groove(p, grooveFrom - 2, 6, grooveTo - grooveFrom + 4, 18);
        return c;
    };
    // The groove is meant to run on past the 40-pixel part, so its end at 48 is cut off by the
    // picture and the joint stays square. The entry keeps a copy of bar, since this function has
    // returned by the time the picture is drawn.
    Add(out, 314, [bar](Lang) {
        QImage c = bar(40, 14, 48);
        QPainter p(&c);
        p.fillRect(0, 0, 1, 96, kEdge);
        return c;
    });
    // Both ends lie outside the 8-pixel part, so the groove crosses it at full thickness without a
    // rounded cap.
    Add(out, 315, [bar](Lang) { return bar(8, -4, 12); });
    // The end is wide enough for the time read-out, where the groove stops.
    Add(out, 316, [bar](Lang) {
        // On a bar of 1000 this part begins at 800, so 14 stands for 814, the right end of the
        // slider that starts at 14 and is 800 wide.
        QImage c = bar(200, -8, 14);
        QPainter p(&c);
        p.fillRect(199, 0, 1, 96, kEdge);
        return c;
    });

    // First picture number and glyph of each round button. Every row takes up three numbers, so
    // 317 to 343 are in use without a gap.
    const struct {
        int first;
        Glyph glyph;
    } round[] = {{317, Glyph::Previous}, {320, Glyph::Play},   {323, Glyph::Stop},   {326, Glyph::StepFrame},
                 {329, Glyph::Next},     {332, Glyph::Camera}, {335, Glyph::Pause},  {338, Glyph::MapPin},
                 {341, Glyph::Defog},    {434, Glyph::Wave},   {544, Glyph::Report}, {547, Glyph::ZoomMap}};
    for (const auto& r : round) {
        // Copied out of the local table so that the lambda holds a value; the table no longer
        // exists when the button is painted.
        const Glyph g = r.glyph;
        AddTrio(out, {r.first, [g](State s, Lang) { return RoundButton(40, g, s); }});
    }
    // The playlist tab at the bottom edge of the bar.
    AddTrio(out, {344, [](State s, Lang) {
                      QImage c = Canvas(60, 12);
                      QPainter p(&c);
                      p.setRenderHint(QPainter::Antialiasing);
                      p.setPen(Qt::NoPen);
                      p.setBrush(s == State::Press ? kAccentDark : s == State::Hover ? kButtonHover : kButton);
                      // The plate is 16 high on a 12-pixel canvas, so the lower corners are cut
                      // off and the tab stands straight on the bottom edge.
                      p.drawRoundedRect(QRectF(0, 0, 60, 16), 5, 5);
                      p.setPen(QPen(s == State::Normal ? kTextDim : Qt::white, 1.6, Qt::SolidLine, Qt::RoundCap));
                      p.drawLine(QPointF(24, 8), QPointF(30, 4));
                      p.drawLine(QPointF(30, 4), QPointF(36, 8));
                      p.end();
                      return Flatten(c, kBar);
                  }});

    // Adjustment group: three grooves for volume, rate and brightness.
    Add(out, 347, [](Lang) {
        QImage c = Solid(254, 64, kBar);
        QPainter p(&c);
        // These offsets belong to the group's layout position at 732, 632: the first groove comes
        // out at 760, 637, where the first adjustment slider lies.
        for (int row = 0; row < 3; ++row) Groove(p, 28, 5 + row * 20, 130, 16);
        p.fillRect(0, 6, 1, 52, kHairline);
        return c;
    });
    // A fill must be as high as its slider: 16 for the adjustment sliders and 18 for playback.
    // Otherwise its accent rows would miss the groove.
    Add(out, 348, [](Lang) { return SliderThumb(12, 16, State::Normal, kBar); });
    Add(out, 349, [](Lang) { return SliderFill(4, 16, kBar); });
    Add(out, 350, [](Lang) { return SliderThumb(16, 18, State::Normal, kBar); });
    Add(out, 351, [](Lang) { return SliderFill(4, 18, kBar); });
    Add(out, 352, [](Lang) { return InsetBox(120, 48, kBar); });
    Add(out, 354, [](Lang) { return InsetBox(48, 22, kBar); });
    Add(
        out, 404,
        [](Lang lang) {
            // Only Japanese and Russian write the unit differently, but that is enough to make the
            // picture depend on the language. The mph label is the same everywhere and goes
            // without the flag.
            return Label(48, 22, Tr(lang, {"km/h", "km/時", "km/h", "км/ч"}), lang, kBar, 13, kTextDim);
        },
        true);
    Add(out, 353, [](Lang) { return Label(48, 22, QStringLiteral("mph"), Lang::English, kBar, 13, kTextDim); });

    const struct {
        int first;
        Glyph glyph;
    } reset[] = {{455, Glyph::Volume}, {458, Glyph::Speed}, {477, Glyph::Brightness}};
    for (const auto& r : reset) {
        const Glyph g = r.glyph;
        AddTrio(out, {r.first, [g](State s, Lang) { return FlatButton(18, 18, g, s, false, kBar); }});
    }

    // The floating control panel of full-screen mode.
    Add(out, 366, [](Lang) {
        QImage c = Solid(720, 96, kBar);
        QPainter p(&c);
        p.setPen(kHairline);
        // With a one-pixel pen drawRect reaches one pixel further than the given width and height,
        // so the size less one puts the line on the last row and column.
        p.drawRect(0, 0, 719, 95);
        // Starts two pixels before the slider at 14 and ends two after it: 12 + 528 = 540, against
        // 14 + 524 = 538.
        Groove(p, 12, 8, 528, 18);
        for (int row = 0; row < 3; ++row) Groove(p, 534, 35 + row * 20, 130, 16);
        p.fillRect(500, 36, 1, 52, kHairline);
        return c;
    });
}

void AddPanels(std::vector<Picture>& out) {
    // Map frames: a titled top edge, thin sides and bottom.
    Add(
        out, 355,
        [](Lang l) {
            return TitleStrip(120, 26, Tr(l, {"MAP", "地図", "지도", "КАРТА"}), l, Glyph::MapPin);
        },
        true);
    Add(out, 356, [](Lang) { return TitleStrip(8, 26, {}, Lang::English, Glyph::MapPin, false); });
    Add(out, 357, [](Lang) {
        QImage c = TitleStrip(40, 26, {}, Lang::English, Glyph::MapPin, false);
        QPainter p(&c);
        p.fillRect(39, 0, 1, 26, kEdge);
        return c;
    });
    AddTrio(out, {358, [](State s, Lang) { return FlatButton(22, 20, Glyph::Close, s, true, kBar); }});
    Add(out, 361, [](Lang) { return Edge(6, 8, true); });
    Add(out, 362, [](Lang) { return Edge(6, 8, false); });
    // The layout names a start, a middle and an end picture for the bottom edge. The three are
    // alike, as this edge needs no special corners.
    Add(out, 363, [](Lang) { return HorizontalEdge(8, 6, false); });
    Add(out, 364, [](Lang) { return HorizontalEdge(8, 6, false); });
    Add(out, 365, [](Lang) { return HorizontalEdge(8, 6, false); });

    // G-sensor panel.
    Add(
        out, 437,
        [](Lang l) {
            QImage c = Solid(290, 170, kPanel);
            QPainter p(&c);
            p.setRenderHint(QPainter::Antialiasing);
            QImage title = TitleStrip(290, 24, Tr(l, {"G-SENSOR", "Gセンサー", "G센서", "G-ДАТЧИК"}), l, Glyph::Wave);
            p.drawImage(0, 0, title);
            p.setPen(kEdge);
            // Drawn after the title strip, so the outline runs around the whole panel and isn't
            // covered at the top.
            p.drawRect(0, 0, 289, 169);
            const QColor axes[] = {QColor(0, 220, 0), QColor(235, 50, 50), QColor(60, 120, 255)};
            const char* names[] = {"X", "Y", "Z"};
            for (int i = 0; i < 3; ++i) {
                // The step of 92 matches the value boxes in the layout at 36, 128 and 220. Each
                // letter's box ends at 33, 125 or 217, three pixels before its value begins.
                const double x = 8 + i * 92;
                p.setPen(Qt::NoPen);
                p.setBrush(axes[i]);
                p.drawEllipse(QPointF(x + 5, 153), 4, 4);
                DrawText(p, QRectF(x + 11, 144, 14, 18), QString::fromLatin1(names[i]), UiFont(Lang::English, 12, true),
                         kText);
            }
            return c;
        },
        true);
    Add(out, 438, [](Lang) {
        QImage c = Solid(274, 112, kGroove);
        QPainter p(&c);
        p.setPen(QColor(32, 37, 45));
        // Cells of 27 pixels divide the 270 x 108 plot area, which starts at 2, 2, into ten by
        // four. The brighter line at y 56 falls on the third horizontal line, 2 + 2 * 27, the
        // middle of the plot.
        for (int x = 2; x < 274; x += 27) p.drawLine(x, 2, x, 109);
        for (int y = 2; y < 112; y += 27) p.drawLine(2, y, 271, y);
        p.setPen(QColor(70, 80, 94));
        p.drawLine(2, 56, 271, 56);
        p.setPen(kHairline);
        p.drawRect(0, 0, 273, 111);
        return c;
    });
    AddTrio(out, {439, [](State s, Lang) { return FlatButton(20, 18, Glyph::Close, s, true, kBar); }});

    // Playlist: the top bar grows downwards with the panel, so it is tall.
    Add(
        out, 380,
        [](Lang l) {
            // Much taller than the 146 pixels the layout gives this background, so that a taller
            // panel still finds picture to show.
            QImage c = Solid(420, 400, kPanel);
            QPainter p(&c);
            p.drawImage(0, 0,
                        TitleStrip(420, 22, Tr(l, {"PLAYLIST", "プレイリスト", "재생 목록", "СПИСОК ЗАПИСЕЙ"}), l,
                                   Glyph::Playlist));
            p.fillRect(0, 0, 1, 400, kEdge);
            p.fillRect(419, 0, 1, 400, kEdge);
            return c;
        },
        true);
    Add(out, 381, [](Lang) {
        QImage c = Solid(420, 24, kBar);
        QPainter p(&c);
        p.fillRect(0, 0, 420, 1, kHairline);
        p.fillRect(0, 23, 420, 1, kEdge);
        p.fillRect(0, 0, 1, 24, kEdge);
        p.fillRect(419, 0, 1, 24, kEdge);
        return c;
    });
    AddTrio(out, {382, [](State s, Lang) { return FlatButton(22, 20, Glyph::Plus, s, false, kBar); }});
    AddTrio(out, {385, [](State s, Lang) { return FlatButton(22, 20, Glyph::Minus, s, false, kBar); }});

    // Skinned list: header and scroll bar parts.
    auto header = [](int w, bool left, bool right) {
        QImage c = Solid(w, 22, kBar);
        QPainter p(&c);
        FillGradient(p, QRectF(0, 0, w, 22), kBarTop, kBar);
        p.fillRect(0, 21, w, 1, kEdge);
        if (left) p.fillRect(0, 0, 1, 22, kHairline);
        if (right) p.fillRect(w - 1, 4, 1, 14, kEdge);
        return c;
    };
    Add(out, 367, [header](Lang) { return header(2, true, false); });
    Add(out, 368, [header](Lang) { return header(8, false, false); });
    Add(out, 369, [header](Lang) { return header(2, false, true); });
    auto arrow = [](int angle) {
        QImage c = Solid(14, 14, kBar);
        QPainter p(&c);
        p.setRenderHint(QPainter::Antialiasing);
        // The triangle is defined pointing up around the origin. Moving to the centre first and
        // then turning makes it rotate in place; in the opposite order it would swing out of the
        // 14-pixel square.
        p.translate(7, 7);
        p.rotate(angle);
        p.setPen(Qt::NoPen);
        p.setBrush(kTextDim);
        p.drawPolygon(QPolygonF() << QPointF(-3.5, 2) << QPointF(3.5, 2) << QPointF(0, -2.5));
        return c;
    };
    // Qt turns clockwise for positive angles, so -90 points left, 90 right, 0 up and 180 down.
    Add(out, 370, [arrow](Lang) { return arrow(-90); });
    Add(out, 371, [arrow](Lang) { return arrow(90); });
    Add(out, 376, [arrow](Lang) { return arrow(0); });
    Add(out, 377, [arrow](Lang) { return arrow(180); });
    auto thumb = [](int w, int h) {
        QImage c = Solid(w, h, kGroove);
        QPainter p(&c);
        p.setRenderHint(QPainter::Antialiasing);
        p.setPen(Qt::NoPen);
        p.setBrush(kHairline.lighter(120));
        p.drawRoundedRect(QRectF(2, 2, w - 4, h - 4), 3, 3);
        return c;
    };
    // One painter serves both bars with the sides swapped: 20 x 14 for the horizontal thumb, 14 x
    // 20 for the vertical one.
    Add(out, 372, [thumb](Lang) { return thumb(20, 14); });
    Add(out, 379, [thumb](Lang) { return thumb(14, 20); });
    Add(out, 373, [](Lang) { return Solid(8, 14, kGroove); });
    Add(out, 378, [](Lang) { return Solid(14, 8, kGroove); });
    Add(out, 374, [](Lang) { return Solid(14, 2, kGroove); });
    Add(out, 375, [](Lang) { return Solid(14, 2, kGroove); });
}

void AddImageWindow(std::vector<Picture>& out) {
    AddTrio(out, {405,
                  [](State s, Lang l) {
                      return TextButton(96, 32, Tr(l, {"Save", "保存", "저장", "Сохранить"}), s, l, true);
                  },
                  true});
    AddTrio(out, {408,
                  [](State s, Lang l) {
                      return TextButton(96, 32, Tr(l, {"Print", "印刷", "인쇄", "Печать"}), s, l, false);
                  },
                  true});
    AddTrio(out, {411,
                  [](State s, Lang l) {
                      return TextButton(96, 32, Tr(l, {"Close", "閉じる", "닫기", "Закрыть"}), s, l, false);
                  },
                  true});
    // These lie on a panel and not on the bar, so the default matte would be wrong and kPanel is
    // passed. The thumb, fill and label further down pass it for the same reason.
    AddTrio(out, {388, [](State s, Lang) { return RoundButton(32, Glyph::ZoomIn, s, kPanel); }});
    AddTrio(out, {391, [](State s, Lang) { return RoundButton(32, Glyph::ZoomOut, s, kPanel); }});
    AddTrio(out, {394, [](State s, Lang) { return RoundButton(32, Glyph::Original, s, kPanel); }});
    Add(out, 397, [](Lang) { return TitleStrip(8, 32, {}, Lang::English, Glyph::Camera, false); });
    Add(out, 398, [](Lang) { return Edge(6, 8, true); });
    Add(out, 399, [](Lang) { return Edge(6, 8, false); });
    Add(out, 400, [](Lang) { return HorizontalEdge(8, 6, false); });
    Add(out, 401, [](Lang) { return SliderThumb(12, 16, State::Normal, kPanel); });
    Add(out, 402, [](Lang) { return SliderFill(4, 16, kPanel); });
    Add(out, 403, [](Lang) { return Label(120, 22, QStringLiteral("DEFOG"), Lang::English, kPanel, 12, kTextDim); });
    AddTrio(out, {494,
                  [](State s, Lang l) {
                      return TextButton(96, 32, Tr(l, {"Report", "レポート", "보고서", "Отчёт"}), s, l, false);
                  },
                  true});
}

// Dialog face with a title strip and a body.
QImage DialogFace(int w, int h) {
    QImage c = Solid(w, h, kPanel);
    QPainter p(&c);
    p.setPen(kEdge);
    p.drawRect(0, 0, w - 1, h - 1);
    return c;
}

void AddDialogs(std::vector<Picture>& out) {
    // Viewing password: 400 wide; the title pictures are 40 high.
    Add(out, 442, [](Lang) {
        QImage c = DialogFace(400, 220);
        QPainter p(&c);
        // Replaces the dark top line between the two corners with the light one, where the face
        // meets the title above it.
        p.fillRect(1, 0, 398, 1, kHairline);
        return c;
    });
    Add(
        out, 480,
        [](Lang l) {
            return TitleStrip(400, 40,
                              Tr(l, {"Set a password", "パスワードの設定", "비밀번호 설정", "Установка пароля"}), l,
                              Glyph::Lock);
        },
        true);
    Add(
        out, 481,
        [](Lang l) {
            return TitleStrip(400, 40,
                              Tr(l, {"Enter your password", "パスワードの入力", "비밀번호 입력", "Введите пароль"}), l,
                              Glyph::Lock);
        },
        true);
    Add(
        out, 482,
        [](Lang l) {
            return TitleStrip(400, 40, Tr(l, {"Change password", "パスワードの変更", "비밀번호 변경", "Смена пароля"}),
                              l, Glyph::Lock);
        },
        true);
    Add(
        out, 483,
        [](Lang) {
            QImage c = Solid(400, 12, kPanel);
            QPainter p(&c);
            p.fillRect(0, 11, 400, 1, kEdge);
            // The accent is centred: 140 on either side of 120 makes 400.
            p.fillRect(140, 5, 120, 2, kAccentDark);
            return c;
        },
        true);
    // Has no text but still carries the words flag, like every other picture from 480 to 511, the
    // range that JapaneseNumber maps as a whole.
    Add(
        out, 484, [](Lang) { return Solid(360, 56, kPanel); }, true);
    AddTrio(out, {485,
                  [](State s, Lang l) {
                      return TextButton(96, 32, Tr(l, {"OK", "OK", "확인", "ОК"}), s, l, true);
                  },
                  true});
    AddTrio(out, {488,
                  [](State s, Lang l) {
                      return TextButton(96, 32, Tr(l, {"Cancel", "キャンセル", "취소", "Отмена"}), s, l, false);
                  },
                  true});
    AddTrio(out, {491,
                  [](State s, Lang l) {
                      return TextButton(96, 32, Tr(l, {"Change", "変更", "변경", "Изменить"}), s, l, false);
                  },
                  true});

    // Information dialog: 520 wide, like the settings dialog it shares its
    // close button with.
    Add(out, 443, [](Lang) { return Solid(440, 32, kPanel); });
    Add(out, 475, [](Lang) {
        QImage c = DialogFace(520, 200);
        QPainter p(&c);
        p.setRenderHint(QPainter::Antialiasing);
        DrawGlyph(p, Glyph::Camera, QRectF(180, 50, 40, 40), kAccent);
        DrawText(p, QRectF(226, 50, 200, 40), QStringLiteral("LKV-20 Player"), UiFont(Lang::English, 22, true),
                 Qt::white, Qt::AlignVCenter | Qt::AlignLeft);
        p.fillRect(QRectF(40, 150, 440, 1), kHairline);
        return c;
    });
    Add(
        out, 497,
        [](Lang l) {
            return TitleStrip(520, 36,
                              Tr(l, {"About LKV-20 Player", "LKV-20 Player について", "LKV-20 Player 정보",
                                     "О программе LKV-20 Player"}),
                              l, Glyph::Info);
        },
        true);

    // Camera settings.
    Add(
        out, 498,
        [](Lang l) {
            QImage c = DialogFace(520, 420);
            QPainter p(&c);
            p.setRenderHint(QPainter::Antialiasing);
            p.drawImage(0, 0,
                        TitleStrip(520, 40, Tr(l, {"Camera settings", "カメラ設定", "카메라 설정", "Настройки камеры"}),
                                   l, Glyph::Gear));
            const QFont label = UiFont(l, 13, true);
            const QFont value = UiFont(l, 12, false);
            // The rows are 40 apart and their labels end at 194, six pixels before the controls at
            // 200. Slider and option rows in the layout use the same heights, give or take the two
            // pixels that centre an option button.
            const struct {
                int y;
                Words words;
            } rows[] = {
                {60, {"Impact sensitivity", "衝撃検知の感度", "충격 감지 감도", "Чувствит. к удару"}},
                {100, {"Parking mode", "駐車監視", "주차 감시", "Режим парковки"}},
                {140, {"Clip length", "録画の長さ", "녹화 길이", "Длина записи"}},
                {180, {"Speaker volume", "スピーカー音量", "스피커 음량", "Громкость динамика"}},
                {220, {"Audio recording", "音声録音", "음성 녹음", "Запись звука"}},
            };
            for (const auto& r : rows)
                DrawText(p, QRectF(24, r.y, 170, 22), Tr(l, r.words), label, kText, Qt::AlignVCenter | Qt::AlignLeft);
            // Gets the position of the option button itself: the text begins 26 further right,
            // after the 20-pixel button and a gap of 6. Capturing by reference is fine because the
            // lambda is called only while this picture is being drawn.
            auto option = [&](int x, int y, const QString& text) {
                DrawText(p, QRectF(x + 26, y, 90, 20), text, value, kTextDim.lighter(125),
                         Qt::AlignVCenter | Qt::AlignLeft);
            };
            // Options stand in columns 121 apart, at 200, 321 and 442. The layout gives only the
            // first place of a row, so code that sets the other buttons has to use the same step.
            option(200, 102, Tr(l, {"Off", "オフ", "끄기", "Выкл."}));
            option(321, 102, Tr(l, {"On", "オン", "켜기", "Вкл."}));
            option(200, 142, Tr(l, {"1 min", "1分", "1분", "1 мин"}));
            option(321, 142, Tr(l, {"2 min", "2分", "2분", "2 мин"}));
            option(442, 142, Tr(l, {"3 min", "3分", "3분", "3 мин"}));
            option(200, 222, Tr(l, {"Off", "オフ", "끄기", "Выкл."}));
            option(321, 222, Tr(l, {"On", "オン", "켜기", "Вкл."}));
            DrawText(p, QRectF(50, 262, 300, 20),
                     Tr(l, {"Set the camera clock", "カメラの時計を合わせる", "카메라 시계 맞추기",
                            "Установить часы камеры"}),
                     label, kText, Qt::AlignVCenter | Qt::AlignLeft);
            // The same rectangles as 0x10000231 and 0x10000235 in the layout, without the two
            // extra pixels per side that the playback groove has.
            Groove(p, 200, 60, 160, 20);
            Groove(p, 200, 180, 160, 20);
            p.fillRect(QRectF(24, 340, 472, 1), kHairline);
            return c;
        },
        true);
    AddTrio(out, {499,
                  [](State s, Lang l) {
                      return TextButton(110, 34, Tr(l, {"Defaults", "初期値", "기본값", "Сбросить"}), s, l, false);
                  },
                  true});
    AddTrio(out, {502,
                  [](State s, Lang l) {
                      return TextButton(110, 34, Tr(l, {"Save", "保存", "저장", "Сохранить"}), s, l, true);
                  },
                  true});
    AddTrio(out, {505,
                  [](State s, Lang l) {
                      return TextButton(110, 34, Tr(l, {"Cancel", "キャンセル", "취소", "Отмена"}), s, l, false);
                  },
                  true});
    // Two single entries instead of a trio, as the layout uses the normal picture for hover too.
    // The danger flag makes the pressed one dark red.
    Add(
        out, 508, [](Lang) { return FlatButton(24, 24, Glyph::Close, State::Normal, true, kBar); }, true);
    Add(
        out, 509, [](Lang) { return FlatButton(24, 24, Glyph::Close, State::Press, true, kBar); }, true);
    // The border is wider than one pixel, so the square is set in by one. Check mark and square
    // share the same box, which keeps the mark centred.
    auto box = [](bool checked) {
        QImage c = Canvas(20, 20);
        QPainter p(&c);
        p.setRenderHint(QPainter::Antialiasing);
        p.setPen(QPen(checked ? kAccent : kHairline.lighter(130), 1.5));
        p.setBrush(checked ? kAccentDark : kGroove);
        p.drawRoundedRect(QRectF(1, 1, 18, 18), 4, 4);
        if (checked) DrawGlyph(p, Glyph::Check, QRectF(1, 1, 18, 18), Qt::white);
        p.end();
        return Flatten(c, kPanel);
    };
    Add(out, 468, [box](Lang) { return box(false); });
    Add(out, 469, [box](Lang) { return box(true); });
    auto radio = [](bool on) {
        QImage c = Canvas(20, 20);
        QPainter p(&c);
        p.setRenderHint(QPainter::Antialiasing);
        p.setPen(QPen(on ? kAccent : kHairline.lighter(130), 1.5));
        p.setBrush(kGroove);
        // The ring runs from 1.5 to 18.5, so its centre is 10, 10, the same point the dot is drawn
        // around.
        p.drawEllipse(QRectF(1.5, 1.5, 17, 17));
        if (on) {
            p.setPen(Qt::NoPen);
            p.setBrush(kAccent);
            p.drawEllipse(QPointF(10, 10), 4.5, 4.5);
        }
        p.end();
        return Flatten(c, kPanel);
    };
    Add(out, 473, [radio](Lang) { return radio(false); });
    Add(out, 474, [radio](Lang) { return radio(true); });
    Add(out, 470, [](Lang) { return SliderThumb(14, 20, State::Normal, kPanel); });
    Add(out, 471, [](Lang) { return SliderFill(4, 20, kPanel); });
    Add(out, 472, [](Lang) { return InsetBox(84, 24, kPanel); });

    // Combo box of the card list.
    auto combo = [](int w, bool left, bool right) {
        QImage c = Solid(w, 28, kGroove);
        QPainter p(&c);
        p.setRenderHint(QPainter::Antialiasing);
        p.fillRect(0, 0, w, 1, kHairline);
        p.fillRect(0, 27, w, 1, kHairline);
        if (left) p.fillRect(0, 0, 1, 28, kHairline);
        if (right) {
            p.fillRect(w - 1, 0, 1, 28, kHairline);
            p.fillRect(0, 4, 1, 20, kHairline);
            p.setPen(Qt::NoPen);
            p.setBrush(kAccent);
            p.drawPolygon(QPolygonF() << QPointF(9, 11) << QPointF(19, 11) << QPointF(14, 17));
        }
        return c;
    };
    Add(out, 461, [combo](Lang) { return combo(8, true, false); });
    Add(out, 462, [combo](Lang) { return combo(8, false, false); });
    Add(out, 463, [combo](Lang) { return combo(28, false, true); });
    // The list's frame is two pixels thick on all sides; the left and right sides are plain, and
    // the top and bottom have a dark outer line.
    Add(out, 464, [](Lang) { return HorizontalEdge(8, 2, true); });
    Add(out, 465, [](Lang) { return Solid(2, 8, kHairline); });
    Add(out, 466, [](Lang) { return Solid(2, 8, kHairline); });
    Add(out, 467, [](Lang) { return HorizontalEdge(8, 2, false); });

    // Card list and formatting.
    Add(
        out, 476,
        [](Lang l) {
            QImage c = DialogFace(400, 200);
            QPainter p(&c);
            p.setRenderHint(QPainter::Antialiasing);
            p.drawImage(0, 0,
                        TitleStrip(400, 36,
                                   Tr(l, {"Format Memory Card", "メモリーカードのフォーマット", "메모리 카드 포맷",
                                          "Форматирование карты памяти"}),
                                   l, Glyph::Card));
            // The rule separates the card list, which ends at 88 + 28 = 116 in the layout, from
            // the buttons at 150.
            p.fillRect(QRectF(20, 136, 360, 1), kHairline);
            return c;
        },
        true);
    Add(
        out, 510,
        [](Lang l) {
            return Label(360, 30,
                         Tr(l, {"Choose the memory card to format", "フォーマットするメモリーカードを選択",
                                "포맷할 메모리 카드를 선택하세요", "Выберите карту памяти для форматирования"}),
                         l, kPanel, 14, kText, Qt::AlignVCenter | Qt::AlignLeft);
        },
        true);
    // Same size and place as the request in 510, so that one can replace the other; the accent
    // colour sets the running state apart.
    Add(
        out, 511,
        [](Lang l) {
            return Label(360, 30,
                         Tr(l, {"Formatting… do not remove the card", "フォーマット中… カードを抜かないでください",
                                "포맷 중… 카드를 빼지 마세요", "Форматирование… не извлекайте карту"}),
                         l, kPanel, 14, kAccent, Qt::AlignVCenter | Qt::AlignLeft);
        },
        true);
}

}  // namespace

// Gives the number of a picture's Japanese edition, or 0 if there is no separate one. The offsets
// lead to 424 to 433 and 512 to 543, which end just below the pictures at 434 and 544, so neither
// block may grow without a new offset. Pictures with words outside both ranges, such as 355, also
// give 0.
int JapaneseNumber(int number) {
    if (number >= 404 && number <= 413) return number + 20;
    if (number >= 480 && number <= 511) return number + 32;
    return 0;
}

// The entries follow the order of the calls and are not sorted by number, so a lookup has to
// search the list or sort it first.
std::vector<Picture> SkinPictures() {
    std::vector<Picture> out;
    AddMainWindow(out);
    AddPanels(out);
    AddImageWindow(out);
    AddDialogs(out);
    return out;
}

QImage MapIntroPicture() {
    QImage c(400, 300, QImage::Format_RGB32);
    c.fill(kWindow);
    QPainter p(&c);
    p.setRenderHint(QPainter::Antialiasing);
    p.setPen(QPen(QColor(34, 40, 48), 10, Qt::SolidLine, Qt::RoundCap));
    // The roads begin and end outside the picture, so their round caps are never seen.
    p.drawLine(QPointF(-20, 220), QPointF(420, 150));
    p.drawLine(QPointF(120, -20), QPointF(180, 320));
    p.setPen(QPen(QColor(28, 33, 40), 6, Qt::SolidLine, Qt::RoundCap));
    p.drawLine(QPointF(-20, 60), QPointF(420, 100));
    p.drawLine(QPointF(300, -20), QPointF(260, 320));
    p.setPen(QPen(kAccent, 4, Qt::DashLine, Qt::RoundCap));
    QPainterPath route;
    route.moveTo(40, 250);
    route.cubicTo(120, 200, 150, 170, 170, 130);
    // The route ends at 262, 108, the bottom centre of the pin's square, which starts at 238, 60
    // and measures 48.
    route.cubicTo(190, 90, 240, 90, 262, 108);
    p.drawPath(route);
    DrawGlyph(p, Glyph::MapPin, QRectF(238, 60, 48, 48), kAccent);
    return c;
}

// Everything after the scaling is given on a 256-unit grid, whatever the size asked for: at 32
// pixels one unit is an eighth of a pixel. The canvas is returned as it is, without the Flatten
// step of the buttons.
QImage ProgramIcon(int size) {
    QImage c = Canvas(size, size);
    QPainter p(&c);
    p.setRenderHint(QPainter::Antialiasing);
    p.scale(size / 256.0, size / 256.0);
    QLinearGradient g(0, 0, 0, 256);
    g.setColorAt(0, QColor(40, 46, 56));
    g.setColorAt(1, kWindow);
    p.setPen(Qt::NoPen);
    p.setBrush(g);
    p.drawRoundedRect(QRectF(8, 8, 240, 240), 48, 48);
    DrawGlyph(p, Glyph::Camera, QRectF(48, 40, 160, 160), kAccent);
    p.setBrush(Qt::white);
    QPolygonF play;
    play << QPointF(116, 112) << QPointF(150, 134) << QPointF(116, 156);
    p.drawPolygon(play);
    return c;
}

QImage MapPlaceholderPicture() {
    QImage c(250, 157, QImage::Format_RGB32);
    c.fill(kWindow);
    QPainter p(&c);
    p.setRenderHint(QPainter::Antialiasing);
    p.setPen(QPen(QColor(34, 40, 48), 6, Qt::SolidLine, Qt::RoundCap));
    p.drawLine(QPointF(-10, 120), QPointF(260, 80));
    p.drawLine(QPointF(80, -10), QPointF(110, 170));
    // The pin is centred across the picture: (250 - 48) / 2 = 101.
    DrawGlyph(p, Glyph::MapPin, QRectF(101, 44, 48, 48), kTextDim);
    return c;
}

QImage MapPositionIcon() {
    QImage c(kMapPositionIconSize, kMapPositionIconSize, QImage::Format_ARGB32);
    // A new image holds undefined pixels, so it has to be cleared before smoothed edges are
    // painted over it.
    c.fill(Qt::transparent);
    QPainter p(&c);
    p.setRenderHint(QPainter::Antialiasing);
    // The disc's centre is the centre of the image, so a caller can place the icon by its middle.
    // The margin leaves room for the outline.
    const QRectF disc(1.5, 1.5, kMapPositionIconSize - 3, kMapPositionIconSize - 3);
    p.setPen(QPen(QColor(10, 20, 40), 1.5));
    p.setBrush(Qt::white);
    p.drawEllipse(disc);
    p.setPen(Qt::NoPen);
    p.setBrush(kMapPositionColour);
    // The smaller disc leaves a white ring between the colour and the dark outline, so the mark
    // stands out on light and dark maps.
    p.drawEllipse(disc.adjusted(3.5, 3.5, -3.5, -3.5));
    return c;
}

QImage MapPathMarkerIcon() {
    QImage c(kMapPathMarkerWidth, kMapPathMarkerHeight, QImage::Format_ARGB32);
    c.fill(Qt::transparent);
    QPainter p(&c);
    p.setRenderHint(QPainter::Antialiasing);
    // A pin whose tip, the bottom centre, stands on the fix.
    const qreal w = kMapPathMarkerWidth, h = kMapPathMarkerHeight, r = (w - 3) / 2;
    const QPointF centre(w / 2, r + 1.5);
    QPainterPath pin;
    pin.moveTo(w / 2, h - 1);
    pin.cubicTo(w / 2 - r * 0.35, h - 10, centre.x() - r, centre.y() + r * 0.9, centre.x() - r, centre.y());
    // Starts at 180 degrees, exactly where the first curve ended, and sweeps clockwise over the
    // top to the right side, so no connecting line appears. The second curve mirrors the first and
    // returns to the tip, which closes the outline.
    pin.arcTo(QRectF(centre.x() - r, centre.y() - r, 2 * r, 2 * r), 180, -180);
    pin.cubicTo(centre.x() + r, centre.y() + r * 0.9, w / 2 + r * 0.35, h - 10, w / 2, h - 1);
    p.setPen(QPen(QColor(90, 45, 0), 1.5));
    p.setBrush(kMapPathMarkerColour);
    p.drawPath(pin);
    p.setPen(Qt::NoPen);
    p.setBrush(Qt::white);
    p.drawEllipse(centre, r * 0.4, r * 0.4);
    return c;
}

}  // namespace lkv::skinpaint
