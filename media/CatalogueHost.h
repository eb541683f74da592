// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// What the catalogue needs from the program around it: a list to append rows
// to, the resource module's texts, and a way to tell the user something.

#include "platform/LanguageIds.h"
#include "platform/StringIds.h"

#include <string>

namespace lkv {

struct RecordingRow {
    std::string kindText;   // item text and column 1
    std::string startTime;  // column 2, "YYYY-MM-DD HH:MM"
    std::string name;       // the key of the row's catalogue element: the lower-cased file name
    std::string fileName;   // column 3: the file name as the card spells it
};

class RecordingRowSink {
  public:
    virtual ~RecordingRowSink() = default;
    virtual void AppendRow(const RecordingRow& row) = 0;
    virtual void RemoveAllRows() = 0;
};

class StringSource {
  public:
    virtual ~StringSource() = default;
    // Empty when the string does not exist in that language.
    virtual std::string LoadText(ids::StringId id, LanguageId language) const = 0;
};

class UserMessages {
  public:
    virtual ~UserMessages() = default;
    virtual void ShowMessage(const std::string& text) = 0;
};

}  // namespace lkv
