// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// A saved accident report read back by tests/report/read_report.py (xlrd for
// the cells, the office's own xlsx export for the picture's anchor).

#include <algorithm>
#include <filesystem>
#include <map>
#include <sstream>
#include <string>
#include <vector>

#include "tests/support/Process.h"

namespace lkv::test {

struct ReportCells {
    std::map<std::string, std::string> text;  // "H12" -> UTF-8
    std::vector<std::string> pictures;        // "col row colOff rowOff cx cy w h"
    std::string At(const std::string& cell) const {
        const auto found = text.find(cell);
        return found == text.end() ? std::string("(missing)") : found->second;
    }
};

inline std::string FromHex(const std::string& hex) {
    std::string bytes;
    if (hex == "-") return bytes;
    for (std::size_t i = 0; i + 1 < hex.size(); i += 2) bytes.push_back(char(std::stoi(hex.substr(i, 2), nullptr, 16)));
    return bytes;
}

// python: the interpreter; reader: read_report.py; soffice: the office program.
inline ReportCells ReadReport(const std::string& python, const std::string& reader, const std::string& soffice,
                              const std::filesystem::path& report) {
    ReportCells cells;
    const ProcessResult read = RunProcess({python, reader, soffice, report.string()}, {.output = Stream::Capture});
    // Lines name the file by its name, which may hold spaces.
    const std::string name = report.filename().string();
    std::istringstream lines(read.output);
    std::string line;
    while (std::getline(lines, line)) {
        const std::size_t tagEnd = line.find(' ');
        if (tagEnd == std::string::npos || line.compare(tagEnd + 1, name.size(), name) != 0) continue;
        const std::string tag = line.substr(0, tagEnd);
        std::istringstream words(line.substr(tagEnd + 1 + name.size()));
        if (tag == "CELL") {
            std::string cell, kind, hex;
            words >> cell >> kind >> hex;
            cells.text[cell] = FromHex(hex);
        } else if (tag == "PICTURE") {
            std::string rest;
            std::getline(words, rest);
            cells.pictures.push_back(rest.substr(std::min(rest.size(), rest.find_first_not_of(' '))));
        }
    }
    return cells;
}

}  // namespace lkv::test
