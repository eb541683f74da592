/*
 * Lists a folder's files in a repeatable order, and names the folders of a card that are scanned
 * one after another.
 */
#include "app/view/playlist/PlaylistFolderScan.h"

#include <algorithm>
#include <system_error>

#include "media/DataDirStruct.h"

namespace lkv {

std::vector<std::filesystem::path> FilesInNameOrder(const std::filesystem::path& folder) {
    struct Named {
        std::string key;
        std::filesystem::path path;
    };
    std::vector<Named> files;
    std::error_code ec;
    // An error from opening or advancing ends the loop; the names gathered until then are still
    // sorted and returned.
    for (std::filesystem::directory_iterator it(folder, ec), end; !ec && it != end; it.increment(ec)) {
        // A separate error code, so that one entry whose type cannot be read is kept as a file and
        // does not end the whole listing.
        std::error_code typeError;
        if (it->is_directory(typeError)) continue;
        const std::string name = it->path().filename().native();
        files.push_back({LowerName(name), it->path()});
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

std::vector<std::filesystem::path> CardFolders(const std::filesystem::path& folder) {
    std::vector<std::filesystem::path> folders{folder};
    // The order here is the scan order: the root's files come before Event's, and Event's before
    // Normal's.
    for (const char* sub : {"Event", "Normal"})
        if (auto path = FindSubfolderIgnoringCase(folder, sub)) folders.push_back(std::move(*path));
    return folders;
}

}  // namespace lkv
