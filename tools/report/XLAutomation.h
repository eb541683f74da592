// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// The spreadsheet automation: one office for one report, driven through the
// engine plugin, with the failure boxes the user sees when a call fails.

#include "EngineLoader.h"
#include "SpreadsheetEngine.h"
#include "media/CatalogueHost.h"

#include <filesystem>
#include <memory>
#include <string>

namespace lkv {

struct AutomationSetup {
    OfficeOptions office;
    std::filesystem::path plugin = DefaultEnginePlugin();
    // A running office to work in instead of starting one; quitting then only
    // closes the workbook and the office stays with its owner.
    SpreadsheetEngine* borrowed = nullptr;
};

class CXLAutomation {
  public:
    // Starts the office. A failure shows its box once; every later operation
    // then returns false without one.
    CXLAutomation(const AutomationSetup& setup, UserMessages& messages);
    ~CXLAutomation();
    CXLAutomation(const CXLAutomation&) = delete;
    CXLAutomation& operator=(const CXLAutomation&) = delete;

    bool Started() const { return engine_ != nullptr; }
    bool OpenWorkbook(const std::filesystem::path& path);
    bool SetCellText(int column, int row, const std::string& text);
    // Places the picture's top-left corner at C35.
    bool PastePicture(const ReportPicture& picture, double scaleX, double scaleY);
    bool SaveWorkbookAs(const std::filesystem::path& fileName);
    bool QuitApplication();

  private:
    void ShowFailure(const char* member, const EngineError& error);

    UserMessages& messages_;
    std::unique_ptr<SpreadsheetEngine> owned_;
    SpreadsheetEngine* engine_ = nullptr;
    bool workbook_ = false;
};

// The box text for a failed call, or empty when the failure shows none.
std::string AutomationFailureText(const char* member, const EngineError& error);

inline constexpr char kTextNoOffice[] = "Cannot obtain CLSID from ProgID";
inline constexpr char kTextCannotStartOffice[] = "Cannot start an instance of LibreOffice Calc for Automation.";

}  // namespace lkv
