#pragma once
// A main view that records which of its operations ran, for tests of what
// reaches the main view.

#include <string>
#include <vector>

#include "app/view/MainViewActions.h"

namespace lkv::test {

class RecordingView : public MainViewActions {
  public:
    std::vector<std::string> calls;

#define LKV_MESSAGE(name)                         \
    LResult name(const WindowMessage&) override { \
        calls.push_back(#name);                   \
        return 7;                                 \
    }
#define LKV_COMMAND(name) \
    void name() override { calls.push_back(#name); }
    LKV_MESSAGE(OpenFolderMessage)
    LKV_MESSAGE(FilterMenuMessage)
    LKV_MESSAGE(SortListMessage)
    LKV_MESSAGE(ResetRenderersMessage)
    LKV_MESSAGE(ReadErrorMessage)
    LKV_MESSAGE(GraphSeekMessage)
    LKV_MESSAGE(TogglePlayMessage)
    LKV_MESSAGE(DropBeginMessage)
    LKV_MESSAGE(DropItemMessage)
    LKV_MESSAGE(DropEndMessage)
    LKV_MESSAGE(MaximizeMessage)
    LKV_MESSAGE(SliderMessage)
    LKV_MESSAGE(PlayerKeyMessage)
    LKV_MESSAGE(EdgeDragMessage)
    LKV_MESSAGE(EdgeReleaseMessage)
    LKV_COMMAND(CloseProgram)
    LKV_COMMAND(ToggleMaximized)
    LKV_COMMAND(Minimize)
    LKV_COMMAND(ToggleSensorPanel)
    LKV_COMMAND(ShowPlaylist)
    LKV_COMMAND(Previous)
    LKV_COMMAND(Play)
    LKV_COMMAND(Pause)
    LKV_COMMAND(Stop)
    LKV_COMMAND(Next)
    LKV_COMMAND(StepFrame)
    LKV_COMMAND(CaptureMenu)
    LKV_COMMAND(ToggleMapPanel)
    LKV_COMMAND(HomePage)
    LKV_COMMAND(CardDialog)
    LKV_COMMAND(Information)
    LKV_COMMAND(CameraSettings)
    LKV_COMMAND(AccidentReport)
    LKV_COMMAND(ResetVolume)
    LKV_COMMAND(ResetRate)
    LKV_COMMAND(ResetBrightness)
    LKV_COMMAND(ToggleLargeMap)
    LKV_COMMAND(FilterNormal)
    LKV_COMMAND(FilterEvent)
    LKV_COMMAND(FilterAll)
    LKV_COMMAND(OpenFolder)
    LKV_COMMAND(OpenFiles)
    LKV_COMMAND(CaptureFrame)
    LKV_COMMAND(PrintFrame)
    LKV_COMMAND(ExportGpx)
    LKV_COMMAND(ExportKml)
    LKV_COMMAND(ExportCsv)
    LKV_COMMAND(LeaveFullScreen)
#undef LKV_MESSAGE
#undef LKV_COMMAND
};

}  // namespace lkv::test
