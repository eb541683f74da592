// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// What the report needs from a spreadsheet application. The office-backed
// implementation lives in a plugin loaded on first use, so the program starts
// and runs without an office installed.

#include <chrono>
#include <cstddef>
#include <filesystem>
#include <stop_token>
#include <string>
#include <vector>

namespace lkv {

// An encoded picture (PNG or BMP) and the size it is placed at, in pixels at 96 dpi.
struct ReportPicture {
    std::vector<std::byte> encoded;
    int widthPx = 0;
    int heightPx = 0;
};

struct OfficeOptions {
    // Folder holding the office's "soffice" launcher and "fundamentalrc".
    std::filesystem::path programFolder = "/usr/lib/libreoffice/program";
    // Where the office's private profile folders are made; empty = the temp folder.
    std::filesystem::path profileParent;
    // Deadlines after which the office's process group is ended and the call fails.
    std::chrono::milliseconds startDeadline{120'000};
    std::chrono::milliseconds callDeadline{60'000};
    // A stop request ends the office's process group at once; the call in
    // progress and every later one fail as if the office were lost.
    std::stop_token stop;
};

enum class EngineErrorKind {
    None,
    OfficeMissing,  // no launcher in the program folder, or the plugin cannot load
    StartFailed,    // launched but never answered, or the runtime could not start
    Lost,           // the office ended, or was ended by the watchdog, during the call
    Application,    // the office raised an error; description says which
    NotReady,       // no office, workbook or worksheet to work on
};

struct EngineError {
    EngineErrorKind kind = EngineErrorKind::None;
    std::string description;
};

class SpreadsheetEngine {
  public:
    virtual ~SpreadsheetEngine() = default;

    // Starts the office headless with a private profile and connects to it.
    virtual bool Start(const OfficeOptions& options, EngineError& error) = 0;
    // Loads the workbook hidden, as a template, with the "MS Excel 97" filter;
    // its first worksheet becomes current and the previous workbook is closed.
    virtual bool OpenWorkbook(const std::filesystem::path& path, EngineError& error) = 0;
    // Column and row count from 1. The text is stored as text, never parsed.
    virtual bool SetCellText(int column, int row, const std::string& utf8Text, EngineError& error) = 0;
    // Places the picture with its top-left corner at the cell, at its own size
    // times the scales (a zero scale leaves the size as it is).
    virtual bool PastePicture(const ReportPicture& picture, int column, int row, double scaleX, double scaleY,
                              EngineError& error) = 0;
    // Stores the current workbook with the "MS Excel 97" filter.
    virtual bool SaveWorkbookAs(const std::filesystem::path& path, EngineError& error) = 0;
    // Closes the current workbook; the office keeps running.
    virtual void CloseWorkbook() = 0;
    // Ends the office and every process of its group; removes the profile.
    // Safe to call more than once and after the office was lost.
    virtual bool Quit(EngineError& error) = 0;

    virtual bool Running() const = 0;
    // The office's process group, or -1 when none was started.
    virtual int ProcessGroup() const = 0;
};

}  // namespace lkv

// Entry point of the plugin. Returns null when abiVersion does not match.
inline constexpr int kSpreadsheetEngineAbi = 2;
extern "C" lkv::SpreadsheetEngine* lkv_CreateSpreadsheetEngine(int abiVersion);
using LkvCreateSpreadsheetEngineFn = lkv::SpreadsheetEngine* (*)(int);
