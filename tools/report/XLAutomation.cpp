// SPDX-License-Identifier: GPL-3.0-or-later
#include "XLAutomation.h"

#include <cstdio>

namespace lkv {

// Drives one spreadsheet engine for a report, either loaded and started here or lent by the
// caller, and turns engine errors into box texts. owned_ is set only for an engine this object
// must end, while engine_ points at the one in use and is null after a failed start or a quit.
// Opening a workbook sets workbook_, which writing cells, pasting and saving require.
std::string AutomationFailureText(const char* member, const EngineError& error) {
    char text[1024];
    switch (error.kind) {
        case EngineErrorKind::None:
        case EngineErrorKind::NotReady:
        case EngineErrorKind::OfficeMissing:
        // The empty text tells ShowFailure to show nothing; failed starts get their box from the
        // constructor.
        case EngineErrorKind::StartFailed: return {};
        case EngineErrorKind::Lost: std::snprintf(text, sizeof text, "%s: Unknown error occured.", member); return text;
        case EngineErrorKind::Application:
            // UNO errors carry a description but no number.
            std::snprintf(text, sizeof text, "%s: Error %d: %s", member, 0,
                          error.description.empty() ? "<<No Description>>" : error.description.c_str());
            return text;
    }
    return {};
}

CXLAutomation::CXLAutomation(const AutomationSetup& setup, UserMessages& messages) : messages_(messages) {
    if (setup.borrowed) {
        if (setup.borrowed->Running())
            engine_ = setup.borrowed;
        else
            messages_.ShowMessage(kTextCannotStartOffice);
        return;
    }
    std::string why;
    owned_ = LoadSpreadsheetEngine(setup.plugin, why);
    if (!owned_) {
        messages_.ShowMessage(kTextNoOffice);
        return;
    }
    EngineError error;
    if (!owned_->Start(setup.office, error)) {
        messages_.ShowMessage(error.kind == EngineErrorKind::OfficeMissing ? kTextNoOffice : kTextCannotStartOffice);
        // With the engine dropped and engine_ still null, the destructor has nothing to quit or
        // close.
        owned_.reset();
        return;
    }
    engine_ = owned_.get();
}

// After QuitApplication both pointers are null and this does nothing.
CXLAutomation::~CXLAutomation() {
    // Even when the report never quit, no office process may outlive it.
    if (owned_) {
        EngineError ignored;
        owned_->Quit(ignored);
    } else if (engine_ && workbook_) {
        engine_->CloseWorkbook();
    }
}

void CXLAutomation::ShowFailure(const char* member, const EngineError& error) {
    const std::string text = AutomationFailureText(member, error);
    if (!text.empty()) messages_.ShowMessage(text);
}

bool CXLAutomation::OpenWorkbook(const std::filesystem::path& path) {
    if (!engine_ || path.empty()) return false;
    EngineError error;
    // A failure here shows no box; the caller learns of it from the result alone, as with pasting
    // and saving.
    if (!engine_->OpenWorkbook(path, error)) return false;
    workbook_ = true;
    return true;
}

bool CXLAutomation::SetCellText(int column, int row, const std::string& text) {
    // Empty text is refused without a box, so false does not imply that the user was told
    // something.
    if (!engine_ || !workbook_ || text.empty()) return false;
    EngineError error;
    if (engine_->SetCellText(column, row, text, error)) return true;
    ShowFailure("Value", error);
    return false;
}

bool CXLAutomation::PastePicture(const ReportPicture& picture, double scaleX, double scaleY) {
    if (!engine_ || !workbook_) return false;
    EngineError error;
    return engine_->PastePicture(picture, 3, 35, scaleX, scaleY, error);
}

bool CXLAutomation::SaveWorkbookAs(const std::filesystem::path& fileName) {
    if (!engine_ || !workbook_) return false;
    EngineError error;
    return engine_->SaveWorkbookAs(fileName, error);
}

bool CXLAutomation::QuitApplication() {
    // Never started or already quit counts as success, so a second call is harmless.
    if (!engine_) return true;
    if (owned_) {
        EngineError error;
        // A failed quit shows its box, but the engine is released all the same and the result
        // stays true.
        if (!owned_->Quit(error)) ShowFailure("Quit", error);
        owned_.reset();
    } else if (workbook_) {
        engine_->CloseWorkbook();
    }
    // For an owned engine this pointer would dangle after the reset above.
    engine_ = nullptr;
    workbook_ = false;
    return true;
}

}  // namespace lkv
