// SPDX-License-Identifier: GPL-3.0-or-later
#include "Commands.h"
#include "EnglishStrings.h"
#include "JsonWriter.h"

#include "media/DataDirStruct.h"

#include <iostream>
#include <vector>

namespace lkv::inspect {

namespace {

// Lists a recording folder as JSON: first the rows a playlist would show under the given options,
// then the catalogue's own entries. DataDirStruct does the reading and hands its rows to
// CollectedRows, which keeps them in memory until the JSON is written. What it has to tell the
// user goes through MessagesToStderr, so that standard output holds nothing but JSON. The folder
// must be opened before the list is filled with the mask, order and grouping from the command
// line.
class CollectedRows final : public RecordingRowSink {
  public:
    void AppendRow(const RecordingRow& row) override { rows.push_back(row); }
    void RemoveAllRows() override { rows.clear(); }
    std::vector<RecordingRow> rows;
};

class MessagesToStderr final : public UserMessages {
  public:
    void ShowMessage(const std::string& text) override { std::cerr << "lkv-inspect: " << text << '\n'; }
};

}  // namespace

int InspectCard(Args args) {
    std::optional<std::filesystem::path> folder;
    std::uint32_t mask = kKindMaskAll;
    bool ascending = true, grouped = false;
    for (std::size_t i = 0; i < args.size(); ++i) {
        if (args[i] == "--descending") {
            ascending = false;
        } else if (args[i] == "--grouped") {
            grouped = true;
        } else if (args[i] == "--mask") {
            // Steps onto the value first; "--mask" as the last word has none and ends here, before
            // args[i] is read out of range.
            if (++i == args.size()) return UsageError("--mask needs 127, 2 or 4");
            if (args[i] == "127")
                mask = kKindMaskAll;
            else if (args[i] == "2")
                mask = KindNormal;
            else if (args[i] == "4")
                mask = KindEvent;
            else
                return UsageError("--mask takes 127, 2 or 4");
        } else if (!folder && !args[i].starts_with("--")) {
            folder = args[i];
        } else {
            return UsageError("card: unexpected argument '" + args[i] + "'");
        }
    }
    if (!folder) return UsageError("card takes a FOLDER");
    std::error_code ec;
    // The error_code overload does not throw: a path that is missing or cannot be examined gives
    // false and the message below.
    if (!std::filesystem::is_directory(*folder, ec)) {
        std::cerr << "lkv-inspect: " << folder->native() << " is not a readable folder\n";
        return kExitBadInput;
    }

    // Declared before the catalogue, which is given both helpers, so they are destroyed after it.
    const EnglishKindTexts strings;
    MessagesToStderr messages;
    DataDirStruct catalogue(strings, messages);
    CollectedRows rows;
    catalogue.OpenFolder(*folder, rows);
    // The options apply to a refill, as the playlist does it.
    rows.RemoveAllRows();
    // The rows were cleared just before, so rows added while the folder was opened, without these
    // options, cannot mix with the ones added here.
    catalogue.FillList(rows, mask, ascending, grouped);

    JsonWriter json(std::cout);
    json.BeginObject();
    json.Key("rows").BeginArray();
    // Rows keep the order in which they were appended, which is how --descending and --grouped
    // show in the output.
    for (const RecordingRow& row : rows.rows) {
        json.BeginObject();
        json.Key("kind").String(row.kindText);
        json.Key("time").String(row.startTime);
        json.Key("name").String(row.name);
        json.EndObject();
    }
    json.EndArray();
    json.Key("entries").BeginArray();
    // Taken from the catalogue and not from the collected rows, so this loop applies no mask,
    // order or grouping of its own.
    for (const auto& [name, entry] : catalogue.Entries()) {
        json.BeginObject();
        json.Key("name").String(name);
        json.Key("path").String(entry.path.native());
        json.Key("kindFlags").Int(entry.kindFlags);
        json.Key("year").Int(entry.year);
        json.Key("month").Int(entry.month);
        json.Key("day").Int(entry.day);
        json.Key("hour").Int(entry.hour);
        json.Key("minute").Int(entry.minute);
        json.Key("second").Int(entry.second);
        json.Key("containerKind").Int(entry.containerKind);
        json.EndObject();
    }
    json.EndArray();
    json.EndObject();
    std::cout << '\n';
    return kExitOk;
}

}  // namespace lkv::inspect
