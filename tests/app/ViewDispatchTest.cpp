// SPDX-License-Identifier: GPL-3.0-or-later
// The main view's dispatch tables against the program's message and command
// numbers: each listed number reaches its own operation, once; the rest of
// the accepted range does nothing.

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "app/view/ViewDispatch.h"
#include "tests/app/RecordingView.h"

namespace lkv {
namespace {

using test::RecordingTargets;

// Each row pairs a number with the text that a RecordingTargets logs when the dispatch calls one
// of its operations. The tests send every row's number through DispatchViewMessage or
// DispatchViewCommand and compare the log with the expected text. A new RecordingTargets per row
// keeps one row's calls out of the next row's check. Comparing the route tables' sizes with the
// row counts covers the other direction, so a route added without a row here fails too.
struct Row {
    std::uint32_t number;
    const char* operation;
};

// Its address travels inside an LParam, so it needs static storage: the rows outlive the call to
// Messages() that builds them.
constexpr char kDropped[] = "/media/card/Event/A.mp4";

// The operation is a std::string because some rows build it at run time. The result is what the
// dispatch must return, 0 unless the row names another value.
struct MessageRow {
    WindowMessage message;
    std::string operation;
    LResult result = 0;
};

// Written out from the message and command tables of the program, not from
// the dispatch code. Each message carries parameters its operation decodes.
std::vector<MessageRow> Messages() {
    const LParam dropped = reinterpret_cast<LParam>(kDropped);
    // Coordinates are packed as two halves of one LParam and must come out signed: -5 read back as
    // an unsigned 16-bit half would be 65531. The slider row uses position 90000, which does not
    // fit 16 bits, and expects the packed value to arrive whole after the LParam.
    return {
        {{10002, 0, dropped}, std::string("playlist.OpenFolderPath ") + kDropped},
        {{10005, 0, MakeLParam(-5, 300)}, "playlist.FilterMenu -5,300"},
        {{10006, 0, MakeLParam(40, -2)}, "playlist.Sort 40,-2"},
        {{10007, 0, 0}, "playback.OnResetRenderers"},
        {{10009, 3, 1234}, "playback.OnReadError 3 1234"},
        {{10010, 0, 6500}, "playback.OnGraphSeek 6500"},
        {{10011, 0, 0}, "playback.TogglePlay"},
        {{10014, 0, 0}, "view.TakeFocus|playlist.DropBegin"},
        {{10015, 1, dropped}, std::string("playlist.DropItem ") + kDropped + " folder"},
        {{10016, 0, 0}, "playlist.DropEnd"},
        {{10019, 0, 0}, "view.ToggleMaximized"},
        {{0x0114, MakeScrollWParam(8, 90000), 4096}, "playing.OnSlider 4096 " + std::to_string(MakeScrollWParam(8, 90000))},
        {{0x0200, 1, 0}, "view.EdgeDragMessage", 7},
        {{0x0202, 0, 0}, "view.EdgeReleaseMessage", 7},
        {{10020, 2, 0}, "keys.OnKeyMessage 2"},
    };
}

// Keeps order and repeats, so an operation called twice gives "x|x" and fails, and message 10014
// must take the focus before the drop begins.
std::string Joined(const std::vector<std::string>& calls) {
    std::string joined;
    for (const std::string& call : calls) joined += (joined.empty() ? "" : "|") + call;
    return joined;
}

// The three SetFilter commands share one operation and differ only in the argument, so the
// expected text includes it.
constexpr Row kCommands[] = {
    {20000, "view.CloseProgram"},
    {20001, "view.ToggleMaximized"},
    {20002, "view.Minimize"},
    {20005, "view.ToggleSensorPanel"},
    {20006, "view.ShowPlaylist"},
    {20007, "playback.Previous"},
    {20008, "playback.Play"},
    {20009, "playback.Pause"},
    {20010, "playback.Stop"},
    {20011, "playback.Next"},
    {20012, "playback.Step"},
    {20013, "tools.CaptureMenu"},
    {20015, "view.ToggleMapPanel"},
    {20021, "tools.HomePage"},
    {20022, "tools.CardDialog"},
    {20023, "tools.Information"},
    {20024, "tools.CameraSettings"},
    {20025, "view.AccidentReport"},
    {20026, "playback.ResetVolume"},
    {20027, "playback.ResetRate"},
    {20028, "playback.ResetBrightness"},
    {20030, "view.ToggleLargeMap"},
    {32771, "playlist.SetFilter 2"},
    {32772, "playlist.SetFilter 4"},
    {32775, "playlist.SetFilter 127"},
    {32777, "playlist.OpenFolderCommand"},
    {32778, "playlist.OpenFilesCommand"},
    {32779, "tools.CaptureFrame"},
    {32780, "tools.PrintFrame"},
    {32781, "tools.ExportGpx"},
    {32800, "tools.ExportKml"},
    {32801, "tools.ExportCsv"},
};

TEST(ViewDispatch, EveryMessageReachesItsOwnOperationOnce) {
    const std::vector<MessageRow> rows = Messages();
    for (const MessageRow& row : rows) {
        RecordingTargets targets;
        const auto result = DispatchViewMessage(targets, row.message);
        // Must be an ASSERT: the next line dereferences the result, which is undefined for an
        // empty optional.
        ASSERT_TRUE(result.has_value()) << row.message.number;
        EXPECT_EQ(*result, row.result) << row.message.number;
        EXPECT_EQ(Joined(targets.calls), row.operation) << row.message.number;
    }
    EXPECT_EQ(MainViewMessageRoutes<RecordingTargets>().size(), rows.size());
}

TEST(ViewDispatch, DropsWithoutAPathReachNothing) {
    RecordingTargets targets;
    // A zero LParam is a null path. The message still counts as handled and returns a value, but
    // no operation may run.
    EXPECT_TRUE(DispatchViewMessage(targets, {10015, 1, 0}).has_value());
    EXPECT_TRUE(targets.calls.empty());
}

TEST(ViewDispatch, EveryCommandReachesItsOwnOperationOnce) {
    for (const Row& row : kCommands) {
        RecordingTargets targets;
        EXPECT_TRUE(DispatchViewCommand(targets, row.number));
        EXPECT_EQ(targets.calls, std::vector<std::string>{row.operation}) << row.number;
    }
    EXPECT_EQ(MainViewCommandRoutes<RecordingTargets>().size(), std::size(kCommands));
}

TEST(ViewDispatch, UnlistedNumbersDoNothing) {
    // One target serves all three loops, so the empty log checked at the end covers every number
    // sent.
    RecordingTargets targets;
    // 20016 is accepted on purpose; the others are gaps in the buttons' range.
    for (std::uint32_t id :
         {19999u, 20003u, 20004u, 20014u, 20016u, 20017u, 20018u, 20019u, 20020u, 20029u, 20031u, 20035u, 20040u})
        EXPECT_TRUE(DispatchViewCommand(targets, id)) << id;
    // The return value tells whether a number is accepted, not whether something ran: 20040 gives
    // true without a call, 20041 gives false.
    for (std::uint32_t id : {19998u, 20041u, 23001u, 32773u, 32776u})
        EXPECT_FALSE(DispatchViewCommand(targets, id)) << id;
    // Messages have no such silent range: an unlisted number inside the 10000s returns no value at
    // all.
    for (std::uint32_t number : {10003u, 10008u, 10012u, 10017u, 10018u, 2026u})
        EXPECT_FALSE(DispatchViewMessage(targets, {number, 0, 0}).has_value()) << number;
    EXPECT_TRUE(targets.calls.empty());
}

}  // namespace
}  // namespace lkv
