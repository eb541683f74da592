// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// Doubles for the report's collaborators: a spreadsheet that records what it
// is asked, and an address lookup with a scripted answer.

#include "tools/report/AddressLookup.h"
#include "tools/report/SpreadsheetEngine.h"

#include <functional>
#include <string>
#include <vector>

namespace lkv::testing {

// Stands in for the office in the report tests: the report drives it through the SpreadsheetEngine
// interface, and it keeps a text line per workbook call in calls. Opening, cells, pictures and
// saving pass through Record, which notes the call first and then refuses it if it starts with
// failOn, so refused calls are listed too. Saving goes on to the replaceable Write, which decides
// whether a file appears. The list grows over several reports until a test clears it.
class RecordingEngine final : public SpreadsheetEngine {
  public:
    std::vector<std::string> calls;  // "open <path>", "cell <col> <row> <text>", "picture ...", "save <path>"
    std::string failOn;              // a call whose text starts with this fails
    bool running = true;
    EngineErrorKind failureKind = EngineErrorKind::Application;

    bool Start(const OfficeOptions&, EngineError&) override { return true; }
    bool OpenWorkbook(const std::filesystem::path& path, EngineError& error) override {
        // Just the file name is noted, so expectations do not depend on the temporary folder.
        return Record("open " + path.filename().string(), error);
    }
    bool SetCellText(int column, int row, const std::string& text, EngineError& error) override {
        return Record("cell " + std::to_string(column) + " " + std::to_string(row) + " " + text, error);
    }
    bool PastePicture(const ReportPicture& picture, int column, int row, double sx, double sy,
                      EngineError& error) override {
        // std::to_string prints six decimals, so a scale of 1 reads "1.000000".
        return Record("picture " + std::to_string(column) + " " + std::to_string(row) + " " +
                          std::to_string(picture.widthPx) + "x" + std::to_string(picture.heightPx) + " " +
                          std::to_string(sx) + " " + std::to_string(sy),
                      error);
    }
    bool SaveWorkbookAs(const std::filesystem::path& path, EngineError& error) override {
        // A refused save leaves savedTo as it was and does not reach Write.
        if (!Record("save", error)) return false;
        savedTo = path;
        return Write(path);
    }
    void CloseWorkbook() override { calls.push_back("close"); }
    bool Quit(EngineError&) override { return true; }
    bool Running() const override { return running; }
    int ProcessGroup() const override { return -1; }

    std::filesystem::path savedTo;
    // By default it reports success without making a file; a test that looks for the stored file
    // must replace it.
    std::function<bool(const std::filesystem::path&)> Write = [](const std::filesystem::path&) { return true; };

  private:
    bool Record(const std::string& call, EngineError& error) {
        calls.push_back(call);
        // An empty failOn would be a prefix of any call, so it is taken to mean that nothing
        // fails.
        if (!failOn.empty() && call.rfind(failOn, 0) == 0) {
            error = {failureKind, "refused"};
            return false;
        }
        return true;
    }
};

// Returns the same answer for any position and notes which database was asked; onFind, if set,
// runs before the answer is given.
class ScriptedLookup final : public AddressLookup {
  public:
    AddressAnswer answer;
    std::function<void()> onFind;
    std::vector<std::filesystem::path> asked;

    AddressAnswer Find(const std::filesystem::path& database, const GpsTrackPoint&) override {
        asked.push_back(database);
        if (onFind) onFind();
        return answer;
    }
};

// Valid covers the status and sentence flags alone; the position is not checked. The micro parts
// are millionths of a degree.
inline GpsTrackPoint ValidFix(int latDegrees, int latMicro, char ns, int lonDegrees, int lonMicro, char ew) {
    GpsTrackPoint p;
    p.status = 'A';
    p.isRmc = 1;
    p.northSouth = ns;
    p.eastWest = ew;
    p.latDegrees = latDegrees;
    p.latMicro = latMicro;
    p.lonDegrees = lonDegrees;
    p.lonMicro = lonMicro;
    return p;
}

}  // namespace lkv::testing
