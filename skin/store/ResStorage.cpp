// SPDX-License-Identifier: GPL-3.0-or-later
#include "skin/store/ResStorage.h"

#include "skin/store/BitmapNames.h"
#include "skin/store/Language.h"

#include <tinyxml2.h>

#include <cstdio>
#include <cstdlib>
#include <string>

namespace lkv {

namespace {

// Never returns null: a missing or empty element reads as "", which std::string, atoi and sscanf
// can all take.
const char* Text(const tinyxml2::XMLElement* e) {
    const char* t = e ? e->GetText() : nullptr;
    return t ? t : "";
}

// Takes a null parent so that lookups can be chained; a missing location then shows up as a null x
// and y.
const tinyxml2::XMLElement* Child(const tinyxml2::XMLElement* e, const char* name) {
    return e ? e->FirstChildElement(name) : nullptr;
}

// A missing colour and a missing or unreadable component both count as 0, so an absent colour
// looks the same as black.
ColorRef ColorOf(const tinyxml2::XMLElement* colors, const char* name) {
    const tinyxml2::XMLElement* c = Child(colors, name);
    if (!c) return 0;
    auto part = [c](const char* attribute) {
        const char* v = c->Attribute(attribute);
        return v ? std::atoi(v) : 0;
    };
    return MakeColorRef(part("r"), part("g"), part("b"));
}

template <class Record>
const Record* FindIn(const std::map<SkinId, Record>& map, SkinId id) {
    const auto it = map.find(id);
    return it == map.end() ? nullptr : &it->second;
}

// Only the origin's left and top are used: x 120 and width 30 with origin.left 100 give left 20
// and right 50.
template <class Record>
Rect RectOf(const Record& r, const Rect& origin) {
    return Rect{r.x - origin.left, r.y - origin.top, r.x + r.width - origin.left, r.y + r.height - origin.top};
}

}  // namespace

// The module may be null: loading a layout then fails and bitmap lookups give null pictures.
ResStorage::ResStorage(const ResourceModule* module) : module_(module) {}

bool ResStorage::SelectLanguage() {
    std::error_code ec;
    const auto cwd = std::filesystem::current_path(ec);
    // When the current directory cannot be read, the marker file is looked for under "." instead.
    return SelectLanguage(ec ? std::filesystem::path(".") : cwd, QLocale::system());
}

bool ResStorage::SelectLanguage(const std::filesystem::path& workingDirectory, const QLocale& locale) {
    // Set first, because LoadLayout uses it for the layout and for each bitmap. It stays set even
    // when the load fails.
    language_ = ChooseLanguage(workingDirectory, locale);
    return LoadLayout(kLayoutFirst);
}

// False means no module, no data or XML that does not parse. A well-formed document without a
// component element succeeds and adds nothing. Records from an earlier call are kept, and they win
// over new items of the same kind and id.
bool ResStorage::LoadLayout(std::uint16_t number) {
    if (!module_) return false;
    const auto data = module_->Find(ResourceName(kRtHtml), ResourceName(number), language_);
    if (!data || data->empty()) return false;
    // One byte longer, NUL-terminated, as the parser expects a text.
    std::string text(reinterpret_cast<const char*>(data->data()), data->size());
    // The document owns the texts that ParseItem reads and dies on return, so the records must
    // hold values and not pointers into it.
    tinyxml2::XMLDocument document;
    if (document.Parse(text.c_str(), text.size()) != tinyxml2::XML_SUCCESS) return false;
    const tinyxml2::XMLElement* component = document.FirstChildElement("component");
    if (!component) return true;
    for (const tinyxml2::XMLElement* item = component->FirstChildElement("item"); item;
         item = item->NextSiblingElement())
        ParseItem(*item);
    return true;
}

// Checks the type and the required elements before it loads any picture, so a rejected item leaves
// no trace.
void ResStorage::ParseItem(const tinyxml2::XMLElement& item) {
    const tinyxml2::XMLElement* typeElement = item.FirstChildElement("type");
    if (!typeElement) return;
    const std::string type = Text(typeElement);
    // The names must match exactly. A name added here also needs its own branch below, since the
    // last else treats whatever remains as a combobox.
    static constexpr const char* kKinds[] = {"slider", "static", "button", "dummy", "list", "combobox"};
    bool known = false;
    for (const char* kind : kKinds) known = known || type == kind;
    if (!known) return;

    const tinyxml2::XMLElement* idElement = item.FirstChildElement("id");
    const tinyxml2::XMLElement* location = item.FirstChildElement("location");
    const tinyxml2::XMLElement* size = item.FirstChildElement("size");
    const tinyxml2::XMLElement* x = Child(location, "x");
    const tinyxml2::XMLElement* y = Child(location, "y");
    const tinyxml2::XMLElement* width = Child(size, "width");
    const tinyxml2::XMLElement* height = Child(size, "height");
    // The elements have to be present, but an empty or non-numeric one passes and counts as 0.
    if (!idElement || !x || !y || !width || !height) return;

    // Ids are written in hexadecimal, so "1F" becomes 31; text that does not parse gives id 0.
    unsigned int id = 0;
    if (std::sscanf(Text(idElement), "%x", &id) != 1) id = 0;
    const tinyxml2::XMLElement* images = item.FirstChildElement("image");
    // A slot that is missing or empty in the layout stays a null picture and costs no lookup.
    auto image = [&](const char* slot) -> SkinPicture {
        const char* name = Text(Child(images, slot));
        return *name ? LoadSkinBitmap(name) : SkinPicture();
    };
    // Generic because the record types are unrelated to this code except for the five fields they
    // have in common.
    auto place = [&](auto& record) {
        record.id = id;
        record.x = std::atoi(Text(x));
        record.y = std::atoi(Text(y));
        record.width = std::atoi(Text(width));
        record.height = std::atoi(Text(height));
    };
    // A second item with an id its kind already holds is dropped, pictures
    // and all; the first one stays.
    if (type == "slider") {
        SkinSlider r;
        place(r);
        r.thumb_normal = image("thumb_normal");
        r.thumb_hover = image("thumb_hover");
        r.thumb_press = image("thumb_press");
        r.thumb_disable = image("thumb_disable");
        r.blank = image("blank");
        // The pictures are loaded before emplace decides, so a dropped duplicate still leaves its
        // bitmaps in the cache.
        sliders_.emplace(id, std::move(r));
    } else if (type == "static") {
        SkinStatic r;
        place(r);
        r.start = image("start");
        r.middle = image("middle");
        r.end = image("end");
        statics_.emplace(id, std::move(r));
    } else if (type == "button") {
        SkinButton r;
        place(r);
        r.normal = image("normal");
        r.hover = image("hover");
        r.press = image("press");
        r.disable = image("disable");
        r.mask = image("mask");
        buttons_.emplace(id, std::move(r));
    } else if (type == "dummy") {
        SkinDummy r;
        place(r);
        r.bg = image("bg");
        dummies_.emplace(id, std::move(r));
    } else if (type == "list") {
        SkinList r;
        place(r);
        r.col_hdr_start = image("col_hdr_start");
        r.col_hdr_span = image("col_hdr_span");
        r.col_hdr_end = image("col_hdr_end");
        r.hor_scrollbar_left_arrow = image("hor_scrollbar_left_arrow");
        r.hor_scrollbar_right_arrow = image("hor_scrollbar_right_arrow");
        r.hor_scrollbar_thumb = image("hor_scrollbar_thumb");
        r.hor_scrollbar_span = image("hor_scrollbar_span");
        r.ver_scrollbar_top = image("ver_scrollbar_top");
        r.ver_scrollbar_bottom = image("ver_scrollbar_bottom");
        r.ver_scrollbar_up_arrow = image("ver_scrollbar_up_arrow");
        r.ver_scrollbar_down_arrow = image("ver_scrollbar_down_arrow");
        r.ver_scrollbar_span = image("ver_scrollbar_span");
        r.ver_scrollbar_thumb = image("ver_scrollbar_thumb");
        lists_.emplace(id, std::move(r));
    } else {
        // Only "combobox" can get here, as the check against kKinds has turned other names away.
        SkinCombo r;
        place(r);
        r.combo_left = image("combo_left");
        r.combo_center = image("combo_center");
        r.combo_right = image("combo_right");
        r.list_top = image("list_top");
        r.list_left = image("list_left");
        r.list_right = image("list_right");
        r.list_bottom = image("list_bottom");
        // May be null when the item has no colours; ColorOf then gives 0 for all four.
        const tinyxml2::XMLElement* colors = item.FirstChildElement("color");
        r.highlight_bg = ColorOf(colors, "highlight_bg");
        r.highlight_fg = ColorOf(colors, "highlight_fg");
        r.normal_bg = ColorOf(colors, "normal_bg");
        r.normal_fg = ColorOf(colors, "normal_fg");
        combos_.emplace(id, std::move(r));
    }
}

// Goes from name to number, from there to the number for the current language, and then to the
// cache. In Japanese a name that maps to 404 is loaded and cached as 424.
SkinPicture ResStorage::LoadSkinBitmap(std::string_view name) {
    const std::uint16_t number = LocalisedBitmapNumber(BitmapNumberForName(name), language_);
    // Number 0 means the name is not in the table.
    if (number == 0 || !module_) return {};
    // The language is part of the key because the module lookup depends on it too; after a change
    // of language, pictures loaded for the earlier one are not returned.
    const auto key = std::make_pair(number, language_);
    if (const auto it = loaded_.find(key); it != loaded_.end()) return it->second;
    SkinPicture image = LoadModuleBitmap(*module_, number, language_);
    // A null picture is cached as well, so a bitmap that is absent or cannot be decoded is tried
    // once per language.
    loaded_.emplace(key, image);
    return image;
}

// Ids are unique only within a kind. When two kinds share one, the first map in this order
// answers, buttons before all others. An unknown id gives an empty rectangle, whatever the origin.
Rect ResStorage::GetRect(SkinId id, const Rect& origin) const {
    if (const auto* r = FindIn(buttons_, id)) return RectOf(*r, origin);
    if (const auto* r = FindIn(sliders_, id)) return RectOf(*r, origin);
    if (const auto* r = FindIn(statics_, id)) return RectOf(*r, origin);
    if (const auto* r = FindIn(lists_, id)) return RectOf(*r, origin);
    if (const auto* r = FindIn(dummies_, id)) return RectOf(*r, origin);
    if (const auto* r = FindIn(combos_, id)) return RectOf(*r, origin);
    return Rect{};
}

// The order within each list is a contract: the control creators pick pictures by index, so a
// button's mask must stay at 4. Slots without a picture are kept as null entries, while nullopt
// means that no kind has the id.
std::optional<std::vector<SkinPicture>> ResStorage::GetImages(SkinId id) const {
    if (const auto* r = FindIn(buttons_, id))
        return std::vector<SkinPicture>{r->normal, r->hover, r->press, r->disable, r->mask};
    if (const auto* r = FindIn(statics_, id)) return std::vector<SkinPicture>{r->start, r->middle, r->end};
    if (const auto* r = FindIn(sliders_, id))
        return std::vector<SkinPicture>{r->thumb_normal, r->thumb_hover, r->thumb_press, r->thumb_disable, r->blank};
    if (const auto* r = FindIn(lists_, id))
        return std::vector<SkinPicture>{r->col_hdr_start,
                                        r->col_hdr_span,
                                        r->col_hdr_end,
                                        r->hor_scrollbar_left_arrow,
                                        r->hor_scrollbar_right_arrow,
                                        r->hor_scrollbar_thumb,
                                        r->hor_scrollbar_span,
                                        r->ver_scrollbar_top,
                                        r->ver_scrollbar_bottom,
                                        r->ver_scrollbar_up_arrow,
                                        r->ver_scrollbar_down_arrow,
                                        r->ver_scrollbar_span,
                                        r->ver_scrollbar_thumb};
    if (const auto* r = FindIn(dummies_, id)) return std::vector<SkinPicture>{r->bg};
    if (const auto* r = FindIn(combos_, id))
        return std::vector<SkinPicture>{r->combo_left, r->combo_center, r->combo_right, r->list_top,
                                        r->list_left,  r->list_right,   r->list_bottom};
    return std::nullopt;
}

// The colours come from the one combo stored under kComboSkinId, not from other combo records. A
// which of 1 selects the background and any other value the foreground; without that record the
// result is 0.
ColorRef ResStorage::GetComboColor(int which, ComboPair pair) const {
    const auto* combo = FindIn(combos_, kComboSkinId);
    if (!combo) return 0;
    if (pair == ComboPair::Highlight) return which == 1 ? combo->highlight_bg : combo->highlight_fg;
    return which == 1 ? combo->normal_bg : combo->normal_fg;
}

// Gives a null picture both when the module lacks the bitmap and when its data cannot be decoded,
// so callers cannot tell the two apart.
SkinPicture LoadModuleBitmap(const ResourceModule& module, std::uint16_t number, LanguageId language) {
    const auto dib = module.Find(ResourceName(kRtBitmap), ResourceName(number), language);
    if (!dib) return {};
    int bits = 0;
    const auto image = DecodeDib(*dib, &bits);
    if (!image) return {};
    // The source depth is passed along because the decoded image is RGB32 and no longer shows it.
    return SkinPicture(*image, number, bits);
}

}  // namespace lkv
