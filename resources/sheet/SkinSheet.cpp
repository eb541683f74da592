// SPDX-License-Identifier: GPL-3.0-or-later
#include "resources/sheet/SkinSheet.h"

#include "skin/store/BitmapNames.h"
#include "skin/store/ResStorage.h"

#include <QFont>
#include <QPainter>
#include <QSaveFile>

#include <functional>

namespace lkv {

namespace {

// Paints contact sheets of the skin, one language at a time, and writes them as PNG files.
// DrawSkinSheets fills a store for the language, then one function per window opens a Page on a
// frame item, calls its control painters from back to front and takes the image with Finish. Page
// shifts the painter so that layout rectangles can be used as they stand, and clips to the frame.
// A control whose main picture is missing becomes a red box instead of stopping the sheet.
// Overview works without the store and loads each bitmap from the module itself.
constexpr int kMargin = 16;
constexpr int kCaption = 28;
const QColor kSheetBackground(90, 95, 102);

// Any id but these three counts as English, here and in LocaleOf, and Page::Font falls back to
// DejaVu Sans in the same way. A new language needs a look at all three and at the list in
// WriteSkinSheets.
QString Name(LanguageId language) {
    switch (language) {
        case kLangJapanese: return QStringLiteral("Japanese");
        case kLangKorean: return QStringLiteral("Korean");
        case kLangRussian: return QStringLiteral("Russian");
        default: return QStringLiteral("English");
    }
}

QLocale LocaleOf(LanguageId language) {
    switch (language) {
        case kLangJapanese: return QLocale(QLocale::Japanese, QLocale::Japan);
        case kLangKorean: return QLocale(QLocale::Korean, QLocale::SouthKorea);
        case kLangRussian: return QLocale(QLocale::Russian, QLocale::Russia);
        default: return QLocale(QLocale::English, QLocale::UnitedStates);
    }
}

// Repeats the picture from the area's top left corner and lets the clip cut the last column and
// row: a picture 10 wide over an area 25 wide starts at 0, 10 and 20 and loses its last 5 pixels.
// The loops step by the picture's size, so an empty picture has to be turned away first or they
// would not end. Intersecting keeps the page's own frame clip in force.
void Tile(QPainter& p, const QRect& area, const SkinPicture& picture) {
    if (!picture || area.isEmpty()) return;
    p.save();
    p.setClipRect(area, Qt::IntersectClip);
    for (int y = area.top(); y < area.top() + area.height(); y += picture.height())
        for (int x = area.left(); x < area.left() + area.width(); x += picture.width())
            p.drawImage(x, y, picture.keyed());
    p.restore();
}

// One window drawn from the store: rectangles in the window's own space.
class Page {
  public:
    // The image is the frame plus a margin on all sides and a caption strip on top. The caption is
    // painted first, in image coordinates, because the shift and the clip set afterwards would
    // move it and cut it off.
    Page(const ResStorage& store, const ResourceModule& module, LanguageId language, SkinId frame, const QString& title)
        : store_(store), module_(module), language_(language), frame_(store.GetRect(frame).toQRect()) {
        image_ = QImage(frame_.width() + 2 * kMargin, frame_.height() + 2 * kMargin + kCaption, QImage::Format_RGB32);
        image_.fill(kSheetBackground);
        painter_.begin(&image_);
        painter_.setRenderHint(QPainter::TextAntialiasing);
        painter_.setPen(Qt::white);
        painter_.setFont(Font(13, true));
        painter_.drawText(QRect(kMargin, 0, image_.width() - 2 * kMargin, kCaption), Qt::AlignVCenter | Qt::AlignLeft,
                          QStringLiteral("%1 — %2 (%3)").arg(title, Name(language)).arg(language));
        // Puts the frame's corner at (16, 44) of the image, wherever the frame lies: a frame at
        // (100, 50) gives a shift of (-84, -6).
        painter_.translate(kMargin - frame_.left(), kMargin + kCaption - frame_.top());
        // Set after the shift, since frame_ is in window coordinates. It keeps later painting off
        // the margin and the caption.
        painter_.setClipRect(frame_);
    }

    QRect Rect(SkinId id) const { return store_.GetRect(id).toQRect(); }
    // An id without images gives an empty vector, so callers need only check the size.
    std::vector<SkinPicture> Images(SkinId id) const {
        return store_.GetImages(id).value_or(std::vector<SkinPicture>{});
    }
    // A slot past the end gives an empty picture, which callers test just like a slot that is
    // there but unfilled.
    SkinPicture Image(SkinId id, std::size_t slot) const {
        const auto images = Images(id);
        return slot < images.size() ? images[slot] : SkinPicture();
    }

    // A picture panel: three-part when it has a middle or end picture, tiled
    // when its first picture is smaller than the panel, copied otherwise.
    void Static(SkinId id, std::optional<QRect> at = {}) {
        const QRect r = at.value_or(Rect(id));
        const auto images = Images(id);
        // Needs exactly three slots with the first one filled; the second and third may be empty
        // and decide the way of drawing.
        if (images.size() != 3 || !images[0]) return Missing(r, id);
        const SkinPicture& first = images[0];
        const SkinPicture& middle = images[1];
        const SkinPicture& end = images[2];
        if (middle || end) {
            // With a panel 200 wide, a first picture of 20 and an end of 30, the end starts at 170
            // and the middle fills the 150 pixels from 20 on.
            const int e = end ? end.width() : 0;
            if (end) Tile(painter_, QRect(r.left() + r.width() - e, r.top(), e, r.height()), end);
            if (middle) {
                // The first picture is drawn once at its own size here, while the middle and the
                // end repeat down the panel's full height.
                Tile(painter_, QRect(r.left(), r.top(), first.width(), first.height()), first);
                Tile(painter_, QRect(r.left() + first.width(), r.top(), r.width() - first.width() - e, r.height()),
                     middle);
            } else {
                // With no middle, the first picture itself repeats up to where the end picture
                // starts.
                Tile(painter_, QRect(r.left(), r.top(), r.width() - e, r.height()), first);
            }
        } else if (first.height() < r.height() || first.width() < r.width()) {
            Tile(painter_, r, first);
        } else {
            painter_.save();
            // The picture is at least as large as the panel both ways; the clip cuts what hangs
            // over on the right and at the bottom.
            painter_.setClipRect(r, Qt::IntersectClip);
            painter_.drawImage(r.topLeft(), first.opaque());
            painter_.restore();
        }
    }

    // The state is the slot number in the item's image list. Only the corner of the rectangle
    // places the picture, which keeps its own size; the width and height matter just for the red
    // box. Passing a rectangle shows one item's pictures at another item's place.
    void Button(SkinId id, std::optional<QRect> at = {}, std::size_t state = 0) {
        const QRect r = at.value_or(Rect(id));
        const SkinPicture picture = Image(id, state);
        if (!picture) return Missing(r, id);
        painter_.drawImage(r.topLeft(), picture.keyed());
    }

    // Slot 0 is the thumb and slot 4 the optional fill; the fraction runs from 0 to 1. On a
    // rectangle 100 wide with a thumb of 20, half is 10 and the travel 80, so 0.5 puts the thumb
    // 40 from the left and ends the fill at 50, under the thumb's middle. The fill goes first so
    // that the thumb covers its end.
    void Slider(SkinId rectId, SkinId pictures, double fraction) {
        const QRect r = Rect(rectId);
        const SkinPicture thumb = Image(pictures, 0);
        const SkinPicture fill = Image(pictures, 4);
        if (!thumb) return Missing(r, rectId);
        const int half = thumb.width() / 2;
        const int travel = r.width() - 2 * half;
        const int left = r.left() + static_cast<int>(fraction * travel);
        if (fill) Tile(painter_, QRect(r.left(), r.top(), left + half - r.left(), r.height()), fill);
        painter_.drawImage(left, r.top(), thumb.keyed());
    }

    // Draws the header cells, four sample rows and the scroll bar from a list of exactly 13 slots.
    // Slots 0 to 2 make up the header and 9 to 12 the bar; of these only slot 0 is required, and
    // the others are skipped or replaced by a default size when empty.
    void List(SkinId id, const std::vector<std::pair<QString, int>>& columns) {
        const QRect r = Rect(id);
        const auto img = Images(id);
        if (img.size() != 13 || !img[0]) return Missing(r, id);
        painter_.fillRect(r, QColor(48, 38, 44));
        const int headerHeight = img[1] ? img[1].height() : 22;
        int x = r.left();
        painter_.setFont(Font(12, true));
        for (const auto& [text, width] : columns) {
            // A column of width 0 is hidden: it gets no cell and takes no room. Playlist passes
            // one as its first column.
            if (width == 0) continue;
            // The background goes over the whole cell first, then the two edge pictures on top of
            // it, then the text.
            Tile(painter_, QRect(x, r.top(), width, headerHeight), img[1]);
            Tile(painter_, QRect(x, r.top(), img[0].width(), headerHeight), img[0]);
            if (img[2])
                Tile(painter_, QRect(x + width - img[2].width(), r.top(), img[2].width(), headerHeight), img[2]);
            painter_.setPen(QColor(222, 222, 222));
            painter_.drawText(QRect(x, r.top(), width, headerHeight), Qt::AlignCenter, text);
            x += width;
        }
        // Carries the header background on from the last column to the list's right edge.
        if (x < r.left() + r.width()) Tile(painter_, QRect(x, r.top(), r.left() + r.width() - x, headerHeight), img[1]);
        // Sample rows, then the vertical scroll bar at the right edge.
        painter_.setFont(Font(12, false));
        painter_.setPen(QColor(222, 222, 222));
        // The bar is as wide as slot 10, or 14 when that is empty; the row lines stop where it
        // begins.
        const int bar = img[10] ? img[10].width() : 14;
        for (int row = 0; row < 4; ++row) {
            // Rows are 18 pixels apart and start 2 below the header. With a header of 22 they lie
            // at 24, 42, 60 and 78 from the top, each with its line on the row's last pixel.
            const int y = r.top() + headerHeight + 2 + row * 18;
            painter_.setPen(QColor(80, 70, 76));
            painter_.drawLine(r.left(), y + 17, r.left() + r.width() - bar, y + 17);
            painter_.setPen(QColor(222, 222, 222));
            // These cells have fixed places, 0, 100 and 240 with widths 100, 140 and 170, which
            // match the columns Playlist passes. Change both together, or the rows no longer stand
            // under their headings.
            painter_.drawText(QRect(r.left(), y, 100, 17), Qt::AlignCenter, sampleKind(row));
            painter_.drawText(QRect(r.left() + 100, y, 140, 17), Qt::AlignCenter,
                              QStringLiteral("2026-12-0%1 08:1%2").arg(row + 1).arg(row));
            painter_.drawText(QRect(r.left() + 240, y, 170, 17), Qt::AlignCenter,
                              QStringLiteral("20261201_08%1000_f%2.mp4").arg(row).arg(row % 2 ? 'e' : 'n'));
        }
        // The bar starts below the header. Slot 11 is tiled over all of it, and the later pictures
        // cover parts of that: 9 at the top, 10 flush with the bottom, 12 as a piece 30 high.
        const QRect track(r.left() + r.width() - bar, r.top() + headerHeight, bar, r.height() - headerHeight);
        Tile(painter_, track, img[11]);
        if (img[9]) painter_.drawImage(track.topLeft(), img[9].keyed());
        if (img[10]) painter_.drawImage(track.left(), track.top() + track.height() - img[10].height(), img[10].keyed());
        if (img[12]) Tile(painter_, QRect(track.left(), track.top() + 16, bar, 30), img[12]);
    }

    // Takes the pictures first and the rectangle second, the reverse of Slider; both are SkinId,
    // so a swap would still compile. Of the seven slots only the first must be filled.
    void Combo(SkinId pictures, SkinId rectId, const QString& text) {
        const QRect r = Rect(rectId);
        const auto img = Images(pictures);
        if (img.size() != 7 || !img[0]) return Missing(r, pictures);
        const int right = img[2] ? img[2].width() : 0;
        Tile(painter_, QRect(r.left() + img[0].width(), r.top(), r.width() - img[0].width() - right, r.height()),
             img[1]);
        Tile(painter_, QRect(r.left(), r.top(), img[0].width(), r.height()), img[0]);
        if (img[2]) Tile(painter_, QRect(r.left() + r.width() - right, r.top(), right, r.height()), img[2]);
        painter_.setPen(ToQColor(store_.GetComboColor(0, ComboPair::Normal)));
        painter_.setFont(Font(13, false));
        // The text starts 10 pixels in and its rectangle ends at the right-hand picture.
        painter_.drawText(r.adjusted(10, 0, -right, 0), Qt::AlignVCenter | Qt::AlignLeft, text);
    }

    // A place the window fills with something else: outlined with its id.
    void Placeholder(SkinId id, const QString& label = {}, std::optional<QRect> at = {}) {
        const QRect r = at.value_or(Rect(id));
        painter_.save();
        painter_.setPen(QPen(QColor(255, 210, 80), 1, Qt::DashLine));
        painter_.setBrush(Qt::NoBrush);
        // A one pixel outline reaches one pixel past its rectangle on the right and at the bottom,
        // so the rectangle is shrunk to keep the line inside the item.
        painter_.drawRect(r.adjusted(0, 0, -1, -1));
        painter_.setFont(Font(10, false));
        // An empty label is replaced by the id in eight hex digits, so 0x10000002 shows as
        // 10000002.
        painter_.drawText(r.adjusted(3, 1, -2, -1), Qt::AlignLeft | Qt::AlignTop,
                          label.isEmpty() ? QStringLiteral("%1").arg(id, 8, 16, QLatin1Char('0')) : label);
        painter_.restore();
    }

    void Fill(const QRect& r, const QColor& c) { painter_.fillRect(r, c); }
    // Scales the picture to the rectangle, unlike Button and Static, which keep a picture's own
    // size.
    void Picture(const QRect& r, const QImage& picture) { painter_.drawImage(r, picture); }

    // Leaves its pen and font set on the painter, as List and Combo do. Painting added after it
    // must set its own instead of counting on the constructor's.
    void Text(const QRect& r, const QString& text, double pixels, const QColor& color, int flags = Qt::AlignCenter,
              bool bold = false) {
        painter_.setPen(color);
        painter_.setFont(Font(pixels, bold));
        painter_.drawText(r, flags | Qt::TextSingleLine, text);
    }
    // A text the module does not give becomes an empty string, so the page shows a gap and drawing
    // goes on.
    QString String(ids::StringId id) const {
        return QString::fromStdString(module_.LoadString(id, language_).value_or(std::string()));
    }

    // Ends the painter so that the drawing is complete before the image is copied out. It must be
    // the last call on a page, as the painters have no device to draw on afterwards.
    QImage Finish() {
        painter_.end();
        return image_;
    }

  private:
    QFont Font(double pixels, bool bold) const {
        QFont font(language_ == kLangJapanese ? QStringLiteral("Noto Sans CJK JP")
                   : language_ == kLangKorean ? QStringLiteral("Noto Sans CJK KR")
                                              : QStringLiteral("DejaVu Sans"));
        font.setPixelSize(static_cast<int>(pixels));
        font.setBold(bold);
        return font;
    }
    QString sampleKind(int row) const { return String(row % 2 ? 166 : 165); }
    // Saves and restores the painter so that the red pen does not stay for the controls that
    // follow. The text uses whatever font was set last.
    void Missing(const QRect& r, SkinId id) {
        painter_.save();
        painter_.setPen(QPen(Qt::red, 2));
        painter_.drawRect(r);
        painter_.drawText(r, Qt::AlignCenter, QStringLiteral("missing %1").arg(id, 8, 16, QLatin1Char('0')));
        painter_.restore();
    }

    // Both references are borrowed, so the store and the module must outlive the page.
    const ResStorage& store_;
    const ResourceModule& module_;
    LanguageId language_;
    QRect frame_;
    QImage image_;
    // Declared after image_ so that it is destroyed first: a painter must not outlive the image it
    // draws on.
    QPainter painter_;
};

const QColor kReadout(141, 236, 255);

// Most items here use one id for both their place and their pictures. The black video area and its
// outline come first, then the panels, then the buttons and sliders, and last the readouts with
// their texts; a panel drawn later would hide the controls on it.
QImage MainWindow(const ResStorage& s, const ResourceModule& m, LanguageId l) {
    Page p(s, m, l, 0x10000001, QStringLiteral("Main window"));
    p.Fill(p.Rect(0x10000002), Qt::black);
    p.Placeholder(0x10000002, QStringLiteral("video 0x10000002 (4:3)"));
    // The order of this list is the stacking order: a later panel covers an earlier one where they
    // overlap.
    for (SkinId id : {0x10000020u, 0x10000040u, 0x10000030u, 0x10000031u, 0x10000010u, 0x10000050u, 0x1000005cu})
        p.Static(id);
    for (SkinId id = 0x10000011; id <= 0x10000017; ++id) p.Button(id);
    for (SkinId id : {0x10000051u, 0x10000052u, 0x10000053u, 0x10000054u, 0x10000055u, 0x10000056u, 0x10000058u,
                      0x1000005au, 0x10000069u, 0x1000006au, 0x1000005bu, 0x10000064u, 0x10000065u, 0x10000068u})
        p.Button(id);
    p.Slider(0x1000005f, 0x1000005f, 0.35);
    p.Slider(0x1000005d, 0x1000005d, 0.5);
    p.Slider(0x1000005e, 0x1000005e, 0.5);
    p.Slider(0x10000066, 0x10000066, 0.5);
    for (SkinId id : {0x10000060u, 0x10000061u, 0x10000063u}) p.Static(id);
    p.Text(p.Rect(0x10000060), QStringLiteral("    ---"), 25, kReadout, Qt::AlignVCenter | Qt::AlignLeft, true);
    p.Text(p.Rect(0x10000063), QStringLiteral("X 1.0"), 11, kReadout, Qt::AlignCenter, true);
    return p.Finish();
}

// The panel has its own places but borrows the main window's pictures. Each pair names the place
// first and the pictures second: 0x10000121 is where the button goes, 0x10000051 what it looks
// like.
QImage ControlPanel(const ResStorage& s, const ResourceModule& m, LanguageId l) {
    Page p(s, m, l, 0x10000120, QStringLiteral("Full-screen control panel"));
    p.Static(0x10000120);
    const std::pair<SkinId, SkinId> buttons[] = {
        {0x10000121, 0x10000051}, {0x10000122, 0x10000052}, {0x10000124, 0x10000053}, {0x10000125, 0x10000054},
        {0x10000126, 0x10000055}, {0x10000127, 0x10000056}, {0x10000135, 0x10000069}, {0x10000130, 0x10000064},
        {0x10000131, 0x10000065}, {0x10000134, 0x10000068}};
    for (const auto& [at, pictures] : buttons) p.Button(pictures, p.Rect(at));
    p.Slider(0x1000012b, 0x1000005f, 0.6);
    // These three sliders share one set of pictures and differ only in their places.
    p.Slider(0x10000129, 0x1000005d, 0.5);
    p.Slider(0x1000012a, 0x1000005d, 0.5);
    p.Slider(0x10000132, 0x1000005d, 0.5);
    p.Static(0x10000060, p.Rect(0x1000012c));
    p.Static(0x10000061, p.Rect(0x1000012d));
    p.Static(0x10000063, p.Rect(0x1000012f));
    p.Text(p.Rect(0x1000012c), QStringLiteral("    42"), 25, kReadout, Qt::AlignVCenter | Qt::AlignLeft, true);
    p.Text(p.Rect(0x1000012f), QStringLiteral("X 1.0"), 11, kReadout, Qt::AlignCenter, true);
    return p.Finish();
}

QImage SensorPanel(const ResStorage& s, const ResourceModule& m, LanguageId l) {
    Page p(s, m, l, 0x10000100, QStringLiteral("G-sensor panel"));
    p.Static(0x10000100);
    const QRect graph = p.Rect(0x10000101);
    // Picture scales to its target, so the target takes its size from the background itself and
    // only its corner from the layout.
    if (const SkinPicture bg = p.Image(0x10000101, 0))
        p.Picture(QRect(graph.topLeft(), bg.opaque().size()), bg.opaque());
    // The plot's rectangle is measured from the graph's corner: (5, 5) in a graph at (10, 40)
    // lands at (15, 45).
    p.Placeholder(0x10000102, QStringLiteral("plot"), p.Rect(0x10000102).translated(graph.topLeft()));
    const QColor axes[] = {QColor(0, 255, 0), QColor(255, 0, 0), QColor(0, 0, 255)};
    // The three readouts have ids in a row, 0x10000103 to 0x10000105, coloured green, red and
    // blue.
    for (int i = 0; i < 3; ++i) p.Text(p.Rect(0x10000103 + i), QStringLiteral("0.000"), 12, axes[i]);
    p.Button(0x10000106);
    return p.Finish();
}

// Both panels are built alike: each item sits at the same distance from its base id, so the top
// panel is base + 2, 0x10000112 or 0x10000119. The intro is stretched over the map's rectangle; a
// null one paints nothing and leaves just the outline.
QImage MapPanel(const ResStorage& s, const ResourceModule& m, LanguageId l, bool big, const QImage& intro) {
    const SkinId base = big ? 0x10000117 : 0x10000110;
    Page p(s, m, l, base, big ? QStringLiteral("Enlarged map") : QStringLiteral("Map panel"));
    p.Picture(p.Rect(base + 1), intro);
    p.Placeholder(base + 1, QStringLiteral("map page"));
    const SkinId top = big ? 0x10000119 : 0x10000112;
    p.Static(top);
    p.Static(big ? 0x1000011b : 0x10000114);
    p.Static(big ? 0x1000011c : 0x10000115);
    p.Static(big ? 0x1000011d : 0x10000116);
    // The pictures come from 0x10000113 in both sizes; only the place changes.
    p.Button(0x10000113, p.Rect(big ? 0x1000011a : 0x10000113));
    return p.Finish();
}

QImage Playlist(const ResStorage& s, const ResourceModule& m, LanguageId l) {
    Page p(s, m, l, 0x10000140, QStringLiteral("Playlist panel"));
    p.Static(0x10000142);
    p.Static(0x10000143);
    p.List(0x10000141, {{QString(), 0}, {p.String(161), 100}, {p.String(162), 140}, {p.String(235), 170}});
    for (SkinId id = 0x10000144; id <= 0x10000146; ++id) p.Button(id);
    return p.Finish();
}

QImage Information(const ResStorage& s, const ResourceModule& m, LanguageId l) {
    Page p(s, m, l, 0x10000202, QStringLiteral("Information dialog"));
    p.Static(0x10000202);
    p.Static(0x10000201);
    p.Button(0x10000214);
    // The version item is measured from the dialog's corner, so it has to be shifted there before
    // use.
    const QRect version = p.Rect(0x10000203).translated(p.Rect(0x10000202).topLeft());
    p.Static(0x10000203, version);
    p.Text(version, p.String(245) + QStringLiteral("1.0.0"), 16, QColor(250, 236, 255));
    return p.Finish();
}

QImage Settings(const ResStorage& s, const ResourceModule& m, LanguageId l) {
    Page p(s, m, l, 0x10000210, QStringLiteral("Camera settings"));
    p.Static(0x10000210);
    const QColor text(250, 236, 255);
    p.Slider(0x10000231, 0x10000240, 0.5);
    p.Slider(0x10000235, 0x10000240, 0.8);
    p.Static(0x10000241, p.Rect(0x10000232));
    p.Static(0x10000241, p.Rect(0x10000236));
    p.Text(p.Rect(0x10000232), p.String(246 + 2), 13, text);
    p.Text(p.Rect(0x10000236), QStringLiteral("4"), 13, text);
    const struct {
        SkinId group;
        int count, checked;
    } groups[] = {{0x10000233, 2, 0}, {0x10000234, 3, 0}, {0x10000237, 2, 1}};
    // A group's rectangle is its first button, and the next ones follow 121 pixels apart: three
    // buttons lie at 0, 121 and 242. The checked one shows slot 2, the others slot 0.
    for (const auto& g : groups)
        for (int i = 0; i < g.count; ++i)
            p.Button(0x10000242, p.Rect(g.group).translated(121 * i, 0), i == g.checked ? 2 : 0);
    p.Button(0x10000222);
    const QRect date = p.Rect(0x10000220);
    p.Placeholder(0x10000220, QStringLiteral("date"), date);
    // Both outlines carry the date item's id, but with a label and a rectangle given the id is not
    // used. The time box is worked out from the date box, 200 to the right and 50 narrower.
    p.Placeholder(0x10000220, QStringLiteral("time"),
                  QRect(date.left() + 200, date.top(), date.width() - 50, date.height()));
    for (SkinId id = 0x10000211; id <= 0x10000214; ++id) p.Button(id);
    return p.Finish();
}

QImage Password(const ResStorage& s, const ResourceModule& m, LanguageId l) {
    Page p(s, m, l, 0x10000300, QStringLiteral("Viewing password (first start)"));
    const QRect face = p.Rect(0x10000301);
    p.Static(0x10000301);
    p.Static(0x10000302);
    p.Static(0x10000305);
    const QRect title = p.Rect(0x10000302);
    // This comes down to minus the title's height. Added to the offsets below, it moves them up:
    // with a title 30 high, the heading's 50 becomes 20 from the top of the face.
    const int b = title.top() - (title.top() + title.height());
    auto inFace = [&](int x, int y, int w, int h) { return QRect(face.left() + x, face.top() + y, w, h); };
    const QRect heading = inFace(20, b + 50, 360, 56);
    p.Static(0x10000308, heading);
    p.Text(heading, p.String(218), 16, QColor(250, 10, 10), Qt::AlignCenter | Qt::TextWordWrap);
    const struct {
        ids::StringId label;
        int y;
    } fields[] = {{219, 120}, {220, 150}};
    for (const auto& f : fields) {
        const QRect label = inFace(40, b + f.y, 140, 20);
        p.Static(0x10000203, label);
        p.Text(label, p.String(f.label), 13, QColor(250, 236, 255), Qt::AlignVCenter | Qt::AlignLeft);
        // The box is placed in window coordinates, the label from the face. They share a height
        // when the face starts exactly one title height down.
        p.Fill(QRect(220, f.y, 140, 20), QColor(250, 250, 250));
        p.Text(QRect(224, f.y, 132, 20), QStringLiteral("****"), 13, Qt::black, Qt::AlignVCenter | Qt::AlignLeft);
    }
    // Button draws at the picture's own size, so this size shows only in the red box for a missing
    // picture.
    const QSize button = p.Rect(0x1000030b).size();
    p.Button(0x10000309, QRect(face.topLeft() + QPoint(74, b + 200), button));
    p.Button(0x1000030a, QRect(face.topLeft() + QPoint(240, b + 200), button));
    return p.Finish();
}

QImage CardList(const ResStorage& s, const ResourceModule& m, LanguageId l) {
    Page p(s, m, l, 0x10000400, QStringLiteral("Card formatting"));
    p.Static(0x10000403);
    p.Static(0x10000401);
    // The pictures come from 0x10000215 and the place from 0x10000404; the two buttons below
    // likewise borrow the password window's pictures.
    p.Combo(0x10000215, 0x10000404, QStringLiteral("/media/card (E:\\)"));
    p.Button(0x10000309, p.Rect(0x10000405));
    p.Button(0x1000030a, p.Rect(0x10000406));
    return p.Finish();
}

// Every bitmap of the table in this language, with its number and name.
QImage Overview(const ResourceModule& module, LanguageId language) {
    constexpr int kCell = 128, kColumns = 10;
    const auto names = BitmapNames();
    // Rounds up so that a part-filled last row gets its space: 95 names make (95 + 9) / 10 = 10
    // rows.
    const int rows = static_cast<int>((names.size() + kColumns - 1) / kColumns);
    QImage sheet(kColumns * kCell, rows * kCell + kCaption, QImage::Format_RGB32);
    sheet.fill(kSheetBackground);
    QPainter p(&sheet);
    p.setPen(Qt::white);
    QFont caption(QStringLiteral("DejaVu Sans"));
    caption.setPixelSize(13);
    caption.setBold(true);
    p.setFont(caption);
    p.drawText(
        QRect(8, 0, sheet.width(), kCaption), Qt::AlignVCenter,
        QStringLiteral("All pictures — %1 (%2); magenta shows as the sheet's grey").arg(Name(language)).arg(language));
    QFont small(QStringLiteral("DejaVu Sans"));
    small.setPixelSize(9);
    p.setFont(small);
    for (std::size_t i = 0; i < names.size(); ++i) {
        const int x = static_cast<int>(i % kColumns) * kCell;
        const int y = static_cast<int>(i / kColumns) * kCell + kCaption;
        // The table holds one number per picture, which is turned into this language's own number
        // before loading; the caption shows the result.
        const std::uint16_t number = LocalisedBitmapNumber(names[i].number, language);
        const SkinPicture picture = LoadModuleBitmap(module, number, language);
        if (picture) {
            QImage shown = picture.keyed();
            // Pictures are only ever shrunk, to fit 120 by 104, and small ones keep their size.
            // One of 240 by 52 becomes 120 by 26 and is then centred in that space.
            if (shown.width() > kCell - 8 || shown.height() > kCell - 24)
                shown = shown.scaled(kCell - 8, kCell - 24, Qt::KeepAspectRatio, Qt::SmoothTransformation);
            p.drawImage(x + (kCell - shown.width()) / 2, y + 4 + (kCell - 24 - shown.height()) / 2, shown);
        } else {
            p.fillRect(x + 4, y + 4, kCell - 8, kCell - 24, Qt::red);
        }
        p.setPen(QColor(230, 230, 230));
        // The caption takes the cell's bottom 20 pixels. chopped(4) drops the name's last four
        // characters and needs names at least that long.
        p.drawText(QRect(x + 2, y + kCell - 20, kCell - 4, 20), Qt::AlignCenter | Qt::TextWrapAnywhere,
                   QStringLiteral("%1 %2").arg(number).arg(QString::fromStdString(names[i].name).chopped(4)));
    }
    return sheet;
}

}  // namespace

// The store lives only for this call, and each page is a finished image that holds nothing of it.
// The language and the layout are set before the first page, as every window reads its rectangles
// from the store.
std::vector<SheetPage> DrawSkinSheets(const ResourceModule& module, LanguageId language) {
    ResStorage store(&module);
    store.SelectLanguage(std::filesystem::path("/nonexistent-lkv-sheet"), LocaleOf(language));
    store.LoadLayout(kLayoutSecond);
    // Stays null when the module has no such PNG or it cannot be decoded; the map pages are still
    // drawn.
    QImage intro;
    if (const auto png = module.Find(ResourceName(u"PNG"), ResourceName(std::uint16_t(240)), kLangNeutral))
        intro.loadFromData(png->data(), static_cast<int>(png->size()), "PNG");
    // Keeps the names of different languages apart; without it WriteSkinSheets would overwrite one
    // language's files with the next.
    const std::string suffix = "-" + std::to_string(language);
    std::vector<SheetPage> pages;
    pages.push_back({"main" + suffix, MainWindow(store, module, language)});
    pages.push_back({"control-panel" + suffix, ControlPanel(store, module, language)});
    pages.push_back({"sensor" + suffix, SensorPanel(store, module, language)});
    pages.push_back({"map" + suffix, MapPanel(store, module, language, false, intro)});
    pages.push_back({"big-map" + suffix, MapPanel(store, module, language, true, intro)});
    pages.push_back({"playlist" + suffix, Playlist(store, module, language)});
    pages.push_back({"information" + suffix, Information(store, module, language)});
    pages.push_back({"settings" + suffix, Settings(store, module, language)});
    pages.push_back({"password" + suffix, Password(store, module, language)});
    pages.push_back({"card-format" + suffix, CardList(store, module, language)});
    pages.push_back({"pictures" + suffix, Overview(module, language)});
    return pages;
}

// Stops at the first page that fails; pages already committed stay in the folder. The result of
// creating the folder is not checked here, as a folder that could not be made shows up when the
// first file is opened.
bool WriteSkinSheets(const ResourceModule& module, const std::filesystem::path& folder, std::string* error) {
    std::error_code ec;
    std::filesystem::create_directories(folder, ec);
    for (LanguageId language : {kLangEnglish, kLangJapanese, kLangKorean, kLangRussian}) {
        for (const SheetPage& page : DrawSkinSheets(module, language)) {
            const auto path = folder / (page.name + ".png");
            // QSaveFile writes to a temporary file and puts it in place on commit, so a page that
            // fails halfway does not replace an older picture.
            QSaveFile file(QString::fromStdString(path.string()));
            const bool opened = file.open(QIODevice::WriteOnly);
            const bool encoded = opened && page.image.save(&file, "PNG");
            // commit() runs only after a successful encoding; otherwise the file object drops what
            // was written when it goes out of scope.
            if (!encoded || !file.commit()) {
                // The caller may pass null. A failed open or commit reports the file's own error;
                // a file that opened but could not be encoded gets the fixed text.
                if (error)
                    *error =
                        "cannot write " + path.string() + ": " +
                        (encoded || !opened ? file.errorString().toStdString() : std::string("PNG encoding failed"));
                return false;
            }
        }
    }
    return true;
}

}  // namespace lkv
