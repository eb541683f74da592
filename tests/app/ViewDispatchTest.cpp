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

using test::RecordingView;

struct Row {
    std::uint32_t number;
    const char* operation;
};

// Written out from the message and command tables of the program, not from
// the dispatch code.
constexpr Row kMessages[] = {
    {10002, "OpenFolderMessage"},     {10005, "FilterMenuMessage"},   {10006, "SortListMessage"},
    {10007, "ResetRenderersMessage"}, {10009, "ReadErrorMessage"},    {10010, "GraphSeekMessage"},
    {10011, "TogglePlayMessage"},     {10014, "DropBeginMessage"},    {10015, "DropItemMessage"},
    {10016, "DropEndMessage"},        {10019, "MaximizeMessage"},     {0x0114, "SliderMessage"},
    {0x0200, "EdgeDragMessage"},      {0x0202, "EdgeReleaseMessage"},  {10020, "PlayerKeyMessage"},
};

constexpr Row kCommands[] = {
    {20000, "CloseProgram"},
    {20001, "ToggleMaximized"},
    {20002, "Minimize"},
    {20005, "ToggleSensorPanel"},
    {20006, "ShowPlaylist"},
    {20007, "Previous"},
    {20008, "Play"},
    {20009, "Pause"},
    {20010, "Stop"},
    {20011, "Next"},
    {20012, "StepFrame"},
    {20013, "CaptureMenu"},
    {20015, "ToggleMapPanel"},
    {20021, "HomePage"},
    {20022, "CardDialog"},
    {20023, "Information"},
    {20024, "CameraSettings"},
    {20025, "AccidentReport"},
    {20026, "ResetVolume"},
    {20027, "ResetRate"},
    {20028, "ResetBrightness"},
    {20030, "ToggleLargeMap"},
    {32771, "FilterNormal"},
    {32772, "FilterEvent"},
    {32775, "FilterAll"},
    {32777, "OpenFolder"},
    {32778, "OpenFiles"},
    {32779, "CaptureFrame"},
    {32780, "PrintFrame"},
    {32781, "ExportGpx"},
    {32790, "ExportKml"},
    {32791, "ExportCsv"},
};

TEST(ViewDispatch, EveryMessageReachesItsOwnOperationOnce) {
    for (const Row& row : kMessages) {
        RecordingView view;
        const auto result = DispatchViewMessage(view, {row.number, 0, 0});
        ASSERT_TRUE(result.has_value()) << row.number;
        EXPECT_EQ(*result, 7);
        EXPECT_EQ(view.calls, std::vector<std::string>{row.operation}) << row.number;
    }
    EXPECT_EQ(MainViewMessageRoutes().size(), std::size(kMessages));
}

TEST(ViewDispatch, EveryCommandReachesItsOwnOperationOnce) {
    for (const Row& row : kCommands) {
        RecordingView view;
        EXPECT_TRUE(DispatchViewCommand(view, row.number));
        EXPECT_EQ(view.calls, std::vector<std::string>{row.operation}) << row.number;
    }
    EXPECT_EQ(MainViewCommandRoutes().size(), std::size(kCommands));
}

TEST(ViewDispatch, UnlistedNumbersDoNothing) {
    RecordingView view;
    // 20016 is accepted on purpose; the others are gaps in the buttons' range.
    for (std::uint32_t id :
         {19999u, 20003u, 20004u, 20014u, 20016u, 20017u, 20018u, 20019u, 20020u, 20029u, 20031u, 20035u, 20040u})
        EXPECT_TRUE(DispatchViewCommand(view, id)) << id;
    for (std::uint32_t id : {19998u, 20041u, 23001u, 32773u, 32776u}) EXPECT_FALSE(DispatchViewCommand(view, id)) << id;
    for (std::uint32_t number : {10003u, 10008u, 10012u, 10017u, 10018u, 2026u})
        EXPECT_FALSE(DispatchViewMessage(view, {number, 0, 0}).has_value()) << number;
    EXPECT_TRUE(view.calls.empty());
}

}  // namespace
}  // namespace lkv
