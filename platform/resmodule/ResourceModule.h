// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// The resource-only module (a PE file) read as data: resources are found by
// type, name and language, as the Windows resource tree orders them. Nothing
// in the file is trusted; a damaged or truncated module simply has fewer (or
// no) resources.

#include "platform/LanguageIds.h"
#include "platform/StringIds.h"

#include <cstdint>
#include <filesystem>
#include <optional>
#include <span>
#include <string>
#include <utility>
#include <variant>
#include <vector>

namespace lkv {

// A resource type or name: a 16-bit number or a text.
using ResourceName = std::variant<std::uint16_t, std::u16string>;

inline constexpr std::uint16_t kRtBitmap = 2;
inline constexpr std::uint16_t kRtString = 6;
inline constexpr std::uint16_t kRtHtml = 23;  // the skin layouts
inline constexpr LanguageId kLangNeutral = 0;

struct ResourceEntry {
    ResourceName type;
    ResourceName name;
    LanguageId language = 0;
    std::span<const std::uint8_t> data;
};

// The non-empty strings of one string-table block (block n holds ids
// 16(n - 1) to 16(n - 1) + 15), in UTF-8; stops at the first entry that
// does not fit the data.
std::vector<std::pair<ids::StringId, std::string>> DecodeStringBlock(std::uint16_t block,
                                                                     std::span<const std::uint8_t> data);

class ResourceModule {
  public:
    // Larger files are refused rather than read into memory.
    static constexpr std::uintmax_t kMaxFileSize = 256u << 20;

    // Empty when the file cannot be read or is not a PE module; *error then
    // says why.
    static std::optional<ResourceModule> Open(const std::filesystem::path& path, std::string* error = nullptr);
    static std::optional<ResourceModule> FromBytes(std::vector<std::uint8_t> bytes, std::string* error = nullptr);

    ResourceModule(ResourceModule&&) noexcept = default;
    ResourceModule& operator=(ResourceModule&&) noexcept = default;

    // Only the copy in exactly this language.
    std::optional<std::span<const std::uint8_t>> FindExact(const ResourceName& type, const ResourceName& name,
                                                           LanguageId language) const;

    // When the module has no copy in the language asked for, the lookup takes
    // the language-neutral copy, then the English (1033) one, then the first
    // copy the module lists. Empty only when no copy exists at all.
    std::optional<std::span<const std::uint8_t>> Find(const ResourceName& type, const ResourceName& name,
                                                      LanguageId language) const;

    // A string-table entry in UTF-8. A string that is absent or empty in the
    // language asked for is looked up along the same chain as Find; empty
    // when no language has it.
    std::optional<std::string> LoadString(ids::StringId id, LanguageId language) const;

    // Every resource, in the module's order (type, name, language).
    const std::vector<ResourceEntry>& Entries() const { return entries_; }

  private:
    explicit ResourceModule(std::vector<std::uint8_t> bytes) : bytes_(std::move(bytes)) {}
    bool Index(std::string* error);
    std::optional<std::u16string> StringInBlock(ids::StringId id, LanguageId language, bool exact) const;

    std::vector<std::uint8_t> bytes_;
    std::vector<ResourceEntry> entries_;
};

}  // namespace lkv
