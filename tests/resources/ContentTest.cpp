// SPDX-License-Identifier: GPL-3.0-or-later
// Checks of the built resource module: every text of every language, every
// picture of the name table, every skin id with its kind, and rectangles that
// fit their windows.

#include "platform/StringIds.h"
#include "skin/store/BitmapNames.h"
#include "skin/store/Dib.h"
#include "skin/store/ResStorage.h"
#include "StoreFixture.h"

#include <tinyxml2.h>

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <map>
#include <regex>
#include <set>
#include <string>

namespace lkv {
namespace {

// Compares the built module with tables written by hand here: text numbers, picture numbers and
// skin ids. The Module tests look at the raw resources, while the Skin tests add one ResStorage
// per language with a layout loaded, and so see rectangles and pictures as the windows get them.
// The order of this list matters: English comes first, and the tests that take the front store
// rely on it. FindExact asks for one language's own copy, which tells a real translation from a
// fallback.
constexpr LanguageId kLanguages[] = {kLangEnglish, kLangJapanese, kLangKorean, kLangRussian};

// Builds the list of text numbers to look up. A number belongs here only if its text is non-empty
// in the four languages and differs from the English one in the other three, because the test that
// walks the list demands both.
std::vector<ids::StringId> PlanStringIds() {
    std::vector<ids::StringId> list = {160, 161, 162, 235, 165, 166, 175, 176, 177, 178, 179, 180, 192, 193, 197, 239,
                                       241, 242, 243, 244, 265, 266, 270, 271, 272, 198, 201, 202, 205, 213, 215, 216,
                                       217, 218, 219, 220, 222, 224, 227, 232, 245, 253, 267, 268, 269, 257, 258, 260,
                                       273,
                                       // the card dialog's and the file filters' own (the size
                                       // units 346 and 347 read the same in Japanese)
                                       340, 341, 342, 343, 344, 345, 348, 349, 350, 351};
    for (ids::StringId id = 181; id <= 190; ++id) list.push_back(id);
    // The level texts stand under consecutive numbers, so the base and the count describe them; a
    // larger kStrLevelCount extends the check without a change here.
    for (ids::StringId v = 0; v < ids::kStrLevelCount; ++v) list.push_back(ids::kStrLevelBase + v);
    // Saved or not: the settings, the report, and why a file was not written.
    for (ids::StringId id = 300; id <= 314; ++id) list.push_back(id);
    list.push_back(274);
    return list;
}

// Loads the module once per suite, since it is only read. The raw static pointer owns it between
// SetUpTestSuite and TearDownTestSuite. Skin derives from this class and is a suite of its own, so
// the module is loaded again for it into the same pointer, which the teardown has reset to null by
// then.
class Module : public ::testing::Test {
  protected:
    static void SetUpTestSuite() { module_ = testing::LoadModule(LKV_RESOURCE_MODULE).release(); }
    static void TearDownTestSuite() {
        delete module_;
        module_ = nullptr;
    }
    // A fatal failure in SetUp makes GoogleTest skip the test body, so the tests can use module_
    // without checking it again.
    void SetUp() override { ASSERT_TRUE(module_) << "cannot load " LKV_RESOURCE_MODULE; }
    static const ResourceModule* module_;
};
const ResourceModule* Module::module_ = nullptr;

TEST_F(Module, HasEveryPlannedStringInEveryLanguage) {
    for (ids::StringId id : PlanStringIds()) {
        // The English text is read first because it is the yardstick for the other three; if it
        // were missing, the comparison below would dereference an empty result.
        const auto english = module_->LoadString(id, kLangEnglish);
        ASSERT_TRUE(english && !english->empty()) << id;
        for (LanguageId language : kLanguages) {
            // String resources are stored in blocks of 16, numbered from 1. Id 160 gives (160 >>
            // 4) + 1 = 11, and block 11 holds 160 to 175. An existing block does not prove that
            // this one text in it is filled, so the text itself is checked as well.
            const ResourceName block(static_cast<std::uint16_t>((id >> 4) + 1));
            ASSERT_TRUE(module_->FindExact(ResourceName(kRtString), block, language)) << id << " " << language;
            const auto text = module_->LoadString(id, language);
            ASSERT_TRUE(text && !text->empty()) << id << " " << language;
            // Translated, not copied: a fallback would bring the English text.
            if (language != kLangEnglish) {
                EXPECT_NE(*text, *english) << id << " in " << language;
            }
        }
    }
}

// Two texts under one number would leave one of them unreachable, whichever
// the resource compiler keeps: each number stands once in each language's table.
TEST(StringSources, EachNumberHasOneTextPerLanguage) {
    // Counts the tables read, so that an empty directory cannot pass as one without duplicates.
    int tables = 0;
    for (const auto& entry : std::filesystem::directory_iterator(LKV_STRING_SOURCES)) {
        if (entry.path().extension() != ".rc") continue;
        ++tables;
        std::ifstream in(entry.path());
        // Matches a row that starts with a decimal number, a comma and the opening quote, as in
        // 160, "text". Rows that begin with a symbolic name are not seen by this check.
        const std::regex row(R"(^\s*(\d+)\s*,\s*")");
        std::map<int, int> lines;  // number -> first line
        int lineNumber = 0;
        for (std::string line; std::getline(in, line);) {
            ++lineNumber;
            std::smatch m;
            if (!std::regex_search(line, m, row)) continue;
            // A map's emplace leaves an existing entry alone. For a repeated number, inserted is
            // false and at still points to the first row, so the message can name both lines.
            const auto [at, inserted] = lines.emplace(std::stoi(m[1]), lineNumber);
            EXPECT_TRUE(inserted) << entry.path().filename().string() << ": " << m[1] << " on lines " << at->second
                                  << " and " << lineNumber;
        }
        // Guards the pattern itself: if the layout of the rows changed and nothing matched, there
        // would be no duplicates to find and the test would pass without having checked anything.
        EXPECT_GT(lines.size(), 50u) << entry.path();
    }
    EXPECT_EQ(tables, 4);
}

TEST_F(Module, EveryTableNameLoadsAPictureInEveryLanguage) {
    for (LanguageId language : kLanguages) {
        for (const BitmapName& row : BitmapNames()) {
            // The name table holds the English numbers. A language with its own number for a
            // picture gets that one, as Japanese does with 424 for 404; otherwise the number stays
            // and the language argument selects the copy.
            const std::uint16_t number = LocalisedBitmapNumber(row.number, language);
            const SkinPicture picture = LoadModuleBitmap(*module_, number, language);
            ASSERT_TRUE(picture) << row.name << " (" << number << ") in " << language;
            EXPECT_EQ(picture.bitCount(), 24) << row.name;
            EXPECT_GT(picture.width(), 0);
        }
    }
}

TEST_F(Module, PicturesWithWordsHaveTheirOwnInEveryLanguage) {
    // Pictures with words: the Japanese copy differs; the rest are the same size.
    // The Japanese copies of 404-413 are 424-433, those of 480-511 are 512-543.
    // The Korean and Russian copies keep the English number in their own
    // language, and the English picture stays the language-neutral one.
    const std::set<int> wordless = {483, 484, 508, 509};
    for (int number = 404; number <= 511; ++number) {
        // Leaves two ranges, 404 to 413 and 480 to 511, which makes 10 + 32 = 42 pictures.
        if (number > 413 && number < 480) continue;
        const auto n = static_cast<std::uint16_t>(number);
        // The two ranges have different distances to their Japanese copies: 413 + 20 = 433 and 511
        // + 32 = 543.
        const int japaneseNumber = number <= 413 ? number + 20 : number + 32;
        const SkinPicture base = LoadModuleBitmap(*module_, n);
        const SkinPicture japanese = LoadModuleBitmap(*module_, static_cast<std::uint16_t>(japaneseNumber));
        ASSERT_TRUE(base && japanese) << number;
        // The load above could be answered by another language's copy; this makes sure that the
        // English picture really is stored as the neutral one.
        EXPECT_TRUE(module_->FindExact(ResourceName(kRtBitmap), ResourceName(n), kLangNeutral)) << number;
        EXPECT_EQ(base.opaque().size(), japanese.opaque().size()) << number;
        // Pictures without words may look the same in Japanese, so for them the test ends with
        // presence and size.
        if (wordless.count(number)) continue;
        EXPECT_NE(base.opaque(), japanese.opaque()) << number;
        std::vector<QImage> localised;
        for (LanguageId language : {kLangKorean, kLangRussian}) {
            // Asked for exactly, because the load below could otherwise succeed with the neutral
            // English picture and hide a missing copy.
            ASSERT_TRUE(module_->FindExact(ResourceName(kRtBitmap), ResourceName(n), language))
                << number << " has no copy in " << language;
            const SkinPicture picture = LoadModuleBitmap(*module_, n, language);
            ASSERT_TRUE(picture) << number << " in " << language;
            EXPECT_EQ(picture.bitCount(), 24) << number;
            EXPECT_EQ(picture.opaque().size(), base.opaque().size()) << number << " in " << language;
            EXPECT_NE(picture.opaque(), base.opaque()) << number << " in " << language;
            EXPECT_NE(picture.opaque(), japanese.opaque()) << number << " in " << language;
            localised.push_back(picture.opaque());
        }
        // Korean was pushed first and Russian second. Both already differ from English and
        // Japanese, so this last pair rules out one copy used for two languages.
        EXPECT_NE(localised[0], localised[1]) << number;
    }
}

TEST_F(Module, ButtonStatesDifferAndButtonsAreKeyed) {
    for (LanguageId language : kLanguages) {
        // Takes the English number from the table and resolves it for the current language, so the
        // checks below see the picture that language would show.
        auto load = [&](std::uint16_t number) {
            return LoadModuleBitmap(*module_, LocalisedBitmapNumber(number, language), language);
        };
        for (const BitmapName& row : BitmapNames()) {
            const std::string& name = row.name;
            // With a start position of 0, rfind can match only at the front, which makes this a
            // prefix test.
            if (name.rfind("button_", 0) != 0) continue;
            const SkinPicture picture = load(row.number);
            ASSERT_TRUE(picture);
            // The top left pixel stands for the whole outline: it must hold the key colour
            // exactly, since a slightly different magenta would not equal the key.
            EXPECT_EQ(picture.opaque().pixel(0, 0), kMagentaKey) << name << ": corner not transparent in " << language;
            const auto at = name.rfind("_normal.bmp");
            // Comparing starts from the normal picture alone, so a set of states is examined once
            // and not again for its hover and press names.
            if (at == std::string::npos) continue;
            const std::string stem = name.substr(0, at);
            std::vector<QImage> states = {picture.opaque()};
            for (const char* state : {"_hover.bmp", "_press.bmp"}) {
                const std::uint16_t n = BitmapNumberForName(stem + state);
                // A name that is not in the table gives number 0. Such a state is left out, so a
                // button may lack a hover or press picture.
                if (n) states.push_back(load(n).opaque());
            }
            // Compares each pair once: with three states these are 0 and 1, 0 and 2, 1 and 2. A
            // button with just a normal picture has no pair and passes.
            for (std::size_t i = 0; i < states.size(); ++i)
                for (std::size_t j = i + 1; j < states.size(); ++j)
                    EXPECT_NE(states[i], states[j]) << stem << " " << i << j << " in " << language;
        }
    }
}

TEST_F(Module, HasTheMapIntroPicture) {
    const auto png = module_->Find(ResourceName(u"PNG"), ResourceName(std::uint16_t(240)), kLangNeutral);
    ASSERT_TRUE(png);
    ASSERT_GT(png->size(), 8u);
    // A PNG file opens with an 8-byte signature whose first byte is not a letter; the letters PNG
    // are bytes 1 to 3.
    EXPECT_EQ(std::string(png->begin() + 1, png->begin() + 4), "PNG");
}

// Both layouts, in every language, name only pictures of the table that the
// module holds.
TEST_F(Module, LayoutsExistPerLanguageAndNameKnownPictures) {
    for (std::uint16_t number : {kLayoutFirst, kLayoutSecond}) {
        for (LanguageId language : kLanguages) {
            // An exact lookup, so a layout that exists in another language cannot stand in for a
            // missing one.
            const auto text = module_->FindExact(ResourceName(kRtHtml), ResourceName(number), language);
            ASSERT_TRUE(text) << number << " in " << language;
            tinyxml2::XMLDocument doc;
            // The resource is a run of bytes with a known size, so the size is passed along and
            // the parser does not depend on a closing zero.
            ASSERT_EQ(doc.Parse(reinterpret_cast<const char*>(text->data()), text->size()), tinyxml2::XML_SUCCESS);
            const auto* component = doc.FirstChildElement("component");
            ASSERT_TRUE(component);
            int items = 0;
            for (const auto* item = component->FirstChildElement("item"); item; item = item->NextSiblingElement()) {
                ++items;
                const auto* image = item->FirstChildElement("image");
                // The child elements of image are the picture slots, whatever their tag names. An
                // item without an image element has no slots and counts as an item all the same.
                for (const auto* slot = image ? image->FirstChildElement() : nullptr; slot;
                     slot = slot->NextSiblingElement()) {
                    // GetText returns null for an element without text, and a std::string must not
                    // be built from null. The empty name then goes through the same number check
                    // as a misspelt one.
                    const std::string name = slot->GetText() ? slot->GetText() : "";
                    const std::uint16_t bitmap = LocalisedBitmapNumber(BitmapNumberForName(name), language);
                    EXPECT_NE(bitmap, 0) << name;
                    EXPECT_TRUE(module_->Find(ResourceName(kRtBitmap), ResourceName(bitmap), kLangNeutral)) << name;
                }
            }
            // Without this, a component with no item elements would skip the loop and pass.
            EXPECT_GT(items, 0);
        }
    }
}

// The skin's element types as the plan names them. Any is the weakest demand: a rectangle that is
// not empty, with no particular type and no picture required.
enum class Kind { Any, Button, Slider, Static, List, Dummy, Combo };

// A run of ids of one kind with both ends included; a single id has first equal to last. Runs may
// repeat an id where windows share it: 0x10000214 stands under the information dialog and inside
// the device settings' run 0x10000211 to 0x10000214.
struct Planned {
    SkinId first, last;
    Kind kind;
};

// The id plan, window by window.
const std::vector<Planned> kPlan = {
    // main view
    {0x10000001, 0x10000003, Kind::Any},
    {0x10000010, 0x10000010, Kind::Static},
    {0x10000011, 0x10000017, Kind::Button},
    {0x10000020, 0x10000020, Kind::Static},
    {0x10000030, 0x10000031, Kind::Static},
    {0x10000040, 0x10000040, Kind::Static},
    {0x10000050, 0x10000050, Kind::Static},
    {0x10000051, 0x10000058, Kind::Button},
    {0x1000005a, 0x1000005b, Kind::Button},
    {0x1000005c, 0x1000005c, Kind::Static},
    {0x1000005d, 0x1000005d, Kind::Slider},
    {0x1000005f, 0x1000005f, Kind::Slider},
    {0x1000005e, 0x1000005e, Kind::Any},
    {0x10000060, 0x10000063, Kind::Static},
    {0x10000064, 0x10000065, Kind::Button},
    {0x10000068, 0x1000006a, Kind::Button},
    {0x10000066, 0x10000066, Kind::Any},
    // control panel
    {0x10000120, 0x10000120, Kind::Static},
    {0x10000121, 0x10000127, Kind::Any},
    {0x10000129, 0x10000132, Kind::Any},
    {0x10000134, 0x10000135, Kind::Any},
    // sensor panel
    {0x10000100, 0x10000100, Kind::Static},
    {0x10000101, 0x10000101, Kind::Dummy},
    {0x10000102, 0x10000105, Kind::Any},
    {0x10000106, 0x10000106, Kind::Button},
    // map panels
    {0x10000110, 0x10000111, Kind::Any},
    {0x10000112, 0x10000112, Kind::Static},
    {0x10000114, 0x10000116, Kind::Static},
    {0x10000113, 0x10000113, Kind::Button},
    {0x10000117, 0x10000118, Kind::Any},
    {0x1000011a, 0x1000011a, Kind::Any},
    {0x10000119, 0x10000119, Kind::Static},
    {0x1000011b, 0x1000011d, Kind::Static},
    // playlist
    {0x10000140, 0x10000140, Kind::Any},
    {0x10000141, 0x10000141, Kind::List},
    {0x10000142, 0x10000143, Kind::Static},
    {0x10000144, 0x10000146, Kind::Button},
    // information dialog
    {0x10000201, 0x10000203, Kind::Static},
    {0x10000214, 0x10000214, Kind::Button},
    // device settings
    {0x10000210, 0x10000210, Kind::Static},
    {0x10000241, 0x10000241, Kind::Static},
    {0x10000211, 0x10000214, Kind::Button},
    {0x10000222, 0x10000222, Kind::Button},
    {0x10000242, 0x10000242, Kind::Button},
    {0x10000240, 0x10000240, Kind::Slider},
    {0x10000219, 0x10000219, Kind::Any},
    {0x10000220, 0x10000220, Kind::Any},
    {0x10000231, 0x10000237, Kind::Any},
    // viewing password
    {0x10000203, 0x10000203, Kind::Static},
    {0x10000301, 0x10000305, Kind::Static},
    {0x10000308, 0x10000308, Kind::Static},
    {0x10000309, 0x1000030b, Kind::Button},
    {0x10000300, 0x10000300, Kind::Any},
    // card list
    {0x10000401, 0x10000403, Kind::Static},
    {0x10000215, 0x10000215, Kind::Combo},
    {0x10000400, 0x10000400, Kind::Any},
    {0x10000404, 0x10000406, Kind::Any},
};

// Adds one store per language on top of the loaded module. The stores are built afresh for each
// test, in the order of kLanguages, so stores_.front() is the English one.
class Skin : public Module {
  protected:
    void SetUp() override {
        Module::SetUp();
        for (LanguageId language : kLanguages) {
            // The four stores share the suite's one module; they are destroyed with the fixture
            // after each test, before the suite's teardown deletes it.
            stores_.push_back(std::make_unique<ResStorage>(module_));
            auto& store = *stores_.back();
            // The language as SelectLanguage would set it, without the locale.
            store.SelectLanguage(std::filesystem::temp_directory_path() / "lkv-no-such-dir",
                                 QLocale(language == kLangJapanese  ? QLocale::Japanese
                                         : language == kLangKorean  ? QLocale::Korean
                                         : language == kLangRussian ? QLocale::Russian
                                                                    : QLocale::English,
                                         language == kLangEnglish ? QLocale::UnitedStates : QLocale::AnyTerritory));
            // The directory given above is not meant to exist, so no file in it can sway the
            // choice and the locale decides. A wrong language must stop the set-up, or later
            // failures would be reported under the wrong one.
            ASSERT_EQ(store.Language(), language);
            // The Skin tests cover the second layout; the first is examined only by the Module
            // test that parses both.
            ASSERT_TRUE(store.LoadLayout(kLayoutSecond));
        }
    }
    std::vector<std::unique_ptr<ResStorage>> stores_;
};

// Tells whether the store filed the id under the wanted type: membership in that type's map for
// the named kinds, a non-empty rectangle for Any.
bool HasKind(const ResStorage& s, SkinId id, Kind kind) {
    switch (kind) {
        case Kind::Any: return !s.GetRect(id).toQRect().isEmpty();
        case Kind::Button: return s.Buttons().count(id) > 0;
        case Kind::Slider: return s.Sliders().count(id) > 0;
        case Kind::Static: return s.Statics().count(id) > 0;
        case Kind::List: return s.Lists().count(id) > 0;
        case Kind::Dummy: return s.Dummies().count(id) > 0;
        case Kind::Combo: return s.Combos().count(id) > 0;
    }
    return false;
}

TEST_F(Skin, EveryPlannedIdHasItsKindAndPictures) {
    for (const auto& store : stores_) {
        for (const Planned& p : kPlan) {
            for (SkinId id = p.first; id <= p.last; ++id) {
                EXPECT_TRUE(HasKind(*store, id, p.kind)) << std::hex << id << " in " << std::dec << store->Language();
                // Ids planned as Any may be plain areas without pictures, so their rectangle was
                // the whole check.
                if (p.kind == Kind::Any) continue;
                const auto images = store->GetImages(id);
                ASSERT_TRUE(images) << std::hex << id;
                // The first picture is the one an element cannot do without here; the later slots
                // may be empty.
                EXPECT_TRUE((*images)[0]) << std::hex << id << ": no first picture";
            }
        }
        EXPECT_NE(store->GetComboColor(1, ComboPair::Highlight), store->GetComboColor(1, ComboPair::Normal));
    }
}

// The windows' pictures with words come in the store's language: Japanese by
// its own numbers, Korean and Russian by the English ones.
TEST_F(Skin, WindowsShowThePicturesOfTheirLanguage) {
    // The number is the English one from the table; the test works out from it what each language
    // must show.
    struct Piece {
        SkinId id;
        std::uint16_t number;
    } pieces[] = {{0x10000210, 498},
                  {0x10000201, 497},
                  {0x10000309, 485},
                  // without a Japanese number: their Japanese copy is under the Japanese language
                  {0x10000403, 476},
                  {0x10000100, 437},
                  {0x10000142, 380},
                  {0x10000112, 355},
                  {0x10000119, 355}};
    const ResStorage& english = *stores_.front();
    for (const Piece& piece : pieces) {
        const QImage englishPicture = (*english.GetImages(piece.id))[0].opaque();
        for (const auto& store : stores_) {
            const LanguageId language = store->Language();
            // An empty picture would make the comparisons below meaningless, so the test stops on
            // it before reading pixels.
            const SkinPicture shown = (*store->GetImages(piece.id))[0];
            ASSERT_TRUE(shown) << std::hex << piece.id;
            EXPECT_EQ(shown.number(), LocalisedBitmapNumber(piece.number, language)) << std::hex << piece.id;
            // True only where the language has a number of its own. Piece 0x10000309 has 485 in
            // English and 517 in Japanese, by the distance of 32.
            const bool japaneseNumber = shown.number() != piece.number;
            // Finds where the raw picture must be stored. English pictures and those under a
            // separate Japanese number are language-neutral; a copy that keeps the English number
            // lies under its own language. So 517 is looked up as neutral, but 485 as Korean, and
            // 476 as Japanese in the Japanese store.
            const auto exact = language == kLangEnglish || japaneseNumber ? kLangNeutral : language;
            const auto dib = module_->FindExact(ResourceName(kRtBitmap), ResourceName(shown.number()), exact);
            ASSERT_TRUE(dib) << std::hex << piece.id << " in " << std::dec << language;
            // The raw bitmap is converted to RGB32 first, because QImage equality also looks at
            // the format and not at the pixels alone.
            EXPECT_EQ(shown.opaque(), DecodeDib(*dib)->convertToFormat(QImage::Format_RGB32))
                << std::hex << piece.id << " in " << std::dec << language;
            if (language != kLangEnglish) {
                EXPECT_NE(shown.opaque(), englishPicture) << std::hex << piece.id << " in " << std::dec << language;
            }
        }
    }
}

// Shared edges count as inside. The far edge is left plus width, which is one more than
// QRect::right(): a rectangle at 0 with width 10 ends at 10, where right() gives 9.
bool Inside(const QRect& inner, const QRect& outer) {
    return inner.left() >= outer.left() && inner.top() >= outer.top() &&
           inner.left() + inner.width() <= outer.left() + outer.width() &&
           inner.top() + inner.height() <= outer.top() + outer.height();
}

// The picture window reaches 15 pixels above the picture, whose top is the
// video area's at the least: the wordmark on the title band (the home page
// button) must end above it, and show the whole of its picture there.
TEST_F(Skin, TheWordmarkSitsWhollyAboveThePictureWindow) {
    for (const auto& store : stores_) {
        const QRect wordmark = store->GetRect(0x10000017).toQRect();
        const QRect videoArea = store->GetRect(0x10000002).toQRect();
        const QRect titleBand = store->GetRect(0x10000010).toQRect();
        const int pictureWindowTop = videoArea.top() - 15;
        // Touching is allowed: the wordmark's far edge may equal the top of the picture window,
        // since the row at that edge no longer belongs to it.
        EXPECT_LE(wordmark.top() + wordmark.height(), pictureWindowTop);
        EXPECT_GE(wordmark.top(), titleBand.top());
        const auto images = store->GetImages(0x10000017);
        ASSERT_TRUE(images && (*images)[0]);
        const QImage picture = (*images)[0].opaque();
        // Equal sizes mean that the rectangle neither cuts the picture off nor leaves room around
        // it.
        EXPECT_EQ(picture.size(), wordmark.size());
        // Its words and icon: bright pixels in half its rows at least.
        int inkedRows = 0;
        for (int y = 0; y < picture.height(); ++y) {
            bool inked = false;
            for (int x = 0; x < picture.width() && !inked; ++x) {
                const QRgb px = picture.pixel(x, y);
                // A pixel counts when it is not the key colour and its grey value is above 150.
                // The inner loop stops at the first such pixel, as one is enough for the row.
                inked = px != kMagentaKey && qGray(px) > 150;
            }
            inkedRows += inked;
        }
        // The half is rounded down: a picture 21 rows high needs 10 inked rows.
        EXPECT_GE(inkedRows, picture.height() / 2) << "in " << store->Language();
    }
}

// Checks the English store's rectangles alone, window by window, against the background piece that
// has to contain them.
TEST_F(Skin, PiecesNestInTheirWindows) {
    const ResStorage& s = *stores_.front();
    struct Window {
        SkinId background;
        std::vector<SkinId> pieces;
    };
    // Returns the ids from a to b, both included, after the extra ones. The list is taken by
    // value, so it can be extended and returned.
    auto range = [](SkinId a, SkinId b, std::vector<SkinId> extra = {}) {
        for (SkinId id = a; id <= b; ++id) extra.push_back(id);
        return extra;
    };
    // The runs are wider than the plan and may cross unused ids, which the loop below skips. A
    // piece may be listed under more than one background and must then fit each of them.
    const Window windows[] = {
        {0x10000001, range(0x10000002, 0x1000006a)},
        {0x10000010, range(0x10000011, 0x10000017)},
        {0x10000050, range(0x10000051, 0x10000066, {0x10000068, 0x10000069, 0x1000006a})},
        {0x1000005c, {0x1000005d, 0x1000005e, 0x10000066, 0x10000064, 0x10000065, 0x10000068}},
        {0x10000120, range(0x10000121, 0x10000135)},
        {0x10000100, range(0x10000101, 0x10000106)},
        {0x10000110, range(0x10000111, 0x10000116)},
        {0x10000112, {0x10000113}},
        {0x10000117, range(0x10000118, 0x1000011d)},
        {0x10000119, {0x1000011a}},
        {0x10000140, range(0x10000141, 0x10000146)},
        {0x10000143, range(0x10000144, 0x10000146)},
        {0x10000202, {0x10000201, 0x10000214}},
        {0x10000201, {0x10000214}},
        {0x10000210, range(0x10000211, 0x10000242)},
        {0x10000300, range(0x10000301, 0x1000030b)},
        {0x10000400, range(0x10000401, 0x10000406, {0x10000215})},
    };
    for (const Window& w : windows) {
        const QRect outer = s.GetRect(w.background).toQRect();
        // An empty background would make the results for its pieces meaningless, so a missing one
        // ends the test here.
        ASSERT_FALSE(outer.isEmpty()) << std::hex << w.background;
        for (SkinId id : w.pieces) {
            const QRect r = s.GetRect(id).toQRect();
            if (r.isEmpty()) continue;  // ids between the planned ones
            EXPECT_TRUE(Inside(r, outer)) << std::hex << id << " outside " << w.background;
        }
    }
    // Placed relative to another piece: the plot in the graph, the version
    // text in the information body.
    EXPECT_TRUE(Inside(s.GetRect(0x10000102).toQRect().translated(s.GetRect(0x10000101).toQRect().topLeft()),
                       s.GetRect(0x10000101).toQRect()));
    // This rectangle is given relative to the body 0x10000202, so it is moved by the body's corner
    // before the two are compared.
    EXPECT_TRUE(Inside(s.GetRect(0x10000203).toQRect().translated(s.GetRect(0x10000202).toQRect().topLeft()),
                       s.GetRect(0x10000202).toQRect()));
    // The option groups: each next button 121 pixels right; the time picker
    // 200 right of the date picker and 50 narrower.
    for (SkinId group : {0x10000233u, 0x10000234u, 0x10000237u}) {
        // The layout holds a group's first button only, so the rectangle is moved to the last one:
        // 121 pixels for a group of two, 242 for the group of three. If both ends fit, so do the
        // buttons between.
        const int count = group == 0x10000234u ? 3 : 2;
        EXPECT_TRUE(
            Inside(s.GetRect(group).toQRect().translated(121 * (count - 1), 0), s.GetRect(0x10000210).toQRect()))
            << std::hex << group;
    }
    const QRect date = s.GetRect(0x10000220).toQRect();
    EXPECT_TRUE(Inside(QRect(date.left() + 200, date.top(), date.width() - 50, date.height()),
                       s.GetRect(0x10000210).toQRect()));
    // The time picker starts 200 pixels to the right, so a wider date picker would overlap it.
    EXPECT_LE(date.width(), 200);
}

// Checks that the areas fill the main window without gaps or overlaps: title, video and bar from
// top to bottom; left side, video, right side and strip from left to right.
TEST_F(Skin, MainWindowFitsTogether) {
    const ResStorage& s = *stores_.front();
    const QRect main = s.GetRect(0x10000001).toQRect();
    EXPECT_GE(main.width(), 974);
    EXPECT_LE(main.width(), 1100);
    EXPECT_GE(main.height(), 590);
    EXPECT_LE(main.height(), 700);
    const QRect video = s.GetRect(0x10000002).toQRect();
    EXPECT_EQ(video, s.GetRect(0x10000003).toQRect());
    // The 4 to 3 ratio, multiplied out so that integer division cannot hide a wrong size: 640 by
    // 480 gives 1920 on both sides.
    EXPECT_EQ(video.width() * 3, video.height() * 4);
    const QRect title = s.GetRect(0x10000010).toQRect();
    const QRect bar = s.GetRect(0x10000050).toQRect();
    const QRect left = s.GetRect(0x10000020).toQRect();
    const QRect rightUpper = s.GetRect(0x10000030).toQRect();
    const QRect rightLower = s.GetRect(0x10000031).toQRect();
    const QRect strip = s.GetRect(0x10000040).toQRect();
    EXPECT_EQ(title.width(), main.width());
    EXPECT_EQ(bar.width(), main.width());
    EXPECT_EQ(video.top(), title.height());
    EXPECT_EQ(title.height() + video.height() + bar.height(), main.height());
    EXPECT_EQ(bar.top(), main.height() - bar.height());
    EXPECT_EQ(video.left(), left.width());
    EXPECT_EQ(left.width() + video.width() + rightUpper.width() + strip.width(), main.width());
    EXPECT_EQ(rightUpper.left(), video.left() + video.width());
    EXPECT_EQ(rightLower.left(), rightUpper.left());
    // The two right-hand pieces are stacked: the lower starts where the upper ends, and the next
    // check takes it down to the bar.
    EXPECT_EQ(rightLower.top(), rightUpper.top() + rightUpper.height());
    EXPECT_EQ(rightLower.top() + rightLower.height(), bar.top());
    EXPECT_EQ(strip.left(), main.width() - strip.width());
    // The pause button shares the play button's place.
    EXPECT_EQ(s.GetRect(0x10000057).toQRect(), s.GetRect(0x10000052).toQRect());
    // The same rule for a pair in the control panel: two buttons in one place need identical
    // rectangles, or the face would jump when they change.
    EXPECT_EQ(s.GetRect(0x10000123).toQRect(), s.GetRect(0x10000122).toQRect());
    // The docked panels fit side by side under the window, in the band that
    // maximising leaves.
    const QRect sensor = s.GetRect(0x10000100).toQRect(), map = s.GetRect(0x10000110).toQRect(),
                list = s.GetRect(0x10000140).toQRect();
    EXPECT_LE(sensor.width() + map.width() + list.width(), main.width());
    for (const QRect& panel : {sensor, map, list}) EXPECT_LE(panel.height(), 178);
}

// A button takes its normal picture's size: the layout gives the same size.
TEST_F(Skin, ButtonRectanglesMatchTheirPictures) {
    for (const auto& store : stores_) {
        for (const auto& [id, button] : store->Buttons()) {
            // A button without a normal picture has no size to compare with, so it stops the test.
            ASSERT_TRUE(button.normal) << std::hex << id;
            if (id == 0x10000242) continue;  // the option buttons take the group item's size
            EXPECT_EQ(QSize(button.width, button.height), button.normal.opaque().size()) << std::hex << id;
        }
    }
}

}  // namespace
}  // namespace lkv
