// SPDX-License-Identifier: GPL-3.0-or-later
#include "platform/resmodule/ResourceModule.h"

#include "platform/text/Unicode.h"

#include <algorithm>
#include <fstream>
#include <system_error>

namespace lkv {

namespace {

// A crafted tree can point many entries at the same subdirectory; these caps
// keep the index small whatever the file says.
constexpr std::size_t kMaxEntries = 1u << 16;
// Counts every directory entry read, also those that yield no resource and so never count towards
// kMaxEntries.
constexpr std::size_t kMaxVisits = 1u << 20;

// In an entry's target this bit marks a subdirectory; in its key it marks the offset of a name
// string.
constexpr std::uint32_t kSubdirectoryBit = 0x80000000u;

// Bounds-checked little-endian view of a byte range.
class Bytes {
  public:
    explicit Bytes(std::span<const std::uint8_t> data) : data_(data) {}

    std::size_t size() const { return data_.size(); }
    // Compares length with what is left instead of adding it to offset, so huge values cannot
    // wrap. With 10 bytes, offset 8 and length 4 fail because 4 > 2; length 0 at offset 10 passes.
    bool Has(std::uint64_t offset, std::uint64_t length) const {
        return offset <= data_.size() && length <= data_.size() - offset;
    }
    std::optional<std::uint16_t> U16(std::uint64_t offset) const {
        if (!Has(offset, 2)) return std::nullopt;
        return static_cast<std::uint16_t>(data_[offset] | (data_[offset + 1] << 8));
    }
    std::optional<std::uint32_t> U32(std::uint64_t offset) const {
        if (!Has(offset, 4)) return std::nullopt;
        // Widened before the shifts, since a byte promoted to int could be shifted into the sign
        // bit by 24.
        return static_cast<std::uint32_t>(data_[offset]) | (static_cast<std::uint32_t>(data_[offset + 1]) << 8) |
               (static_cast<std::uint32_t>(data_[offset + 2]) << 16) |
               (static_cast<std::uint32_t>(data_[offset + 3]) << 24);
    }
    // Does not check the range itself: the caller must have proved that it lies inside the data.
    std::span<const std::uint8_t> Sub(std::uint64_t offset, std::uint64_t length) const {
        return data_.subspan(offset, length);
    }

  private:
    std::span<const std::uint8_t> data_;
};

struct Section {
    std::uint32_t virtualAddress = 0;
    std::uint32_t rawSize = 0;  // bytes present in the file (never beyond it)
    std::uint32_t rawOffset = 0;
};

struct Image {
    std::vector<Section> sections;
    std::uint32_t resourceRva = 0;
    std::uint32_t resourceSize = 0;
};

std::nullopt_t Fail(std::string* error, const char* why) {
    if (error) *error = why;
    return std::nullopt;
}

// Each dereferenced read below relies on a Has check made before it; a new field needs its range
// covered in the same way.
std::optional<Image> ReadHeaders(const Bytes& file, std::string* error) {
    if (!file.Has(0, 0x40) || *file.U16(0) != 0x5A4D) return Fail(error, "not a PE module (no MZ header)");
    const std::uint32_t pe = *file.U32(0x3C);
    // 24 bytes are the 4-byte signature and the 20-byte file header, which holds the two counts
    // read next.
    if (!file.Has(pe, 24) || *file.U32(pe) != 0x00004550u) return Fail(error, "not a PE module (no PE header)");
    const std::uint16_t sectionCount = *file.U16(pe + 6);
    const std::uint16_t optionalSize = *file.U16(pe + 20);
    const std::uint64_t optional = pe + 24ull;
    if (!file.Has(optional, optionalSize) || optionalSize < 2) return Fail(error, "truncated optional header");

    const std::uint16_t magic = *file.U16(optional);
    // Where the number of data directories stands; it differs between the 32-bit (0x10B) and the
    // 64-bit (0x20B) header.
    std::uint64_t countOffset = 0;
    if (magic == 0x10B)
        countOffset = 92;
    else if (magic == 0x20B)
        countOffset = 108;
    else
        return Fail(error, "unknown optional header kind");
    // The directories follow the 4-byte count, 8 bytes each. In the 32-bit header they begin at
    // 96, so the third one ends at 120 and a shorter header leaves the resource fields at zero.
    const std::uint64_t directories = countOffset + 4;
    Image image;
    // The resource directory is the third data directory.
    if (optionalSize >= directories + 3 * 8) {
        const std::uint32_t count = *file.U32(optional + countOffset);
        // The header may have room for the third directory without declaring it, so the count
        // decides too.
        if (count > 2) {
            image.resourceRva = *file.U32(optional + directories + 16);
            image.resourceSize = *file.U32(optional + directories + 20);
        }
    }

    const std::uint64_t table = optional + optionalSize;
    if (!file.Has(table, sectionCount * 40ull)) return Fail(error, "truncated section table");
    for (std::uint16_t i = 0; i < sectionCount; ++i) {
        const std::uint64_t s = table + i * 40ull;
        Section section;
        section.virtualAddress = *file.U32(s + 12);
        std::uint32_t rawSize = *file.U32(s + 16);
        section.rawOffset = *file.U32(s + 20);
        if (section.rawOffset >= file.size()) continue;  // nothing of it is in the file
        // Cut to what the file holds: with 1000 bytes, an offset of 800 and a stated size of 512,
        // 200 remain. MapTree relies on this cut.
        rawSize = static_cast<std::uint32_t>(std::min<std::uint64_t>(rawSize, file.size() - section.rawOffset));
        section.rawSize = rawSize;
        image.sections.push_back(section);
    }
    return image;
}

// File range of [rva, rva + length), when it lies wholly in one section's
// file data.
std::optional<std::span<const std::uint8_t>> MapRva(const Bytes& file, const Image& image, std::uint32_t rva,
                                                    std::uint32_t length) {
    for (const Section& s : image.sections) {
        if (rva < s.virtualAddress) continue;
        const std::uint64_t inside = std::uint64_t(rva) - s.virtualAddress;
        // The first test keeps the subtraction in the second from wrapping. For a section at
        // address 0x1000 with file offset 0x400 and 0x200 bytes, rva 0x1080 and length 0x40 give
        // inside 0x80 and file bytes 0x480 up to 0x4C0.
        if (inside > s.rawSize || length > s.rawSize - inside) continue;
        const std::uint64_t offset = s.rawOffset + inside;
        if (!file.Has(offset, length)) continue;
        return file.Sub(offset, length);
    }
    return std::nullopt;
}

// The resource tree, from its root to the end of its section's file data.
std::optional<std::span<const std::uint8_t>> MapTree(const Bytes& file, const Image& image) {
    for (const Section& s : image.sections) {
        if (image.resourceRva < s.virtualAddress) continue;
        const std::uint64_t inside = std::uint64_t(image.resourceRva) - s.virtualAddress;
        if (inside >= s.rawSize) continue;
        // Needs no Has check, because ReadHeaders cut rawSize to the file's end. The range runs to
        // the section's end and not to resourceSize, so offsets in the tree are bounded by the
        // section alone.
        return file.Sub(s.rawOffset + inside, s.rawSize - inside);
    }
    return std::nullopt;
}

struct DirectoryEntry {
    ResourceName key;
    std::uint32_t target = 0;  // offset in the tree, subdirectory bit kept
};

// Flattens the resource tree into a list. Directory, name and leaf offsets count from the tree's
// root, but a leaf gives its data as an image address, which is why the file and its sections are
// needed as well. Both are held by reference and must outlive the reader.
class TreeReader {
  public:
    TreeReader(const Bytes& file, const Image& image, Bytes tree) : file_(file), image_(image), tree_(tree) {}

    // The three loops are the tree's fixed levels: type, name, language. As the depth is fixed, a
    // subdirectory that points back to its parent cannot cause endless descent. Entries of the
    // wrong kind are skipped, and the rest of the tree is still read.
    void Walk(std::vector<ResourceEntry>& out) {
        for (const DirectoryEntry& type : Directory(0)) {
            if (!(type.target & kSubdirectoryBit)) continue;
            for (const DirectoryEntry& name : Directory(type.target & ~kSubdirectoryBit)) {
                if (!(name.target & kSubdirectoryBit)) continue;
                for (const DirectoryEntry& language : Directory(name.target & ~kSubdirectoryBit)) {
                    if (out.size() >= kMaxEntries) return;
                    if (language.target & kSubdirectoryBit) continue;
                    const auto* id = std::get_if<std::uint16_t>(&language.key);
                    if (!id) continue;
                    auto data = DataOf(language.target);
                    // Data outside the sections' file bytes costs only this entry, not the whole
                    // module.
                    if (!data) continue;
                    out.push_back({type.key, name.key, *id, *data});
                }
            }
        }
    }

  private:
    // A directory is a 16-byte header, with the counts of named and numbered entries at 12 and 14,
    // followed by 8-byte entries of key and target. An unreadable header gives an empty list.
    std::vector<DirectoryEntry> Directory(std::uint32_t offset) {
        std::vector<DirectoryEntry> entries;
        const auto named = tree_.U16(offset + 12);
        const auto numbered = tree_.U16(offset + 14);
        if (!named || !numbered) return entries;
        const std::uint32_t count = std::uint32_t(*named) + *numbered;
        for (std::uint32_t i = 0; i < count; ++i) {
            // visits_ runs on across all calls of one walk, so once the limit is passed every
            // later directory comes back empty.
            if (++visits_ > kMaxVisits) break;
            const std::uint64_t at = offset + 16ull + i * 8ull;
            const auto key = tree_.U32(at);
            const auto target = tree_.U32(at + 4);
            // The table runs past the end of the tree: keep the entries read so far.
            if (!key || !target) break;
            std::optional<ResourceName> name;
            if (*key & kSubdirectoryBit)
                name = NameAt(*key & ~kSubdirectoryBit);
            else if (*key <= 0xFFFF)
                name = ResourceName(static_cast<std::uint16_t>(*key));
            // Skips an entry whose name cannot be read or whose number does not fit in 16 bits.
            if (!name) continue;
            entries.push_back({std::move(*name), *target});
        }
        return entries;
    }

    std::optional<ResourceName> NameAt(std::uint32_t offset) const {
        const auto length = tree_.U16(offset);
        // The length counts UTF-16 units, not bytes: length 3 at offset 100 needs bytes 102 to
        // 107.
        if (!length || !tree_.Has(offset + 2ull, *length * 2ull)) return std::nullopt;
        std::u16string text(*length, u'\0');
        for (std::uint16_t i = 0; i < *length; ++i)
            text[i] = static_cast<char16_t>(*tree_.U16(offset + 2ull + i * 2ull));
        return ResourceName(std::move(text));
    }

    // A leaf holds the image address of its data and then the size in bytes; MapRva turns them
    // into a range of the file.
    std::optional<std::span<const std::uint8_t>> DataOf(std::uint32_t offset) const {
        const auto rva = tree_.U32(offset);
        const auto size = tree_.U32(offset + 4);
        if (!rva || !size) return std::nullopt;
        return MapRva(file_, image_, *rva, *size);
    }

    const Bytes& file_;
    const Image& image_;
    Bytes tree_;
    std::size_t visits_ = 0;
};

bool SameName(const ResourceName& a, const ResourceName& b) {
    // A number never matches a name, even one that spells the same digits.
    if (a.index() != b.index()) return false;
    if (const auto* n = std::get_if<std::uint16_t>(&a)) return *n == std::get<std::uint16_t>(b);
    // Named types and names compare without regard to ASCII case, as the
    // system's resource lookup upper-cases them.
    const auto& x = std::get<std::u16string>(a);
    const auto& y = std::get<std::u16string>(b);
    if (x.size() != y.size()) return false;
    // Only a to z change, so other letters must match exactly.
    auto upper = [](char16_t c) { return (c >= u'a' && c <= u'z') ? char16_t(c - 32) : c; };
    for (std::size_t i = 0; i < x.size(); ++i)
        if (upper(x[i]) != upper(y[i])) return false;
    return true;
}

}  // namespace

// Decodes a whole block into pairs of id and UTF-8 text. A block cut short yields the strings
// before the cut.
std::vector<std::pair<ids::StringId, std::string>> DecodeStringBlock(std::uint16_t block,
                                                                     std::span<const std::uint8_t> data) {
    std::vector<std::pair<ids::StringId, std::string>> strings;
    // Blocks count from 1; block 0 would take the id formula below zero.
    if (block == 0) return strings;
    const Bytes bytes(data);
    std::uint64_t offset = 0;
    for (unsigned i = 0; i < 16; ++i) {
        const auto length = bytes.U16(offset);
        if (!length || !bytes.Has(offset + 2, *length * 2ull)) break;
        // An empty slot yields no pair but still uses up its id and its two length bytes.
        if (*length > 0) {
            std::u16string text(*length, u'\0');
            for (std::uint16_t k = 0; k < *length; ++k)
                text[k] = static_cast<char16_t>(*bytes.U16(offset + 2 + k * 2ull));
            // Slot 5 of block 3 is id (3 - 1) * 16 + 5 = 37.
            strings.emplace_back((ids::StringId(block) - 1) * 16 + i, Utf16ToUtf8(text));
        }
        offset += 2ull + *length * 2ull;
    }
    return strings;
}

std::optional<ResourceModule> ResourceModule::Open(const std::filesystem::path& path, std::string* error) {
    std::error_code ec;
    const auto size = std::filesystem::file_size(path, ec);
    if (ec) {
        if (error) *error = "cannot read " + path.string() + ": " + ec.message();
        return std::nullopt;
    }
    // Checked before the buffer is allocated, so an oversized file costs no memory.
    if (size > kMaxFileSize) {
        if (error) *error = path.string() + " is too large for a resource module";
        return std::nullopt;
    }
    std::ifstream in(path, std::ios::binary);
    std::vector<std::uint8_t> bytes(static_cast<std::size_t>(size));
    // Also fails when the file has become shorter since its size was taken. An empty file passes
    // here and is turned down by ReadHeaders.
    if (!in || !in.read(reinterpret_cast<char*>(bytes.data()), static_cast<std::streamsize>(bytes.size()))) {
        if (error) *error = "cannot read " + path.string();
        return std::nullopt;
    }
    return FromBytes(std::move(bytes), error);
}

// Index stores spans into the module's own bytes, so it runs once they are in place. Moving a
// vector hands over its buffer, which keeps the spans valid as the module is returned.
std::optional<ResourceModule> ResourceModule::FromBytes(std::vector<std::uint8_t> bytes, std::string* error) {
    ResourceModule module(std::move(bytes));
    if (!module.Index(error)) return std::nullopt;
    return module;
}

bool ResourceModule::Index(std::string* error) {
    const Bytes file(bytes_);
    const auto image = ReadHeaders(file, error);
    if (!image) return false;
    // A module without a resource tree is a valid module with no resources.
    if (image->resourceRva == 0 || image->resourceSize == 0) return true;
    const auto tree = MapTree(file, *image);
    // A resource address outside every section's file data also counts as having no resources;
    // only bad headers make opening fail.
    if (!tree) return true;
    TreeReader(file, *image, Bytes(*tree)).Walk(entries_);
    return true;
}

std::optional<std::span<const std::uint8_t>> ResourceModule::FindExact(const ResourceName& type,
                                                                       const ResourceName& name,
                                                                       LanguageId language) const {
    // Tree order decides between duplicates: the first match wins.
    for (const ResourceEntry& e : entries_)
        if (e.language == language && SameName(e.type, type) && SameName(e.name, name)) return e.data;
    return std::nullopt;
}

std::optional<std::span<const std::uint8_t>> ResourceModule::Find(const ResourceName& type, const ResourceName& name,
                                                                  LanguageId language) const {
    // The language asked for comes first, then neutral, then English.
    for (LanguageId candidate : {language, kLangNeutral, kLangEnglish})
        if (auto data = FindExact(type, name, candidate)) return data;
    // As a last resort any language will do, the first in tree order.
    for (const ResourceEntry& e : entries_)
        if (SameName(e.type, type) && SameName(e.name, name)) return e.data;
    return std::nullopt;
}

// Strings live in blocks of sixteen: block n + 1 holds ids 16n to 16n + 15,
// each a 16-bit length followed by that many UTF-16 units.
std::optional<std::u16string> ResourceModule::StringInBlock(ids::StringId id, LanguageId language, bool exact) const {
    // Without this limit the cast below would cut large ids to a wrong block: 0x100000 would give
    // block 0x10001, cut to 1, and return string 0.
    if (id > 0xFFFF) return std::nullopt;
    const ResourceName type(kRtString);
    // The reverse of DecodeStringBlock: id 37 gives block (37 >> 4) + 1 = 3 and slot 37 & 15 = 5.
    const ResourceName block(static_cast<std::uint16_t>((id >> 4) + 1));
    const auto data = exact ? FindExact(type, block, language) : Find(type, block, language);
    if (!data) return std::nullopt;
    const Bytes bytes(*data);
    std::uint64_t offset = 0;
    // Slots vary in length, so the earlier ones must be stepped over one by one. An offset beyond
    // the block makes the next U16 fail, which ends the search.
    for (unsigned i = 0; i < (id & 15); ++i) {
        const auto length = bytes.U16(offset);
        if (!length) return std::nullopt;
        offset += 2ull + *length * 2ull;
    }
    const auto length = bytes.U16(offset);
    // An empty slot counts as no string, which lets LoadString go on to the next language.
    if (!length || *length == 0 || !bytes.Has(offset + 2, *length * 2ull)) return std::nullopt;
    std::u16string text(*length, u'\0');
    for (std::uint16_t i = 0; i < *length; ++i) text[i] = static_cast<char16_t>(*bytes.U16(offset + 2 + i * 2ull));
    return text;
}

std::optional<std::string> ResourceModule::LoadString(ids::StringId id, LanguageId language) const {
    // Looks for the string itself in each language, not just its block: Find would stop at the
    // first block present, even where this id's slot is empty, and hide a text that neutral or
    // English has.
    for (LanguageId candidate : {language, kLangNeutral, kLangEnglish})
        if (auto text = StringInBlock(id, candidate, true)) return Utf16ToUtf8(*text);
    // This can succeed only when none of the three languages has the block; Find then takes the
    // first one in any language.
    if (auto text = StringInBlock(id, language, false)) return Utf16ToUtf8(*text);
    return std::nullopt;
}

}  // namespace lkv
