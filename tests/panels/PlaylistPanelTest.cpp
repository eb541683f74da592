// SPDX-License-Identifier: GPL-3.0-or-later
#include "panels/playlist/PlaylistDlg.h"

#include <QHeaderView>
#include <QKeyEvent>
#include <QScrollBar>
#include <QTest>
#include <QToolTip>
#include <QTreeWidgetItem>

#include <gmock/gmock.h>
#include <cstdlib>
#include <map>
#include <gtest/gtest.h>

#include "platform/messages/PlayerKeys.h"

#include "app/view/playlist/PlaylistController.h"
#include "panels/playlist/PlaylistDialogs.h"
#include "panels/playlist/PanelResize.h"
#include "panels/playlist/PlaylistRows.h"
#include "platform/messages/MainViewHandle.h"
#include "skin/controls/CSkinHeaderCtrl.h"
#include "skin/controls/CSkinHorizontalScrollbar.h"
#include "skin/controls/CSkinListCtrl.h"
#include "skin/controls/CStaticEx.h"
#include "skin/controls/CSkinVerticleScrollbar.h"
#include "skin/controls/FrameHitTest.h"
#include "tests/app/PlaylistTestCard.h"
#include "tests/controls/GuiTestSupport.h"

namespace lkv {
namespace {

using namespace lkv::test;
using ::testing::ElementsAre;

// The panel's items in skin coordinates: 420 x 200, a 22-pixel title bar,
// a 30-pixel bottom bar with three buttons, the list between them.
class PlaylistSkin final : public SkinSource {
  public:
    // Moves the stored panel rectangle into the coordinates of o by subtracting its left and top
    // from both corners, so the size is kept. The first button, {10, 175, 30, 195}, asked for
    // against the bottom bar {0, 170, 420, 200}, comes back as {10, 5, 30, 25}.
    Rect GetRect(SkinId id, const Rect& o) const override {
        const Rect r = Absolute(id);
        return {r.left - o.left, r.top - o.top, r.right - o.left, r.bottom - o.top};
    }
    // The number and order of pictures per id matter, because a picture is known only by its place
    // in the vector. Sizes agree with Absolute: both bars are 420 wide and the buttons are 20 x
    // 20.
    std::vector<SkinPicture> GetImages(SkinId id) const override {
        switch (id) {
            case 0x10000142: return {Solid(420, 22, 0xFF203040)};
            case 0x10000143: return {Solid(420, 30, 0xFF304050)};
            case 0x10000144:
            case 0x10000145:
            // The empty entries hold the last three of five places, so the list keeps its length
            // although only two pictures are drawn.
            case 0x10000146: return {Solid(20, 20, 0xFF808080), Solid(20, 20, 0xFF909090), {}, {}, {}};
            // Thirteen pictures in a fixed order. The 10-pixel thickness of most of them is what
            // the geometry tests subtract from the list rectangle for each scroll bar.
            case 0x10000141:
                return {Solid(4, 18, 0xFF101010),  Solid(4, 18, 0xFF202020),  Solid(4, 18, 0xFF303030),
                        Solid(10, 10, 0xFF404040), Solid(10, 10, 0xFF505050), Solid(12, 10, 0xFF606060),
                        Solid(1, 10, 0xFF707070),  Solid(10, 4, 0xFF111111),  Solid(10, 4, 0xFF222222),
                        Solid(10, 10, 0xFF333333), Solid(10, 10, 0xFF444444), Solid(10, 1, 0xFF555555),
                        Solid(10, 12, 0xFF666666)};
            default: return {};
        }
    }

  private:
    // Left, top, right and bottom from the panel's corner, with right and bottom exclusive: the
    // list's {8, 22, 412, 170} is 404 x 148. The geometry tests repeat sums made from these
    // numbers, so a change here must be carried over to them.
    static Rect Absolute(SkinId id) {
        switch (id) {
            case PlaylistDlg::kPanelSkin: return {0, 0, 420, 200};
            case PlaylistDlg::kListSkin: return {8, 22, 412, 170};
            case 0x10000142: return {0, 0, 420, 22};
            case 0x10000143: return {0, 170, 420, 200};
            case 0x10000144: return {10, 175, 30, 195};
            case 0x10000145: return {40, 175, 60, 195};
            case 0x10000146: return {390, 175, 410, 195};
            default: return {};
        }
    }
};

// Answers each question as if the user had cancelled, so no test can hang on a modal dialog. Tests
// that need a menu choice set panel_.trackMenu instead.
class NoDialogs final : public PlaylistDialogs {
  public:
    std::optional<std::filesystem::path> ChooseFolder() override { return std::nullopt; }
    std::vector<std::filesystem::path> ChooseFiles() override { return {}; }
    std::optional<cmd::CommandId> TrackMenu(std::span<const MenuItem>, ScreenPoint) override { return std::nullopt; }
    void ShowMessage(ids::StringId, const std::string&) override {}
};

// Plays nothing; it only keeps the shared NowPlaying record as the controller and the panel's
// playing-row callback expect to find it. The controller takes this object by reference in its
// constructor, so the pointer back to the controller has to be filled in afterwards.
class SilentPlayback final : public PlaylistPlayback {
  public:
    explicit SilentPlayback(NowPlaying& now) : now_(now) {}
    void StopCommand() override {
        // A second stop must not overwrite lastSelectedPath with an empty string.
        if (now_.currentPath.empty()) return;
        now_.currentIndex = -1;
        // Copied before currentPath is cleared, otherwise the name of the row that played would be
        // lost.
        now_.lastSelectedPath = now_.currentPath;
        now_.currentPath.clear();
    }
    bool PlayRow(int row) override {
        // Set before MarkRow, so that anything asking for the playing row while the mark moves
        // already gets the new one.
        now_.currentIndex = row;
        playlist->MarkRow(row);
        // Holds the row's key as RowName gives it, the lower-cased file name, not a full path.
        now_.currentPath = playlist->RowName(row);
        return true;
    }
    bool FullScreen() const override { return false; }
    NowPlaying& now_;
    // Null until the fixture's constructor sets it; PlayRow uses it without a check, so no row may
    // be played earlier.
    PlaylistController* playlist = nullptr;
};

// Joins the real panel, rows, controller and catalogue, and replaces what lies around them:
// dialogs, playback, skin, texts, the cursor and the main view. Commands that the panel sends to
// the main view end up in view_, where tests read them back; nothing passes them on to the
// controller unless a test does so itself.
class PlaylistPanel : public ::testing::Test, public WithApp {
  protected:
    PlaylistPanel() {
        SetMainViewHandle(&view_);
        // Each text becomes "s" and its id, so a test can tell from "s161" which string was asked
        // for, whatever the language.
        panel_.Build(skin_, [](ids::StringId id) { return QStringLiteral("s%1").arg(id); });
        // The panel reads the cursor from cursor_, so drags and menu positions do not depend on
        // the real mouse pointer.
        panel_.cursorPos = [this] { return cursor_; };
        // With the skin's 420 x 200 the panel covers x 100 to 520 and y 300 to 500, the same
        // rectangle the PlaylistPanelResize tests work with.
        panel_.move(100, 300);
        panel_.show();
        playback_.playlist = &controller_;
        panel_.SetPlayingRow([this] { return now_.currentIndex; });
    }
    // This body runs before the members are destroyed, so the global handle is dropped while view_
    // still exists.
    ~PlaylistPanel() override { SetMainViewHandle(nullptr); }

    CSkinListCtrl& List() { return *panel_.list(); }
    // Reads the texts from the widget, top to bottom, so the result shows the current order and
    // filter. Column 0 can be read too, although it is hidden.
    std::vector<std::string> Column(int column) {
        std::vector<std::string> texts;
        for (int i = 0; i < List().topLevelItemCount(); ++i)
            texts.push_back(List().topLevelItem(i)->text(column).toStdString());
        return texts;
    }
    std::vector<std::string> Times() {
        std::vector<std::string> names;
        // Cuts the time out of the name: in "R260812_083000fn.mp4" the letter, six date digits and
        // underscore take places 0 to 7, and the six characters from place 8 are "083000". A name
        // shorter than eight characters would make substr throw.
        for (const std::string& n : Column(3)) names.push_back(n.substr(8, 6));
        return names;
    }
    void Key(QWidget* to, QEvent::Type type, int key, bool autoRepeat = false) {
        // Sent directly, so the handlers have run when Key returns; only what they post still
        // needs the event loop. No modifiers are set, so tests of key combinations build their own
        // event.
        QKeyEvent e(type, key, Qt::NoModifier, QString(), autoRepeat);
        QApplication::sendEvent(to, &e);
    }
    // A press on a bar's edge, then moves with the button held and the release.
    void DragBar(int bar, QPoint at, QPoint screenTo) {
        QWidget* w = panel_.Control(bar);
        Press(w, at);
        // The target is given through the cursor, not through the mouse events: those move by one
        // pixel only, while the panel follows this screen position. It is set after the press, so
        // the drag starts before the cursor has its new place.
        cursor_ = screenTo;
        Move(w, at + QPoint(0, 1));
        Release(w, at + QPoint(0, 1));
    }

    // Members are built in this order and destroyed in reverse. The catalogue needs strings_ and
    // messages_, playback_ needs now_, and controller_ takes references to several of the others,
    // so it has to stay last.
    MessageRecorder view_;
    PlaylistSkin skin_;
    PlaylistDlg panel_;
    QPoint cursor_;
    TestCard card_;
    NumberedStrings strings_;
    NoMessages messages_;
    DataDirStruct catalogue_{strings_, messages_};
    NoDialogs dialogs_;
    NowPlaying now_;
    SilentPlayback playback_{now_};
    PlaylistController controller_{catalogue_, panel_.rows(), dialogs_, playback_, now_};
};

TEST_F(PlaylistPanel, TheListIsFilledFromTheCardThroughTheRows) {
    controller_.OpenFolderPath(card_.path());
    ASSERT_EQ(List().topLevelItemCount(), 8);
    EXPECT_EQ(List().topLevelItem(0)->text(1).toStdString(), "Normal");
    EXPECT_EQ(List().topLevelItem(2)->text(1).toStdString(), "Event");
    EXPECT_EQ(List().topLevelItem(0)->text(2).toStdString(), "2026-08-12 08:30:00");
    EXPECT_EQ(List().topLevelItem(1)->text(2).toStdString(), "2026-08-12 08:30:10") << "to the second";
    // The name column shows the file as the card spells it; the row's key,
    // which every lookup uses, is the lower-cased name.
    EXPECT_EQ(List().topLevelItem(0)->text(PlaylistRows::kNameColumn).toStdString(), "R260812_083000fn.mp4");
    EXPECT_EQ(panel_.rows().RowName(0), "r260812_083000fn.mp4");
    // The order after loading is not the order in time: the three event recordings stand at rows 2
    // to 4, between the normal ones. Other tests rely on these places.
    EXPECT_THAT(Times(), ElementsAre("083000", "083010", "083050", "083100", "083110", "083020", "083030", "083040"));
    // The first row plays: it is the selected, marked row.
    EXPECT_EQ(List().currentItem(), List().topLevelItem(0));
    EXPECT_TRUE(List().topLevelItem(0)->isSelected());

    controller_.SetFilter(KindEvent);
    EXPECT_THAT(Times(), ElementsAre("083050", "083100", "083110"));
    controller_.SetFilter(kKindMaskAll);
    // Sort takes a point on the header, not a column number; x 150 falls in the time column. The
    // list was ascending, so this sort turns it around and the latest recording, 083110, comes
    // first.
    controller_.Sort(150, 4);
    EXPECT_EQ(Times().front(), "083110");
}

// The list reports its selection in the order it was made; rows are taken
// by their places on the list, whatever that order.
TEST_F(PlaylistPanel, DeletingASelectionMadeBottomFirstRemovesExactlyThoseRows) {
    controller_.OpenFolderPath(card_.path());
    ASSERT_EQ(List().topLevelItemCount(), 8);
    // Opening the folder started row 0. Stopping it leaves no current path, so the deletion deals
    // with the selection alone.
    playback_.StopCommand();
    List().clearSelection();
    std::vector<std::string> expected = Times();
    List().topLevelItem(5)->setSelected(true);
    List().topLevelItem(2)->setSelected(true);
    ASSERT_EQ(List().selectedItems().front(), List().topLevelItem(5)) << "the fixture selects bottom first";
    // The higher index goes first: erasing 2 before 5 would move the later entries up by one, and
    // the second erase would hit the wrong row.
    expected.erase(expected.begin() + 5);
    expected.erase(expected.begin() + 2);
    controller_.DeleteSelectedRows();
    EXPECT_EQ(Times(), expected);
}

// A row finds its recording again by the bytes of its name, UTF-8 or not.
TEST_F(PlaylistPanel, ARowWhoseNameIsNotUtf8FindsItsRecording) {
    // The single byte e9 is a letter in Latin-1 but an incomplete sequence in UTF-8, so a round
    // trip through decoded text could not restore this folder name.
    const std::filesystem::path folder = card_.dir / "caf\xe9";
    // The literal is split because a hex escape takes in as many hex digits as follow; written in
    // one piece, the digits of the date would become part of the escape.
    WriteCameraFile(folder / "\xe9" "260812_120000fn.mp4");
    controller_.OpenFolderPath(folder);
    ASSERT_EQ(List().topLevelItemCount(), 1);
    const std::string name = panel_.rows().RowName(0);
    EXPECT_EQ(name, "\xe9" "260812_120000fn.mp4");
    EXPECT_EQ(catalogue_.GetPath(name), folder / "\xe9" "260812_120000fn.mp4");
}

TEST_F(PlaylistPanel, TheBottomBarCountsTheFilesAScanLeftOut) {
    auto* bar = qobject_cast<CStaticEx*>(panel_.Control(PlaylistDlg::kBottomBar));
    ASSERT_TRUE(bar);
    controller_.OpenFolderPath(card_.path());
    // The text is string 296 followed by the count.
    EXPECT_EQ(bar->text(), QStringLiteral("s296 2"));  // holiday.mp4 and an untagged recording
    controller_.OpenFolderPath(card_.dir / "Event");
    EXPECT_EQ(bar->text(), QString());
}

TEST_F(PlaylistPanel, ColumnsTitlesAndBarsFollowTheSkin) {
    const QHeaderView* header = List().header();
    EXPECT_TRUE(List().isColumnHidden(0));
    // Starts at 1 because Qt reports a size of 0 for a hidden section, and column 0 is hidden.
    for (int c = 1; c < PlaylistRows::kColumnCount; ++c)
        EXPECT_EQ(header->sectionSize(c), PlaylistDlg::kColumnWidths[c]) << c;
    EXPECT_EQ(List().headerItem()->text(1), QStringLiteral("s161"));
    EXPECT_EQ(List().headerItem()->text(2), QStringLiteral("s162"));
    EXPECT_EQ(List().headerItem()->text(3), QStringLiteral("s235"));
    EXPECT_EQ(List().headerItem()->text(PlaylistRows::kJoltColumn), QStringLiteral("s430"));
    // The list rectangle less the vertical bar (10) and the horizontal bar (10).
    EXPECT_EQ(List().geometry(), QRect(8, 22, 394, 138));
    // Sits at the right end of the list rectangle, 412 - 10 = 402, and takes its full height, 170
    // - 22 = 148, so it also reaches past the end of the horizontal bar.
    EXPECT_EQ(List().verticalBar()->geometry(), QRect(402, 22, 10, 148));
    // Its top is 170 - 10 = 160. The width is 395, one more than the list's 394, so it ends one
    // pixel inside the vertical bar's strip.
    EXPECT_EQ(List().horizontalBar()->geometry(), QRect(8, 160, 395, 10));
}

// The list hides its first column; a row brought into view (the playing one)
// still scrolls the list, the last one to the bottom edge.
TEST_F(PlaylistPanel, ARowBroughtIntoViewIsShownWhole) {
    controller_.OpenFolderPath(card_.path());
    ASSERT_EQ(List().topLevelItemCount(), 8);
    const int shown = List().viewport()->height();
    QTreeWidgetItem* last = List().topLevelItem(7);
    // If the last row were in view from the start, the scrolling checked below would prove
    // nothing.
    ASSERT_GT(List().visualItemRect(last).bottom(), shown - 1) << "the fixture shows every row";
    panel_.rows().EnsureRowVisible(7);
    // QRect's bottom is the last pixel inside, top + height - 1, so a row flush with the lower
    // edge of the viewport ends at shown - 1, not at shown.
    EXPECT_EQ(List().visualItemRect(last).bottom(), shown - 1);
    panel_.rows().EnsureRowVisible(0);
    EXPECT_EQ(List().visualItemRect(List().topLevelItem(0)).top(), 0);

    // The arrow keys move the current row, in the hidden column, into view too.
    List().setFocus();
    List().setCurrentItem(List().topLevelItem(0), 0);
    // Seven steps lead from row 0 to row 7, the last of the eight.
    for (int i = 0; i < 7; ++i) QTest::keyClick(&List(), Qt::Key_Down);
    ASSERT_EQ(List().currentItem(), last);
    EXPECT_EQ(List().visualItemRect(last).bottom(), shown - 1);
}

// Rows are as high in every script: a Japanese kind text, drawn in a taller
// fallback font, must not push the last whole row out of the list.
TEST_F(PlaylistPanel, RowsKeepTheirHeightInEveryScript) {
    for (const QString& kind : {QStringLiteral("Normal"), QStringLiteral("\u901a\u5e38"), QStringLiteral("\uc77c\ubc18"),
                                QStringLiteral("\u041e\u0431\u044b\u0447\u043d\u0430\u044f")}) {
        SCOPED_TRACE(kind.toStdString());
        // Deletes the items of the previous round; the tree owns them, as it takes over each item
        // built with it as parent.
        List().clear();
        for (int i = 0; i < 6; ++i) {
            auto* item = new QTreeWidgetItem(&List());
            item->setText(1, kind);
            item->setText(2, QStringLiteral("2026-08-12 08:30:00"));
            item->setText(3, QStringLiteral("R260812_083000fn.mp4"));
        }
        // Qt puts the layout off until the event loop runs; forcing it here makes the rectangles
        // measured below belong to the new texts.
        List().doItemsLayout();
        EXPECT_EQ(List().RowHeight(), PlaylistDlg::kRowHeight);
        for (int i = 0; i < 6; ++i)
            EXPECT_EQ(List().visualItemRect(List().topLevelItem(i)).height(), PlaylistDlg::kRowHeight) << i;
    }
}

// The playing row carries a sign at the left of its first shown cell as well
// as its colour, and keeps it when selected; no other row has it.
TEST_F(PlaylistPanel, ThePlayingRowIsMarkedByASignSelectedOrNot) {
    controller_.OpenFolderPath(card_.path());
    ASSERT_EQ(now_.currentIndex, 0);
    // Takes one pixel, six to the right of the left edge of column 1 and halfway down the row. It
    // grabs the viewport anew on each call, so it shows the selection as it is at that moment.
    const auto signAt = [&](int row) {
        const QRect cell = List().visualRect(List().model()->index(row, 1));
        return Grab(List().viewport()).pixel(cell.left() + 6, cell.center().y());
    };
    ASSERT_TRUE(List().topLevelItem(0)->isSelected());
    EXPECT_EQ(QColor(signAt(0)), kSelectedText) << "on the selection";
    // Moves current row and selection to row 2 without playing it, which separates the playing row
    // from the selected one.
    List().setCurrentItem(List().topLevelItem(2));
    ASSERT_FALSE(List().topLevelItem(0)->isSelected());
    EXPECT_EQ(QColor(signAt(0)), kPlayingText) << "on the playing colour";
    EXPECT_NE(QColor(signAt(2)), kSelectedText) << "a selected row that does not play";
    EXPECT_EQ(QColor(signAt(1)), kListBackground) << "a row that neither plays nor is selected";
}

// Rows whose recording holds a G-sensor event carry a mark in the last
// column; it stays with its row through sorting, filtering and deleting.
TEST_F(PlaylistPanel, TheLastColumnMarksRowsHoldingAnEvent) {
    // Builds a recording of 60 samples at rest, {0, 0, 1}, with one of them, number 20, given a
    // sideways value x. In the expectations below -0.8 counts as an event, so a negative value is
    // enough, while 0.1 and 0 do not.
    const auto jolted = [](double x) {
        SideData side;
        side.gpsSentences = {RmcSentence('A', 35.1, 139.2, 10)};
        side.gsensor.assign(60, GSensorSample{0, 0, 1});
        side.gsensor[20].x = float(x);
        CameraFileOptions options;
        options.lengthMs = 60'000;
        return MakeCameraFile(side, options);
    };
    const auto dir = card_.dir / "drive";
    std::filesystem::create_directories(dir / "Event");
    WriteBytes(dir / "R260816_090000fn.mp4", jolted(0));
    WriteBytes(dir / "R260816_090100fn.mp4", jolted(-0.8));
    WriteBytes(dir / "R260816_090200fn.mp4", jolted(0.1));
    WriteBytes(dir / "Event/R260816_090110fe.mp4", jolted(-0.8));
    controller_.OpenFolderPath(dir);
    const QString mark = QString(QChar(PlaylistRows::kJoltMark));
    const auto marks = [&] {
        // Keyed by time, so one expected map holds for any row order; the checks after sorting
        // fail only if a mark has left its row.
        std::map<std::string, bool> byTime;
        for (int i = 0; i < List().topLevelItemCount(); ++i) {
            const QTreeWidgetItem* item = List().topLevelItem(i);
            const QString text = item->text(PlaylistRows::kJoltColumn);
            EXPECT_TRUE(text.isEmpty() || text == mark) << text.toStdString();
            byTime[item->text(PlaylistRows::kNameColumn).toStdString().substr(8, 6)] = text == mark;
        }
        return byTime;
    };
    using Marks = std::map<std::string, bool>;
    EXPECT_EQ(marks(), (Marks{{"090000", false}, {"090100", true}, {"090110", true}, {"090200", false}}));
    EXPECT_EQ(List().topLevelItem(1)->textAlignment(PlaylistRows::kJoltColumn), int(Qt::AlignCenter));

    controller_.Sort(150, 4);
    ASSERT_EQ(Times().front(), "090200");
    EXPECT_EQ(marks(), (Marks{{"090000", false}, {"090100", true}, {"090110", true}, {"090200", false}}));
    controller_.SetFilter(KindNormal);
    EXPECT_EQ(marks(), (Marks{{"090000", false}, {"090100", true}, {"090200", false}}));
    // Setting the filter again also undoes the descending order, which is why row 0 is the
    // earliest recording in the deletion below.
    controller_.SetFilter(kKindMaskAll);
    playback_.StopCommand();
    List().clearSelection();
    List().topLevelItem(0)->setSelected(true);  // 090000, the first in time
    controller_.DeleteSelectedRows();
    EXPECT_EQ(marks(), (Marks{{"090100", true}, {"090110", true}, {"090200", false}}));

    // The column can be widened like the others, and is seen once scrolled to.
    QHeaderView* header = List().header();
    EXPECT_EQ(header->sectionResizeMode(PlaylistRows::kJoltColumn), QHeaderView::Interactive);
    List().scrollToItem(List().topLevelItem(0), QAbstractItemView::EnsureVisible);
    // Scrolled to the right end because the mark column is the last one. The cell's rectangle is
    // read only afterwards, as visualRect depends on the scroll position.
    List().horizontalScrollBar()->setValue(List().horizontalScrollBar()->maximum());
    // Saves a picture of the panel only when this environment variable names a folder; the checks
    // do not depend on it.
    if (const char* keep = std::getenv("LKV_KEEP_SHOTS"))
        Grab(&panel_).save(QString::fromUtf8(keep) + QStringLiteral("/playlist-marks.png"));
    // With 090000 deleted, row 0 is 090100, whose recording holds the event, so its cell must show
    // the mark.
    const QRect cell = List().visualRect(List().model()->index(0, PlaylistRows::kJoltColumn));
    ASSERT_TRUE(List().viewport()->rect().contains(cell.center()));
    const QImage shot = Grab(List().viewport());
    int textPixels = 0;
    // Counts the bright pixels in the cell, on a lightness scale of 0 to 255. The text check above
    // shows only that the item holds the mark; this one fails if it is there but not painted. The
    // loops include right() and bottom(), which lie inside a QRect.
    for (int x = cell.left(); x <= cell.right(); ++x)
        for (int y = cell.top(); y <= cell.bottom(); ++y)
            if (QColor(shot.pixel(x, y)).lightness() > 150) ++textPixels;
    EXPECT_GT(textPixels, 10) << "the mark is drawn";
}

TEST_F(PlaylistPanel, ColumnsAreWidenedByTheirDividersWithoutSorting) {
    controller_.OpenFolderPath(card_.path());
    view_.messages.clear();
    QHeaderView* header = List().header();
    QWidget* vp = header->viewport();
    // The right edge of column 1 in viewport coordinates, where the divider to column 2 is
    // grabbed. It is measured before the drag, so after widening the divider stands at divider +
    // 40.
    const int divider = header->sectionViewportPosition(1) + header->sectionSize(1);
    QTest::mousePress(vp, Qt::LeftButton, {}, QPoint(divider, 8));
    QTest::mouseMove(vp, QPoint(divider + 40, 8));
    QTest::mouseRelease(vp, Qt::LeftButton, {}, QPoint(divider + 40, 8));
    EXPECT_EQ(header->sectionSize(1), PlaylistDlg::kColumnWidths[1] + 40);
    EXPECT_EQ(header->sectionSize(2), PlaylistDlg::kColumnWidths[2]);
    EXPECT_TRUE(List().isColumnHidden(0));
    // Lets posted messages arrive first; without this an empty list of sort messages would prove
    // nothing.
    QCoreApplication::processEvents();
    EXPECT_TRUE(view_.Of(msg::WM_VIEW_SORT_LIST).empty()) << "a divider drag is no header click";
    // Never narrower than a column can show anything in.
    QTest::mousePress(vp, Qt::LeftButton, {}, QPoint(divider + 40, 8));
    // Pulling the divider back to the left edge asks for about no width, so the lower limit has to
    // step in.
    QTest::mouseMove(vp, QPoint(0, 8));
    QTest::mouseRelease(vp, Qt::LeftButton, {}, QPoint(0, 8));
    EXPECT_EQ(header->sectionSize(1), kMinimumColumnWidth);
}

TEST_F(PlaylistPanel, HeaderClicksReachTheViewAndSortTheList) {
    controller_.OpenFolderPath(card_.path());
    view_.messages.clear();
    QWidget* header = List().header()->viewport();
    // Presses alone are enough to send the message. The first falls in the time column, the second
    // in the kind column.
    QTest::mousePress(header, Qt::LeftButton, {}, QPoint(150, 5));
    QTest::mousePress(header, Qt::LeftButton, {}, QPoint(40, 5));
    ASSERT_TRUE(PumpUntil([&] { return view_.Of(msg::WM_VIEW_SORT_LIST).size() == 2; }));
    const auto sorts = view_.Of(msg::WM_VIEW_SORT_LIST);
    // The message carries the point of the press, x in the low word and y in the high word of
    // lParam. The recorder does not act on it, so the test does the view's part and calls Sort.
    controller_.Sort(SignedLoWord(sorts[0].lParam), SignedHiWord(sorts[0].lParam));
    EXPECT_EQ(Times().front(), "083110") << "descending";
    controller_.Sort(SignedLoWord(sorts[1].lParam), SignedHiWord(sorts[1].lParam));
    // The kind column groups; after a descending order the events come first.
    EXPECT_THAT(Column(1), ElementsAre("Event", "Event", "Event", "Normal", "Normal", "Normal", "Normal", "Normal"));
}

TEST_F(PlaylistPanel, DraggingTheBottomEdgeGrowsThePanelAndTheList) {
    const QRect before = panel_.frameGeometry();
    const int listHeight = List().height();
    // The bottom bar's bottom edge, 80 pixels down and sideways.
    DragBar(PlaylistDlg::kBottomBar, {200, 29}, QPoint(before.right() + 60, before.bottom() + 1 + 80));
    EXPECT_EQ(frameDragHit, kHitBottom);
    EXPECT_TRUE(panel_.rubberBand().isEmpty()) << "the outline is gone after the release";
    EXPECT_EQ(panel_.frameGeometry(), QRect(before.topLeft(), QSize(420, 280)));
    EXPECT_EQ(List().height(), listHeight + 80);
    // The bar keeps its height and moves to the new lower end: 280 - 30 = 250.
    EXPECT_EQ(panel_.Control(PlaylistDlg::kBottomBar)->geometry(), QRect(0, 250, 420, 30));
    EXPECT_EQ(List().verticalBar()->geometry().height(), 148 + 80);
}

TEST_F(PlaylistPanel, DraggingTheTopEdgeDownStopsAtTheMinimumKeepingTheBottom) {
    const QRect before = panel_.frameGeometry();
    // Pulling the top down by 150 would leave a height of 50. The panel settles at its minimum by
    // moving the top back up, since the bottom edge was not the one dragged.
    DragBar(PlaylistDlg::kTitleBar, {200, 0}, QPoint(before.left(), before.top() + 150));
    EXPECT_EQ(frameDragHit, kHitTop);
    EXPECT_EQ(panel_.frameGeometry().height(), panel_.minimumPanelHeight());
    EXPECT_EQ(panel_.frameGeometry().bottom(), before.bottom());
    EXPECT_EQ(List().geometry(), QRect(8, 22, 394, 138));
}

TEST_F(PlaylistPanel, TheTopEdgeStopsAtTheMainWindowsControlRow) {
    // The main window ends at y 300, where the docked panel hangs.
    QWidget frame(nullptr, Qt::Window | Qt::FramelessWindowHint);
    frame.setGeometry(0, 0, 1000, 300);
    frame.show();
    ASSERT_TRUE(panel_.Create(&frame));
    // The panel is the fixture's: the frame must not delete it.
    struct Unparent {
        QWidget& panel;
        // Locals are destroyed in reverse order, so this runs before frame goes. A QWidget deletes
        // its children, and panel_ is a member of the fixture, so it would otherwise be destroyed
        // twice.
        ~Unparent() { panel.setParent(nullptr, Qt::Tool | Qt::FramelessWindowHint); }
    } unparent{panel_};
    panel_.setGeometry(100, 300, 420, 200);
    panel_.show();
    const QRect before = panel_.frameGeometry();
    DragBar(PlaylistDlg::kTitleBar, {200, 0}, QPoint(before.left(), 120));
    EXPECT_EQ(frameDragHit, kHitTop);
    EXPECT_EQ(panel_.frameGeometry(), before) << "the top edge went over the control row";
    // Up to the row, not over it: a drag from lower down ends flush with it.
    panel_.setGeometry(100, 340, 420, 200);
    DragBar(PlaylistDlg::kTitleBar, {200, 0}, QPoint(100, 250));
    // The pointer went to 250 but the top stops at 300. The bottom stays at 340 + 200 = 540, which
    // gives a height of 240.
    EXPECT_EQ(panel_.frameGeometry(), QRect(100, 300, 420, 240));
}

// However the panel grows (a window manager may widen it too), the list and
// its bars grow with it and the close button stays at the right end.
TEST_F(PlaylistPanel, TheListGrowsWithThePanel) {
    panel_.resize(520, 260);
    EXPECT_EQ(List().geometry(), QRect(8, 22, 394 + 100, 138 + 60));
    EXPECT_EQ(List().verticalBar()->geometry(), QRect(502, 22, 10, 148 + 60));
    // The bar moves down with the panel, 160 + 60 = 220, and widens by the same 100 pixels, 395 +
    // 100 = 495.
    EXPECT_EQ(List().horizontalBar()->geometry(), QRect(8, 220, 495, 10));
    EXPECT_EQ(panel_.Control(PlaylistDlg::kClose)->x(), 390 + 100);
    // Going back must give the first geometry exactly; an error that adds up over several resizes
    // would show here.
    panel_.resize(420, 200);
    EXPECT_EQ(List().geometry(), QRect(8, 22, 394, 138));
    EXPECT_EQ(panel_.Control(PlaylistDlg::kClose)->x(), 390);
}

TEST_F(PlaylistPanel, AReleaseWithoutAMoveChangesNothing) {
    const QRect before = panel_.frameGeometry();
    QWidget* bottom = panel_.Control(PlaylistDlg::kBottomBar);
    Press(bottom, {200, 29});
    // cursor_ was not set and is still (0, 0), far from the bottom edge. A release that took the
    // cursor's place as the new edge would therefore change the panel visibly.
    Release(bottom, {200, 29});
    EXPECT_EQ(panel_.frameGeometry(), before);
}

// The open-files dialog names its filters in the interface language and
// keeps both letter cases of every extension.
TEST(OpenFilesFilter, NamesItsFiltersInTheLanguageOfTheTexts) {
    const TextLoader japanese = [](ids::StringId id) {
        switch (id) {
            case ids::kStrFilterVideo: return QStringLiteral("動画ファイル");
            case ids::kStrFilterMp4: return QStringLiteral("MP4 ファイル");
            case ids::kStrFilterMov: return QStringLiteral("MOV ファイル");
            // Shows up in the result if the filter asks for any text other than these three.
            default: return QStringLiteral("?");
        }
    };
    // Each filter is a name with its patterns in brackets, and two semicolons separate the
    // filters, as Qt's file dialogs expect. Both cases are listed because matching may be
    // case-sensitive.
    EXPECT_EQ(OpenFilesFilter(japanese),
              QStringLiteral(
                  "動画ファイル (*.mp4 *.MP4 *.mov *.MOV);;MP4 ファイル (*.mp4 *.MP4);;MOV ファイル (*.mov *.MOV)"));
    const QString english =
        QStringLiteral("Video files (*.mp4 *.MP4 *.mov *.MOV);;MP4 files (*.mp4 *.MP4);;MOV files (*.mov *.MOV)");
    // With no loader at all the built-in English names are used; a loader that returns empty texts
    // must end in the same way.
    EXPECT_EQ(OpenFilesFilter({}), english);
    EXPECT_EQ(OpenFilesFilter([](ids::StringId) { return QString(); }), english);  // a module without the texts
}

TEST(PlaylistPanelResize, OutlineAndSettledRectangle) {
    const Rect panel{100, 300, 520, 500};
    struct Case {
        int hit;
        int x, y;
        Rect outline, settled;
    } cases[] = {
        {kHitBottom, 900, 580, {100, 300, 520, 580}, {100, 300, 520, 580}},
        {kHitTop, 0, 450, {100, 450, 520, 500}, {100, 300, 520, 500}},     // below the minimum: grows up
        {kHitBottom, 0, 250, {100, 300, 520, 300}, {100, 300, 520, 500}},  // inside out: grows down
        {kHitTopLeft, 50, 200, {50, 200, 520, 500}, {50, 200, 470, 500}},  // width back to the skin's
        {kHitClient, 0, 0, panel, panel},
    };
    for (const Case& c : cases) {
        // The first step only follows the pointer: the edges named by the hit move, and an edge
        // pulled past the opposite one stops there. Dragging the bottom to 250, above the top at
        // 300, gives an outline of zero height.
        const Rect outline = playlist::DragPanelEdges(panel, c.hit, c.x, c.y);
        EXPECT_EQ(outline, c.outline) << c.hit;
        // The second step restores the width of 420 and the least height of 200, holding the edge
        // opposite to the dragged one for the height. A top at 450 leaves 50, so the top returns
        // to 500 - 200 = 300. In the corner case the left edge at 50 stays and the right becomes
        // 50 + 420 = 470.
        EXPECT_EQ(playlist::SettlePanel(outline, c.hit, 420, 200), c.settled) << c.hit;
    }
}

TEST(PlaylistPanelResize, TheTopEdgeStopsUnderTheMainWindow) {
    const Rect frame{0, 0, 1000, 300};
    struct Case {
        Rect panel;
        std::optional<int> stop;
    } cases[] = {
        {{100, 300, 520, 500}, 300},     // docked
        {{900, 420, 1320, 620}, 300},    // detached below, still under the frame
        {{1000, 300, 1420, 500}, {}},    // beside the frame
        {{100, 250, 520, 450}, {}},      // already higher than the frame's bottom
    };
    // The stop is the frame's bottom, given only if the panel overlaps the frame sideways and
    // starts at or below it. Right edges are exclusive: a panel from x 1000 lies beside a frame
    // that ends at 1000, while one from x 900 is still under it.
    for (const Case& c : cases) EXPECT_EQ(playlist::TopStopUnder(frame, c.panel), c.stop) << c.panel.left;
    const Rect docked{100, 300, 520, 500};
    // The last argument is the stop: the top asked to go to 120 is held at 300. The two lines
    // below show that it does not affect the bottom edge, and that without it the top moves
    // freely.
    EXPECT_EQ(playlist::DragPanelEdges(docked, kHitTop, 0, 120, 300), docked);
    EXPECT_EQ(playlist::DragPanelEdges(docked, kHitBottom, 0, 620, 300), (Rect{100, 300, 520, 620}));
    EXPECT_EQ(playlist::DragPanelEdges(docked, kHitTop, 0, 120), (Rect{100, 120, 520, 500}));
}

TEST_F(PlaylistPanel, EnterAndEscapeNeitherCloseThePanelNorReachTheList) {
    controller_.OpenFolderPath(card_.path());
    List().setFocus();
    // NoUpdate makes row 3 current but leaves the selection on row 0. The two must differ, because
    // Space in a plain Qt list would select the current row, and only then could the change be
    // seen.
    List().setCurrentItem(List().topLevelItem(3), 0, QItemSelectionModel::NoUpdate);
    const auto selectedBefore = List().selectedItems();
    for (int key : {Qt::Key_Escape, Qt::Key_Return, Qt::Key_Enter, Qt::Key_Space}) {
        Key(&List(), QEvent::KeyPress, key);
        Key(&panel_, QEvent::KeyPress, key);
    }
    EXPECT_TRUE(panel_.isVisible());
    EXPECT_TRUE(view_.Of(msg::WM_VIEW_TOGGLE_PLAY).empty()) << "a press does not toggle";
    EXPECT_EQ(List().selectedItems(), selectedBefore) << "Space did not select the focused row";
}

TEST_F(PlaylistPanel, AltF4ClosesTheProgramNotThePanel) {
    int closes = 0;
    panel_.onCloseProgram = [&] { ++closes; };
    // Built by hand because Key sends no modifiers. It goes to the list, which has to let the
    // combination through to the panel.
    QKeyEvent altF4(QEvent::KeyPress, Qt::Key_F4, Qt::AltModifier);
    QApplication::sendEvent(&List(), &altF4);
    EXPECT_EQ(closes, 1);
    EXPECT_TRUE(panel_.isVisible());
}

TEST_F(PlaylistPanel, ReleasingSpaceTogglesPlaybackOnce) {
    view_.messages.clear();
    Key(&List(), QEvent::KeyPress, Qt::Key_Space);
    Key(&List(), QEvent::KeyRelease, Qt::Key_Space, true);  // a held key's repeats
    Key(&List(), QEvent::KeyRelease, Qt::Key_Space, true);
    Key(&List(), QEvent::KeyRelease, Qt::Key_Space);
    // The release acts a moment later (no press of a repeat pair follows it).
    ASSERT_TRUE(PumpUntil([&] { return !view_.Of(msg::WM_VIEW_TOGGLE_PLAY).empty(); }));
    // The two repeated releases before the real one must add nothing, or holding the key down
    // would switch playback on and off.
    EXPECT_EQ(view_.Of(msg::WM_VIEW_TOGGLE_PLAY).size(), 1u);
}

TEST_F(PlaylistPanel, PlayerKeysReachTheViewNotTheList) {
    controller_.OpenFolderPath(card_.path());
    List().setFocus();
    List().setCurrentItem(List().topLevelItem(3), 0, QItemSelectionModel::NoUpdate);
    view_.messages.clear();
    // Left and Right would scroll the list, F and '.' would jump to a row by its first letter.
    for (int key : {Qt::Key_Right, Qt::Key_Left, Qt::Key_F, Qt::Key_Period}) {
        Key(&List(), QEvent::KeyPress, key);
        Key(&List(), QEvent::KeyRelease, key);
    }
    Key(&List(), QEvent::KeyPress, Qt::Key_F, true);  // a held F acts once
    Key(&panel_, QEvent::KeyPress, Qt::Key_Right);
    std::vector<WParam> keys;
    for (const WindowMessage& m : view_.Of(msg::WM_VIEW_PLAYER_KEY)) keys.push_back(m.wParam);
    // Right, Left, F and '.' give 2, 1, 3 and 4; the repeated F adds nothing, and the last 2 is
    // Right sent to the panel itself. The releases in between add nothing either.
    EXPECT_EQ(keys, (std::vector<WParam>{2, 1, 3, 4, 2}));
    EXPECT_EQ(List().currentItem(), List().topLevelItem(3));
}

TEST_F(PlaylistPanel, TheAddMenuOpensARecentFolderAndShowsAGoneOneDisabled) {
    const std::vector<RecentFolder> recent{{"/media/u/CARD", true}, {"/media/u/GONE", false}};
    panel_.recentFolders = [&] { return recent; };
    std::vector<std::filesystem::path> opened;
    panel_.onOpenRecent = [&](const std::filesystem::path& p) { opened.push_back(p); };
    std::vector<MenuItem> shown;
    // The first number of the recent range, which stands for the first folder in the submenu.
    cmd::CommandId pick = cmd::kOpenRecentFirst;
    panel_.trackMenu = [&](std::span<const MenuItem> items, ScreenPoint) -> std::optional<cmd::CommandId> {
        shown.assign(items.begin(), items.end());
        return pick;
    };
    view_.messages.clear();
    QWidget* add = panel_.Control(PlaylistDlg::kAdd);
    Press(add, {5, 5});
    Release(add, {5, 5});
    // The click is acted on through the event loop, so the test waits for the folder instead of
    // checking straight after the release.
    ASSERT_TRUE(PumpUntil([&] { return !opened.empty(); }));
    ASSERT_EQ(shown.size(), 6u);
    const MenuItem& menu = shown[5];
    EXPECT_TRUE(menu.enabled);
    ASSERT_EQ(menu.submenu.size(), 2u);
    // Recent entries carry their path as a ready-made label, unlike the fixed entries, which name
    // a string id.
    EXPECT_EQ(menu.submenu[0].label, "/media/u/CARD");
    EXPECT_TRUE(menu.submenu[0].enabled);
    EXPECT_EQ(menu.submenu[1].label, "/media/u/GONE");
    EXPECT_FALSE(menu.submenu[1].enabled);
    EXPECT_EQ(opened, (std::vector<std::filesystem::path>{"/media/u/CARD"}));
    // The panel opens it itself; the view gets no command for it.
    EXPECT_TRUE(view_.Of(msg::WM_COMMAND).empty());
    // Eight at most.
    std::vector<RecentFolder> many(12, RecentFolder{"/x", true});
    EXPECT_EQ(AddMenuItems(many)[5].submenu.size(), std::size_t(cmd::kRecentFolderCount));
    // The export commands lie outside the recent folders' numbers.
    for (const cmd::CommandId exported : {cmd::kExportGpx, cmd::kExportKml, cmd::kExportCsv})
        EXPECT_FALSE(exported >= cmd::kOpenRecentFirst && exported < cmd::kOpenRecentFirst + cmd::kRecentFolderCount)
            << exported;
}

TEST_F(PlaylistPanel, EnterPlaysTheSelectedRowAndTheListKeepsItsOwnKeys) {
    controller_.OpenFolderPath(card_.path());
    std::vector<int> played;
    panel_.onPlayRow = [&](int row) { played.push_back(row); };
    List().setFocus();
    // Without a flag the row becomes current and selected, so Enter has a row to play.
    List().setCurrentItem(List().topLevelItem(3));
    view_.messages.clear();
    Key(&List(), QEvent::KeyPress, Qt::Key_Return);
    EXPECT_EQ(played, (std::vector<int>{3}));
    // Down moves the selection here instead of turning the volume down.
    Key(&List(), QEvent::KeyPress, Qt::Key_Down);
    // The selection moves along with the current row, so the next Enter plays row 4.
    EXPECT_EQ(List().currentItem(), List().topLevelItem(4));
    Key(&List(), QEvent::KeyPress, Qt::Key_Enter);
    EXPECT_EQ(played, (std::vector<int>{3, 4}));
    Key(&List(), QEvent::KeyPress, Qt::Key_Home);
    EXPECT_EQ(List().currentItem(), List().topLevelItem(0));
    // Return, Down, Enter and Home were all used up by the panel and the list; none was passed on
    // as a player key.
    EXPECT_TRUE(view_.Of(msg::WM_VIEW_PLAYER_KEY).empty());
    // M is the player's even here.
    Key(&List(), QEvent::KeyPress, Qt::Key_M);
    ASSERT_EQ(view_.Of(msg::WM_VIEW_PLAYER_KEY).size(), 1u);
    EXPECT_EQ(view_.Of(msg::WM_VIEW_PLAYER_KEY)[0].wParam, WParam(PlayerKey::kMute));
}

TEST_F(PlaylistPanel, DeleteKeyRemoveCloseAndDoubleClickGoToTheView) {
    controller_.OpenFolderPath(card_.path());
    int deletes = 0, removes = 0, closes = 0;
    std::vector<int> played;
    panel_.onDeleteKey = [&] { ++deletes; };
    panel_.onRemove = [&] { ++removes; };
    panel_.onClosed = [&] { ++closes; };
    panel_.onPlayRow = [&](int row) { played.push_back(row); };

    Key(&List(), QEvent::KeyPress, Qt::Key_Delete);
    EXPECT_EQ(deletes, 1) << "once, though the list passes the key on";
    Key(&panel_, QEvent::KeyPress, Qt::Key_Delete);
    EXPECT_EQ(deletes, 2);
    QWidget* remove = panel_.Control(PlaylistDlg::kRemove);
    Press(remove, {5, 5});
    Release(remove, {5, 5});
    EXPECT_TRUE(PumpUntil([&] { return removes == 1; }));

    const QRect row2 = List().visualItemRect(List().topLevelItem(2));
    QTest::mouseDClick(List().viewport(), Qt::LeftButton, {}, row2.center());
    // Leaves three of the eight rows, so the lower end of the viewport is empty and the next
    // double click hits no row.
    controller_.SetFilter(KindEvent);
    QTest::mouseDClick(List().viewport(), Qt::LeftButton, {}, QPoint(20, List().viewport()->height() - 2));
    EXPECT_THAT(played, ElementsAre(2)) << "a double click beside the rows plays nothing";

    QWidget* close = panel_.Control(PlaylistDlg::kClose);
    Press(close, {5, 5});
    Release(close, {5, 5});
    EXPECT_TRUE(PumpUntil([&] { return closes == 1; }));
    // The close button hides the panel as well as reporting through onClosed; the panel object
    // lives on.
    EXPECT_FALSE(panel_.isVisible());
}

// A row's tool tip comes from the view, asked for the row under the cursor;
// beside the rows, or where the view has none, no tip is shown.
TEST_F(PlaylistPanel, ARowsToolTipIsAskedForThatRow) {
    controller_.OpenFolderPath(card_.path());
    std::vector<int> asked;
    panel_.rowTip = [&](int row) {
        asked.push_back(row);
        return row == 2 ? QStringLiteral("Trip of 3 recordings") : QString();
    };
    const auto hover = [&](QPoint at) {
        // A help event carries two positions: the local one finds the row and the global one
        // places the tip. Sending it directly avoids waiting for the hover delay.
        QHelpEvent help(QEvent::ToolTip, at, List().viewport()->mapToGlobal(at));
        QApplication::sendEvent(List().viewport(), &help);
    };
    hover(List().visualItemRect(List().topLevelItem(2)).center());
    EXPECT_TRUE(PumpUntil([] { return QToolTip::isVisible(); }));
    EXPECT_EQ(QToolTip::text().toStdString(), "Trip of 3 recordings");
    // Takes the first tip away, so it cannot be mistaken for one belonging to the next row.
    QToolTip::hideText();
    hover(List().visualItemRect(List().topLevelItem(1)).center());
    controller_.SetFilter(KindEvent);
    hover(QPoint(20, List().viewport()->height() - 2));
    // Row 1 was asked for but returned an empty text; the last hover, below the three event rows,
    // must not call rowTip at all.
    EXPECT_THAT(asked, ElementsAre(2, 1)) << "beside the rows nothing is asked";
}

TEST_F(PlaylistPanel, TheAddMenuSendsItsCommandToTheView) {
    std::vector<MenuItem> shown;
    ScreenPoint at;
    panel_.trackMenu = [&](std::span<const MenuItem> items, ScreenPoint p) -> std::optional<cmd::CommandId> {
        shown.assign(items.begin(), items.end());
        at = p;
        return cmd::kOpenFiles;
    };
    // The menu has to open at the cursor, not at the button, so this point is expected again in
    // the position passed to trackMenu.
    cursor_ = {333, 444};
    view_.messages.clear();
    QWidget* add = panel_.Control(PlaylistDlg::kAdd);
    Press(add, {5, 5});
    Release(add, {5, 5});
    ASSERT_TRUE(PumpUntil([&] { return shown.size() == 6u; }));
    EXPECT_EQ(std::pair(shown[0].command, shown[0].text), std::pair(cmd::kOpenFolder, ids::kStrMenuOpenFolder));
    EXPECT_EQ(std::pair(shown[1].command, shown[1].text), std::pair(cmd::kOpenFiles, ids::kStrMenuOpenFiles));
    EXPECT_EQ(std::pair(shown[2].command, shown[2].text), std::pair(cmd::kExportGpx, ids::kStrMenuExportGpx));
    EXPECT_EQ(std::pair(shown[3].command, shown[3].text), std::pair(cmd::kExportKml, ids::kStrMenuExportKml));
    EXPECT_EQ(std::pair(shown[4].command, shown[4].text), std::pair(cmd::kExportCsv, ids::kStrMenuExportCsv));
    // Nothing opened yet: "Recent" is there, disabled.
    EXPECT_EQ(shown[5].text, ids::kStrMenuRecent);
    EXPECT_FALSE(shown[5].enabled);
    EXPECT_EQ(std::pair(at.x, at.y), std::pair(333, 444));
    const auto commands = view_.Of(msg::WM_COMMAND);
    ASSERT_EQ(commands.size(), 1u);
    // The command id travels in the low word of wParam, as in a Windows WM_COMMAND message.
    EXPECT_EQ(LoWord(commands[0].wParam), cmd::kOpenFiles);
}

TEST_F(PlaylistPanel, ThePlayingRowIsPaintedInItsColours) {
    controller_.OpenFolderPath(card_.path());
    const auto rowPixel = [this](const QImage& shot, int row) {
        const QRect r = List().visualItemRect(List().topLevelItem(row));
        // The picture shows the whole list including its header, so the point is mapped from the
        // viewport to the list. Three pixels in is still plain background, left of the spot where
        // the sign is sampled in the test of the playing row's sign.
        return QColor(shot.pixel(List().viewport()->mapTo(&List(), QPoint(r.left() + 3, r.center().y()))));
    };
    // Playing starts with the row selected: the selection's colours win.
    ASSERT_TRUE(playback_.PlayRow(4));
    EXPECT_EQ(rowPixel(Grab(&List()), 4), kSelectedBackground);
    // The user selects another row: the playing one shows its own colours.
    const QRect other = List().visualItemRect(List().topLevelItem(2));
    // A real click changes the selection but not now_.currentIndex, so row 4 goes on playing while
    // row 2 is selected.
    QTest::mouseClick(List().viewport(), Qt::LeftButton, {}, other.center());
    const QImage shot = Grab(&List());
    EXPECT_EQ(rowPixel(shot, 2), kSelectedBackground);
    EXPECT_EQ(rowPixel(shot, 4), kPlayingBackground);
    EXPECT_EQ(rowPixel(shot, 3), kListBackground);
}

}  // namespace
}  // namespace lkv
