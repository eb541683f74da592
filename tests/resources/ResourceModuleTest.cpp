// SPDX-License-Identifier: GPL-3.0-or-later
#include "platform/resmodule/ResourceModule.h"
#include "platform/text/Unicode.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <fstream>
#include <iterator>

namespace lkv {
namespace {

std::vector<std::uint8_t> FixtureBytes() {
    std::ifstream in(LKV_FIXTURE_MODULE, std::ios::binary);
    return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

class FixtureModule : public ::testing::Test {
  protected:
    void SetUp() override {
        bytes_ = FixtureBytes();
        ASSERT_FALSE(bytes_.empty());
        std::string error;
        auto module = ResourceModule::FromBytes(bytes_, &error);
        ASSERT_TRUE(module) << error;
        module_.emplace(std::move(*module));
    }
    std::vector<std::uint8_t> bytes_;
    std::optional<ResourceModule> module_;
};

std::string AsText(std::optional<std::span<const std::uint8_t>> data) {
    if (!data) return "<none>";
    return std::string(data->begin(), data->end());
}

TEST_F(FixtureModule, LoadsStringsByNumberAndLanguage) {
    struct Case {
        ids::StringId id;
        LanguageId language;
        const char* expected;
    } cases[] = {
        {160, kLangEnglish, "Select a folder"},
        {160, kLangJapanese, "フォルダーを選択"},
        {175, kLangJapanese, "すべて"},
        {176, kLangEnglish, "Open folder"},
        {300, kLangNeutral, "Neutral 😀"},  // surrogate pair
        // No Japanese text: the English one, no Korean copy at all: English.
        {179, kLangJapanese, "Only in English"},
        {160, kLangKorean, "Select a folder"},
        // Neutral before English.
        {300, kLangRussian, "Neutral 😀"},
    };
    for (const Case& c : cases) {
        const auto text = module_->LoadString(c.id, c.language);
        ASSERT_TRUE(text) << c.id << " in " << c.language;
        EXPECT_EQ(*text, c.expected) << c.id << " in " << c.language;
    }
    for (ids::StringId missing : {161u, 0u, 65535u, 70000u}) EXPECT_FALSE(module_->LoadString(missing, kLangEnglish));
}

TEST_F(FixtureModule, FindsLayoutsNamedTypesAndBitmaps) {
    EXPECT_NE(AsText(module_->FindExact(ResourceName(kRtHtml), ResourceName(std::uint16_t(297)), kLangJapanese))
                  .find("10000600"),
              std::string::npos);
    EXPECT_NE(AsText(module_->FindExact(ResourceName(kRtHtml), ResourceName(std::uint16_t(297)), kLangEnglish))
                  .find("10000500"),
              std::string::npos);
    // Only an English copy of 298: exact lookups in other languages fail,
    // the lookup with fallback takes the English one.
    EXPECT_FALSE(module_->FindExact(ResourceName(kRtHtml), ResourceName(std::uint16_t(298)), kLangKorean));
    EXPECT_NE(
        AsText(module_->Find(ResourceName(kRtHtml), ResourceName(std::uint16_t(298)), kLangKorean)).find("10000215"),
        std::string::npos);
    // Only a Russian copy of 299: the first copy answers for every language.
    EXPECT_TRUE(module_->Find(ResourceName(kRtHtml), ResourceName(std::uint16_t(299)), kLangEnglish));
    EXPECT_FALSE(module_->Find(ResourceName(kRtHtml), ResourceName(std::uint16_t(296)), kLangEnglish));

    // Named types compare without regard to case.
    EXPECT_TRUE(module_->Find(ResourceName(u"PNG"), ResourceName(std::uint16_t(240)), kLangNeutral));
    EXPECT_TRUE(module_->Find(ResourceName(u"png"), ResourceName(std::uint16_t(240)), kLangEnglish));
    EXPECT_FALSE(module_->Find(ResourceName(u"GIF"), ResourceName(std::uint16_t(240)), kLangNeutral));

    const auto bitmap = module_->Find(ResourceName(kRtBitmap), ResourceName(std::uint16_t(404)), kLangNeutral);
    ASSERT_TRUE(bitmap);
    ASSERT_GE(bitmap->size(), 40u);
    EXPECT_EQ((*bitmap)[0], 40);  // a BITMAPINFOHEADER, no file header
    EXPECT_EQ((*bitmap)[4], 10);  // width 10
}

// Every prefix of the module is a damaged module: it must never crash and
// never give data that is not in the original.
TEST_F(FixtureModule, TruncatedModuleGivesNotFound) {
    const std::string japaneseLayout =
        AsText(module_->FindExact(ResourceName(kRtHtml), ResourceName(std::uint16_t(297)), kLangJapanese));
    std::size_t stillFound = 0;
    for (std::size_t length = 0; length < bytes_.size(); length += 3) {
        std::vector<std::uint8_t> cut(bytes_.begin(), bytes_.begin() + static_cast<std::ptrdiff_t>(length));
        auto module = ResourceModule::FromBytes(std::move(cut));
        if (!module) continue;
        const auto text = module->LoadString(160, kLangEnglish);
        if (text) {
            EXPECT_EQ(*text, "Select a folder");
            ++stillFound;
        }
        const auto layout = module->FindExact(ResourceName(kRtHtml), ResourceName(std::uint16_t(297)), kLangJapanese);
        if (layout) {
            EXPECT_EQ(AsText(layout), japaneseLayout);
        }
    }
    // The string lies near the end of the file: most prefixes lose it.
    EXPECT_LT(stillFound, bytes_.size() / 3 / 2);
    auto empty = ResourceModule::FromBytes({});
    EXPECT_FALSE(empty);
}

// Whether data lies inside the bytes a module was made from. The module keeps
// the vector it was given, and a moved vector keeps its buffer, so the
// module's answers must point into [base, base + size).
struct FileBounds {
    const std::uint8_t* base;
    std::size_t size;
    bool Holds(std::span<const std::uint8_t> data) const {
        const auto begin = reinterpret_cast<std::uintptr_t>(base);
        const auto at = reinterpret_cast<std::uintptr_t>(data.data());
        return data.empty() || (at >= begin && data.size() <= size && at - begin <= size - data.size());
    }
};

// Flip each byte of the file in turn: lookups may fail, but every answer lies
// inside the file.
TEST_F(FixtureModule, DamagedBytesNeverReadOutsideTheFile) {
    std::size_t opened = 0;
    for (std::size_t at = 0; at < bytes_.size(); ++at) {
        for (std::uint8_t value : {std::uint8_t(0xFF), std::uint8_t(0x80)}) {
            std::vector<std::uint8_t> damaged = bytes_;
            damaged[at] ^= value;
            const FileBounds file{damaged.data(), damaged.size()};
            auto module = ResourceModule::FromBytes(std::move(damaged));
            if (!module) continue;
            ++opened;
            (void)module->LoadString(160, kLangJapanese);
            (void)module->LoadString(300, kLangEnglish);
            const auto png = module->Find(ResourceName(u"PNG"), ResourceName(std::uint16_t(240)), kLangNeutral);
            if (png) {
                EXPECT_TRUE(file.Holds(*png)) << "PNG 240 with byte " << at << " damaged";
            }
            for (const ResourceEntry& e : module->Entries()) {
                ASSERT_TRUE(file.Holds(e.data)) << "byte " << at << " damaged";
                volatile std::uint8_t sum = 0;
                for (std::uint8_t b : e.data) sum = static_cast<std::uint8_t>(sum + b);  // ASan checks the range too
                (void)sum;
            }
        }
    }
    // Most single flips leave a module to look into: the checks above ran.
    EXPECT_GT(opened, bytes_.size());
}

// One resource's data entry damaged: that resource is gone, the others stay.
TEST_F(FixtureModule, DamagedDataEntryDropsOnlyItsResource) {
    std::vector<std::uint8_t> copy = bytes_;
    const std::uint8_t* base = copy.data();
    const auto whole = ResourceModule::FromBytes(std::move(copy));
    ASSERT_TRUE(whole);
    const auto layout = whole->FindExact(ResourceName(kRtHtml), ResourceName(std::uint16_t(297)), kLangEnglish);
    ASSERT_TRUE(layout);
    const std::size_t offset = static_cast<std::size_t>(layout->data() - base);
    const std::size_t size = layout->size();
    // The data entry (RVA, size) of the layout: its RVA is its file offset
    // moved by the section's start in memory and in the file.
    const std::size_t pe = bytes_[0x3C] | (bytes_[0x3D] << 8);
    const std::size_t optionalSize = bytes_[pe + 20] | (bytes_[pe + 21] << 8);
    auto u32 = [&](std::size_t at) {
        return std::uint32_t(bytes_[at]) | std::uint32_t(bytes_[at + 1]) << 8 | std::uint32_t(bytes_[at + 2]) << 16 |
               std::uint32_t(bytes_[at + 3]) << 24;
    };
    std::uint32_t rva = 0;
    for (std::size_t i = 0; i < bytes_[pe + 6]; ++i) {
        const std::size_t section = pe + 24 + optionalSize + i * 40;
        const std::uint32_t virtualAddress = u32(section + 12), rawSize = u32(section + 16), raw = u32(section + 20);
        if (offset >= raw && offset < raw + rawSize) rva = static_cast<std::uint32_t>(offset - raw + virtualAddress);
    }
    ASSERT_NE(rva, 0u);
    std::size_t entry = 0;
    for (std::size_t at = 0; at + 8 <= bytes_.size(); at += 4)
        if (u32(at) == rva && u32(at + 4) == size) entry = at;
    ASSERT_NE(entry, 0u);

    struct Case {
        const char* what;
        std::size_t field;  // 0 the RVA, 4 the size
        std::uint32_t value;
    } cases[] = {
        {"size one byte past the end of the file", 4, static_cast<std::uint32_t>(bytes_.size() - offset + 1)},
        {"size near 4 GiB", 4, 0xFFFFFFF0u},
        {"RVA past every section", 0, 0x7FFFFFF0u},
        {"RVA that wraps with the size", 0, 0xFFFFFFFFu},
    };
    for (const Case& c : cases) {
        std::vector<std::uint8_t> damaged = bytes_;
        for (int i = 0; i < 4; ++i) damaged[entry + c.field + i] = static_cast<std::uint8_t>(c.value >> (8 * i));
        const FileBounds file{damaged.data(), damaged.size()};
        auto module = ResourceModule::FromBytes(std::move(damaged));
        ASSERT_TRUE(module) << c.what;
        EXPECT_FALSE(module->FindExact(ResourceName(kRtHtml), ResourceName(std::uint16_t(297)), kLangEnglish))
            << c.what;
        EXPECT_EQ(module->LoadString(160, kLangEnglish), "Select a folder") << c.what;
        const auto japanese = module->FindExact(ResourceName(kRtHtml), ResourceName(std::uint16_t(297)), kLangJapanese);
        ASSERT_TRUE(japanese) << c.what;
        EXPECT_TRUE(file.Holds(*japanese)) << c.what;
    }
}

TEST(ResourceModuleErrors, RejectsFilesThatAreNoModule) {
    std::string error;
    EXPECT_FALSE(ResourceModule::FromBytes(std::vector<std::uint8_t>(200, 'x'), &error));
    EXPECT_NE(error.find("MZ"), std::string::npos);
    std::vector<std::uint8_t> mz(0x40, 0);
    mz[0] = 'M';
    mz[1] = 'Z';
    mz[0x3C] = 0xF0;  // PE header beyond the end
    EXPECT_FALSE(ResourceModule::FromBytes(mz, &error));
    EXPECT_NE(error.find("PE"), std::string::npos);
    EXPECT_FALSE(ResourceModule::Open("/nonexistent/TrailboxRes.dll", &error));
    EXPECT_NE(error.find("cannot read"), std::string::npos);
}

// A resource tree whose entries all point at the same subdirectory must not
// multiply into an unbounded index.
TEST_F(FixtureModule, SelfReferencingTreeStaysBounded) {
    // The first type entry: make the name directory of every type the root
    // itself, so the walk would revisit the root at each level.
    // The root directory has a 16-byte header, then 8-byte entries whose
    // second word is the subdirectory offset with the high bit set.
    std::vector<std::uint8_t> damaged = bytes_;
    const std::size_t pe = damaged[0x3C] | (damaged[0x3D] << 8);
    const std::size_t sections = damaged[pe + 6];
    const std::size_t optionalSize = damaged[pe + 20] | (damaged[pe + 21] << 8);
    std::size_t root = 0;
    for (std::size_t i = 0; i < sections; ++i) {
        const std::size_t s = pe + 24 + optionalSize + i * 40;
        if (std::string(reinterpret_cast<const char*>(&damaged[s]), 5) == ".rsrc")
            root = damaged[s + 20] | (damaged[s + 21] << 8) | (damaged[s + 22] << 16);
    }
    ASSERT_GT(root, 0u);
    const std::size_t count =
        (damaged[root + 12] | (damaged[root + 13] << 8)) + (damaged[root + 14] | (damaged[root + 15] << 8));
    for (std::size_t i = 0; i < count; ++i) {
        const std::size_t target = root + 16 + i * 8 + 4;
        damaged[target] = 0;
        damaged[target + 1] = 0;
        damaged[target + 2] = 0;
        damaged[target + 3] = 0x80;
    }
    auto module = ResourceModule::FromBytes(std::move(damaged));
    ASSERT_TRUE(module);
    EXPECT_LE(module->Entries().size(), 1u << 16);
    EXPECT_FALSE(module->LoadString(160, kLangEnglish));
}

TEST(Utf16, ConvertsPairsAndReplacesLoneSurrogates) {
    EXPECT_EQ(Utf16ToUtf8(u"abc"), "abc");
    EXPECT_EQ(Utf16ToUtf8(u"Ж日"), "Ж日");
    EXPECT_EQ(Utf16ToUtf8(std::u16string{char16_t(0xD83D), char16_t(0xDE00)}), "😀");
    EXPECT_EQ(Utf16ToUtf8(std::u16string{char16_t(0xD83D), u'a'}),
              "\xEF\xBF\xBD"
              "a");
    EXPECT_EQ(Utf16ToUtf8(std::u16string{char16_t(0xDE00)}), "\xEF\xBF\xBD");
}

}  // namespace
}  // namespace lkv
