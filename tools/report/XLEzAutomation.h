// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// The small face of the automation that the report uses.

#include "XLAutomation.h"

namespace lkv {

// Forwards each call unchanged to a CXLAutomation held by value, so the office starts on
// construction and, if QuitApplication was not called, ends on destruction. A workbook must be
// open before cells, picture or saving; after QuitApplication those calls return false.
class CXLEzAutomation {
  public:
    // messages is kept by reference and must outlive this object.
    CXLEzAutomation(const AutomationSetup& setup, UserMessages& messages) : automation_(setup, messages) {}

    bool Started() const { return automation_.Started(); }
    bool OpenWorkbook(const std::filesystem::path& path) { return automation_.OpenWorkbook(path); }
    bool SetCellText(int column, int row, const std::string& text) {
        return automation_.SetCellText(column, row, text);
    }
    bool PastePicture(const ReportPicture& picture, double scaleX, double scaleY) {
        return automation_.PastePicture(picture, scaleX, scaleY);
    }
    bool SaveWorkbookAs(const std::filesystem::path& fileName) { return automation_.SaveWorkbookAs(fileName); }
    bool QuitApplication() { return automation_.QuitApplication(); }

  private:
    CXLAutomation automation_;
};

}  // namespace lkv
