#pragma once
// What the main view does for each of its private messages and commands.
// The view implements it by calling its controllers; the dispatch tables
// (ViewDispatch.h) map numbers onto these operations.

#include "platform/messages/WindowMessage.h"

namespace lkv {

class MainViewActions {
  public:
    virtual ~MainViewActions() = default;

    // Private messages.
    virtual LResult OpenFolderMessage(const WindowMessage& m) = 0;      // 10002
    virtual LResult FilterMenuMessage(const WindowMessage& m) = 0;      // 10005
    virtual LResult SortListMessage(const WindowMessage& m) = 0;        // 10006
    virtual LResult ResetRenderersMessage(const WindowMessage& m) = 0;  // 10007
    virtual LResult ReadErrorMessage(const WindowMessage& m) = 0;       // 10009
    virtual LResult GraphSeekMessage(const WindowMessage& m) = 0;       // 10010
    virtual LResult TogglePlayMessage(const WindowMessage& m) = 0;      // 10011
    virtual LResult DropBeginMessage(const WindowMessage& m) = 0;       // 10014
    virtual LResult DropItemMessage(const WindowMessage& m) = 0;        // 10015
    virtual LResult DropEndMessage(const WindowMessage& m) = 0;         // 10016
    virtual LResult MaximizeMessage(const WindowMessage& m) = 0;        // 10019
    virtual LResult SliderMessage(const WindowMessage& m) = 0;          // WM_HSCROLL
    virtual LResult PlayerKeyMessage(const WindowMessage& m) = 0;       // 10020
    // A frame-style static forwards the mouse while one of its edges is dragged.
    virtual LResult EdgeDragMessage(const WindowMessage& m) = 0;     // WM_MOUSEMOVE
    virtual LResult EdgeReleaseMessage(const WindowMessage& m) = 0;  // WM_LBUTTONUP

    // Commands.
    virtual void CloseProgram() = 0;
    virtual void ToggleMaximized() = 0;
    virtual void Minimize() = 0;
    virtual void ToggleSensorPanel() = 0;
    virtual void ShowPlaylist() = 0;
    virtual void Previous() = 0;
    virtual void Play() = 0;
    virtual void Pause() = 0;
    virtual void Stop() = 0;
    virtual void Next() = 0;
    virtual void StepFrame() = 0;
    virtual void CaptureMenu() = 0;
    virtual void ToggleMapPanel() = 0;
    virtual void HomePage() = 0;
    virtual void CardDialog() = 0;
    virtual void Information() = 0;
    virtual void CameraSettings() = 0;
    virtual void AccidentReport() = 0;
    virtual void ResetVolume() = 0;
    virtual void ResetRate() = 0;
    virtual void ResetBrightness() = 0;
    virtual void ToggleLargeMap() = 0;
    virtual void FilterNormal() = 0;
    virtual void FilterEvent() = 0;
    virtual void FilterAll() = 0;
    virtual void OpenFolder() = 0;
    virtual void OpenFiles() = 0;
    virtual void CaptureFrame() = 0;
    virtual void PrintFrame() = 0;
    virtual void ExportGpx() = 0;
    virtual void ExportKml() = 0;
    virtual void ExportCsv() = 0;

    // Not a command of its own: Escape in full screen.
    virtual void LeaveFullScreen() = 0;
};

}  // namespace lkv
