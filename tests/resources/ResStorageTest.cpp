// SPDX-License-Identifier: GPL-3.0-or-later
#include "skin/store/BitmapNames.h"
#include "platform/resmodule/ModuleHandle.h"
#include "skin/adapter/ModuleStringSource.h"
#include "skin/adapter/StoreSkinSource.h"
#include "skin/store/ResStorage.h"
#include "skin/store/UiText.h"
#include "StoreFixture.h"

#include <tinyxml2.h>

#include <gtest/gtest.h>

#include <unistd.h>

#include <filesystem>
#include <fstream>

namespace lkv {
namespace {

class Store : public ::testing::Test {
  protected:
    void SetUp() override {
        module_ = testing::LoadModule(LKV_FIXTURE_MODULE);
        ASSERT_TRUE(module_);
        dir_ =
            std::filesystem::temp_directory_path() / ("lkv-store-" + std::to_string(::getpid()) + "-" +
                                                      ::testing::UnitTest::GetInstance()->current_test_info()->name());
        std::filesystem::create_directories(dir_);
    }
    void TearDown() override { std::filesystem::remove_all(dir_); }

    void SelectJapanese(ResStorage& store) {
        std::ofstream(dir_ / "JAPAN.DAT").put('x');
        store.SelectLanguage(dir_, QLocale(QLocale::English, QLocale::UnitedStates));
        ASSERT_EQ(store.Language(), kLangJapanese);
    }

    std::unique_ptr<ResourceModule> module_;
    std::filesystem::path dir_;
};

TEST(BitmapNameTable, HasEveryRowAndTheRenumbering) {
    EXPECT_EQ(BitmapNames().size(), kBitmapNameCount);
    EXPECT_EQ(BitmapNumberForName("static_main_bg_top_s.bmp"), 299);
    EXPECT_EQ(BitmapNumberForName("kmh.bmp"), 404);
    EXPECT_EQ(BitmapNumberForName("mph.bmp"), 353);
    EXPECT_EQ(BitmapNumberForName("button_zoommap_press.bmp"), 549);
    EXPECT_EQ(BitmapNumberForName("static_infomation_dlg_bg.bmp"), 475);
    EXPECT_EQ(BitmapNumberForName("static_information_dlg_bg.bmp"), 0);
    EXPECT_EQ(BitmapNumberForName("button_opt_close_hover.bmp"), 0);
    EXPECT_EQ(BitmapNumberForName("KMH.bmp"), 0);
    EXPECT_EQ(BitmapNumberForName("kmh.bmp "), 0);

    struct Case {
        std::uint16_t number;
        std::uint16_t japanese;
    } cases[] = {{403, 403}, {404, 424}, {413, 433}, {414, 414}, {479, 479},
                 {480, 512}, {485, 517}, {511, 543}, {512, 512}, {544, 544}};
    for (const Case& c : cases) {
        EXPECT_EQ(LocalisedBitmapNumber(c.number, kLangJapanese), c.japanese) << c.number;
        for (LanguageId other : {kLangEnglish, kLangKorean, kLangRussian})
            EXPECT_EQ(LocalisedBitmapNumber(c.number, other), c.number) << c.number;
    }
}

// The fixture's bitmaps are n pixels wide for number 404 → 10, 424 → 11,
// 485 → 12, 517 → 13, 544 → 14, and the Korean 404 → 15, the Russian 485 → 16.
TEST_F(Store, LoadsThePictureOfTheInterfaceLanguage) {
    ResStorage english(module_.get());
    ResStorage unknown(module_.get());
    ResStorage korean(module_.get());
    ResStorage russian(module_.get());
    ResStorage japanese(module_.get());
    unknown.SelectLanguage(dir_, QLocale(QLocale::German, QLocale::Germany));
    korean.SelectLanguage(dir_, QLocale(QLocale::Korean, QLocale::SouthKorea));
    russian.SelectLanguage(dir_, QLocale(QLocale::Russian, QLocale::Russia));
    ASSERT_EQ(unknown.Language(), kLangEnglish);
    ASSERT_EQ(korean.Language(), kLangKorean);
    ASSERT_EQ(russian.Language(), kLangRussian);
    SelectJapanese(japanese);
    // Japanese by its own numbers; Korean and Russian by the English number
    // in their language, else the neutral picture.
    struct Case {
        const char* name;
        int english, japanese, korean, russian;
    } cases[] = {{"kmh.bmp", 10, 11, 15, 10},
                 {"button_ok_normal.bmp", 12, 13, 12, 16},
                 {"button_report_normal.bmp", 14, 14, 14, 14}};
    for (const Case& c : cases) {
        const std::pair<ResStorage*, int> expected[] = {{&english, c.english},
                                                        {&unknown, c.english},
                                                        {&japanese, c.japanese},
                                                        {&korean, c.korean},
                                                        {&russian, c.russian}};
        for (const auto& [store, width] : expected) {
            const SkinPicture picture = store->LoadSkinBitmap(c.name);
            ASSERT_TRUE(picture) << c.name << " in " << store->Language();
            EXPECT_EQ(picture.width(), width) << c.name << " in " << store->Language();
        }
    }
    // The items of the layout SelectLanguage read take them too: the first
    // picture of 0x10000500 is kmh.bmp.
    ASSERT_TRUE(korean.GetImages(0x10000500));
    EXPECT_EQ((*korean.GetImages(0x10000500))[0].width(), 15);
    EXPECT_EQ((*russian.GetImages(0x10000500))[1].width(), 16);                                // button_ok_normal.bmp
    EXPECT_TRUE(english.LoadSkinBitmap("kmh.bmp").sameAs(english.LoadSkinBitmap("kmh.bmp")));  // one shared picture
    EXPECT_FALSE(english.LoadSkinBitmap("button_opt_close_hover.bmp"));
    EXPECT_FALSE(english.LoadSkinBitmap("mph.bmp"));  // in the table, not in the module
    EXPECT_FALSE(ResStorage(nullptr).LoadSkinBitmap("kmh.bmp"));
}

TEST_F(Store, KeyedCopyMakesMagentaTransparent) {
    ResStorage store(module_.get());
    const SkinPicture picture = store.LoadSkinBitmap("static_main_bg_top_s.bmp");
    ASSERT_TRUE(picture);
    EXPECT_EQ(picture.opaque().pixel(0, 0), kMagentaKey);
    EXPECT_EQ(qAlpha(picture.keyed().pixel(0, 0)), 0);
    EXPECT_EQ(qAlpha(picture.keyed().pixel(7, 2)), 255);
    EXPECT_EQ(picture.keyed().pixel(7, 2), qRgb(10, 20, 30));
    EXPECT_EQ(picture.bitCount(), 24);
}

TEST_F(Store, ParsesTheLayoutItems) {
    ResStorage store(module_.get());
    ASSERT_TRUE(store.LoadLayout(kLayoutFirst));

    // Two buttons with one id: the first one's rectangle and pictures. Its
    // slots name kmh, button_ok, button_report, a name outside the table and
    // kmh again.
    const Rect button = store.GetRect(0x10000500);
    EXPECT_EQ(button, (Rect{120, 60, 150, 80}));
    const auto images = store.GetImages(0x10000500);
    ASSERT_TRUE(images);
    ASSERT_EQ(images->size(), 5u);
    EXPECT_EQ((*images)[0].width(), 10);
    EXPECT_EQ((*images)[1].width(), 12);
    EXPECT_EQ((*images)[2].width(), 14);
    EXPECT_FALSE((*images)[3]);
    EXPECT_TRUE((*images)[4].sameAs((*images)[0]));

    // Origin (100, 50, 400, 300): only its top-left corner counts.
    EXPECT_EQ(store.GetRect(0x10000500, (Rect{100, 50, 400, 300})), (Rect{20, 10, 50, 30}));
    EXPECT_EQ(store.GetRect(0x10000500, (Rect{100, 50, 101, 51})), (Rect{20, 10, 50, 30}));

    // "Button" is not a kind; an item without size is skipped.
    EXPECT_EQ(store.GetRect(0x10000501), Rect{});
    EXPECT_FALSE(store.GetImages(0x10000501));
    EXPECT_FALSE(store.GetImages(0x10000503));
    EXPECT_TRUE(store.GetRect(0x10000503).isEmpty());

    // Slider and static with one id: the rectangle from the slider, the
    // pictures from the static (start only; the empty and unknown slots null).
    EXPECT_EQ(store.GetRect(0x10000502), (Rect{10, 20, 40, 60}));
    const auto shared = store.GetImages(0x10000502);
    ASSERT_TRUE(shared);
    ASSERT_EQ(shared->size(), 3u);
    EXPECT_TRUE((*shared)[0]);
    EXPECT_FALSE((*shared)[1]);
    EXPECT_FALSE((*shared)[2]);

    // Negative coordinates and a dummy's single picture.
    EXPECT_EQ(store.GetRect(0x10000504), (Rect{-5, -6, 2, 2}));
    ASSERT_EQ(store.GetImages(0x10000504)->size(), 1u);

    // A combobox without colours: black for all four.
    for (int which : {1, 0}) {
        EXPECT_EQ(store.GetComboColor(which, ComboPair::Highlight), 0u);
        EXPECT_EQ(store.GetComboColor(which, ComboPair::Normal), 0u);
    }
    EXPECT_EQ(store.GetImages(kComboSkinId)->size(), 7u);
    EXPECT_FALSE(store.GetImages(0x10009999));
    EXPECT_EQ(store.GetRect(0x10009999, (Rect{5, 5, 10, 10})), Rect{});
}

TEST_F(Store, ReadsComboColoursAndKeepsTheFirstCombo) {
    ResStorage second(module_.get());
    ASSERT_TRUE(second.LoadLayout(kLayoutSecond));
    EXPECT_EQ(second.GetComboColor(1, ComboPair::Highlight), MakeColorRef(10, 20, 30));
    // r 256 → 0, g 511 → 255, b absent → 0.
    EXPECT_EQ(second.GetComboColor(0, ComboPair::Highlight), MakeColorRef(0, 255, 0));
    EXPECT_EQ(second.GetComboColor(1, ComboPair::Normal), MakeColorRef(1, 2, 3));
    EXPECT_EQ(second.GetComboColor(7, ComboPair::Normal), MakeColorRef(200, 100, 50));
    EXPECT_EQ(ToQColor(MakeColorRef(200, 100, 50)), QColor(200, 100, 50));
    EXPECT_EQ(second.GetImages(0x10000700)->size(), 13u);
    // Every following sibling counts as an item, whatever its name.
    EXPECT_EQ(second.GetRect(0x10000701), (Rect{0, 0, 1, 1}));

    // Loaded after 297, whose combobox came first, 298's colours are dropped.
    ResStorage both(module_.get());
    both.LoadLayout(kLayoutFirst);
    both.LoadLayout(kLayoutSecond);
    EXPECT_EQ(both.GetComboColor(1, ComboPair::Highlight), 0u);
    EXPECT_EQ(both.GetRect(kComboSkinId), (Rect{5, 6, 12, 14}));
}

// Each of a slider's thumb slots names its own picture and its blank slot
// none (the shipped skin uses one thumb for all four states, so only this
// shows a slot read for another).
TEST_F(Store, SliderSlotsKeepTheirOwnPictures) {
    ResStorage store(module_.get());
    ASSERT_TRUE(store.LoadLayout(kLayoutSecond));
    constexpr SkinId kSlider = 0x10000705;
    // thumb_normal kmh 404, thumb_hover button_ok_normal 485, thumb_press
    // button_report_normal 544, thumb_disable static_main_bg_top_s 299, no
    // blank; the fixture's widths tell them apart.
    const std::uint16_t numbers[] = {404, 485, 544, 299, 0};
    const int widths[] = {10, 12, 14, 8, 0};
    const auto images = store.GetImages(kSlider);
    ASSERT_TRUE(images);
    ASSERT_EQ(images->size(), 5u);
    for (std::size_t slot = 0; slot < 5; ++slot) {
        EXPECT_EQ((*images)[slot].number(), numbers[slot]) << "slot " << slot;
        EXPECT_EQ((*images)[slot].width(), widths[slot]) << "slot " << slot;
    }
    const SkinSlider& record = store.Sliders().at(kSlider);
    EXPECT_EQ(record.thumb_hover.number(), 485);
    EXPECT_TRUE(record.blank.isNull());
    // The controls see the same pictures in the same slots.
    const std::vector<SkinPicture> pictures = StoreSkinSource(store).GetImages(kSlider);
    ASSERT_EQ(pictures.size(), 5u);
    for (std::size_t slot = 0; slot < 5; ++slot) EXPECT_TRUE(pictures[slot].sameAs((*images)[slot])) << "slot " << slot;
    EXPECT_EQ(StoreSkinSource(store).GetRect(kSlider, {}), (Rect{0, 0, 100, 10}));
}

TEST_F(Store, MissingOrBrokenLayoutsLeaveTheStoreAsItWas) {
    ResStorage store(module_.get());
    EXPECT_FALSE(store.LoadLayout(296));
    EXPECT_FALSE(store.LoadLayout(299));  // not well-formed XML
    EXPECT_TRUE(store.Buttons().empty());
    EXPECT_TRUE(store.Statics().empty());
    EXPECT_TRUE(store.Dummies().empty());
    EXPECT_FALSE(ResStorage(nullptr).LoadLayout(kLayoutFirst));
    // Without its first layout the start-up cannot show the password dialog:
    // the language is still chosen, and the failure is reported.
    ResStorage without(nullptr);
    EXPECT_FALSE(without.SelectLanguage(dir_, QLocale(QLocale::Russian, QLocale::Russia)));
    EXPECT_EQ(without.Language(), kLangRussian);
}

TEST_F(Store, SelectLanguageReadsTheFirstLayoutInThatLanguage) {
    ResStorage japanese(module_.get());
    SelectJapanese(japanese);
    EXPECT_EQ(japanese.GetRect(0x10000600), (Rect{1, 1, 2, 2}));
    EXPECT_EQ(japanese.GetRect(0x10000500), Rect{});
    EXPECT_EQ((*japanese.GetImages(0x10000600))[0].width(), 11);  // kmh.bmp as 424

    // Korean has no copy of 297: the module's lookup falls back to English.
    ResStorage korean(module_.get());
    std::filesystem::create_directories(dir_ / "korean");
    EXPECT_TRUE(korean.SelectLanguage(dir_ / "korean", QLocale(QLocale::Korean, QLocale::SouthKorea)));
    EXPECT_EQ(korean.Language(), kLangKorean);
    EXPECT_EQ(korean.GetRect(0x10000500), (Rect{120, 60, 150, 80}));
}

// A minimal item parsed straight from text, for the id forms.
TEST(ParseItem, ReadsHexadecimalIdsWithOrWithoutPrefix) {
    ResStorage store(nullptr);
    const char* items[] = {
        "<item><type>dummy</type><id>10000215</id><location><x>1</x><y>2</y></location>"
        "<size><width>3</width><height>4</height></size></item>",
        "<item><type>dummy</type><id>0x1000021A</id><location><x>5</x><y>6</y></location>"
        "<size><width>7</width><height>8</height></size></item>",
        "<item><type>dummy</type><location><x>5</x><y>6</y></location>"
        "<size><width>7</width><height>8</height></size></item>",
    };
    for (const char* text : items) {
        tinyxml2::XMLDocument doc;
        ASSERT_EQ(doc.Parse(text), tinyxml2::XML_SUCCESS);
        store.ParseItem(*doc.FirstChildElement("item"));
    }
    EXPECT_EQ(store.GetRect(0x10000215), (Rect{1, 2, 4, 6}));
    EXPECT_EQ(store.GetRect(0x1000021a), (Rect{5, 6, 12, 14}));
    EXPECT_EQ(store.Dummies().size(), 2u);  // the item without id is skipped
}

}  // namespace
}  // namespace lkv

namespace lkv {
namespace {

TEST_F(Store, WindowsAndTheCatalogueLoadTextsFromTheModule) {
    const ModuleStringSource direct(module_.get());
    EXPECT_EQ(direct.LoadText(175, kLangJapanese), "すべて");
    EXPECT_EQ(direct.LoadText(179, kLangJapanese), "Only in English");  // no Japanese copy
    EXPECT_EQ(direct.LoadText(161, kLangEnglish), "");

    const ModuleStringSource process;
    EXPECT_EQ(process.LoadText(175, kLangEnglish), "");  // no module loaded yet
    EXPECT_TRUE(LoadUiText(175, kLangEnglish).isEmpty());
    SetProcessResourceModule(module_.get());
    EXPECT_EQ(process.LoadText(175, kLangEnglish), "All");
    EXPECT_EQ(LoadUiText(160, kLangJapanese), QStringLiteral("フォルダーを選択"));
    EXPECT_EQ(LoadUiTextUtf8(176, kLangRussian), "Open folder");
    SetProcessResourceModule(nullptr);
    EXPECT_TRUE(LoadUiText(160, kLangJapanese).isEmpty());
}

}  // namespace
}  // namespace lkv
