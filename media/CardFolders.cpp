// SPDX-License-Identifier: GPL-3.0-or-later
#include "media/CardFolders.h"

#include <algorithm>
#include <system_error>

namespace lkv {

// Finds a card's folders and files in an order that does not depend on how the file system returns
// them. CardFolders starts with the given folder and adds the subfolders that
// FindSubfolderIgnoringCase finds; callers then pass each folder to FilesInNameOrder. LowerName
// supplies the caseless key for both kinds of comparison. Directory errors go into error codes,
// and a loop ends at the first one with what it has gathered.
std::string LowerName(std::string_view name) {
    std::string lowered(name);
    std::transform(lowered.begin(), lowered.end(), lowered.begin(),
                   [](char c) { return (c >= 'A' && c <= 'Z') ? char(c - 'A' + 'a') : c; });
    return lowered;
}

std::optional<std::filesystem::path> FindSubfolderIgnoringCase(const std::filesystem::path& folder,
                                                               std::string_view wanted) {
    std::error_code ec;
    std::optional<std::filesystem::path> best;
    const std::string loweredWanted = LowerName(wanted);
    for (std::filesystem::directory_iterator it(folder, ec), end; !ec && it != end; it.increment(ec)) {
        const std::string name = it->path().filename().native();
        // Kept apart from ec, so that one entry whose type cannot be read is skipped without
        // ending the search.
        std::error_code typeError;
        if (LowerName(name) != loweredWanted || !it->is_directory(typeError)) continue;
        if (name == wanted) return it->path();
        // Of several inexact spellings the smallest in byte order wins, whatever order the
        // directory returns: for "Event", "EVENT" beats "event".
        if (!best || name < best->filename().native()) best = it->path();
    }
    return best;
}

std::vector<std::filesystem::path> CardFolders(const std::filesystem::path& folder) {
    std::vector<std::filesystem::path> folders{folder};
    for (const char* sub : {"Event", "Normal"})
        if (auto path = FindSubfolderIgnoringCase(folder, sub)) folders.push_back(std::move(*path));
    return folders;
}

std::vector<std::filesystem::path> FilesInNameOrder(const std::filesystem::path& folder) {
    struct Named {
        std::string key;
        std::filesystem::path path;
    };
    std::vector<Named> files;
    std::error_code ec;
    for (std::filesystem::directory_iterator it(folder, ec), end; !ec && it != end; it.increment(ec)) {
        std::error_code typeError;
        // An entry whose type cannot be read counts as a file and stays in the list.
        if (it->is_directory(typeError)) continue;
        files.push_back({LowerName(it->path().filename().native()), it->path()});
    }
    // Names that differ only in case keep a fixed order too.
    std::ranges::sort(files, [](const Named& a, const Named& b) {
        return a.key != b.key ? a.key < b.key : a.path.filename().native() < b.path.filename().native();
    });
    std::vector<std::filesystem::path> paths;
    paths.reserve(files.size());
    for (Named& f : files) paths.push_back(std::move(f.path));
    return paths;
}

}  // namespace lkv
