// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// The skin store: reads the layout texts of the resource module, loads the
// pictures they name, and tells every window where each skinned piece goes
// (GetRect) and what it draws (GetImages). It also holds the interface
// language. User-interface thread only.

#include "platform/LanguageIds.h"
#include "platform/resmodule/ResourceModule.h"
#include "skin/common/Rect.h"
#include "skin/store/Dib.h"
#include "skin/store/SkinRecords.h"

#include <QLocale>

#include <filesystem>
#include <map>
#include <optional>
#include <string_view>
#include <utility>
#include <vector>

namespace tinyxml2 {
class XMLElement;
}

namespace lkv {

inline constexpr std::uint16_t kLayoutFirst = 297;   // the password dialog's items
inline constexpr std::uint16_t kLayoutSecond = 298;  // everything else
inline constexpr SkinId kComboSkinId = 0x10000215;   // the card list's drive box

enum class ComboPair { Highlight, Normal };

class ResStorage {
  public:
    // The module is borrowed and must outlive the store; null loads nothing.
    explicit ResStorage(const ResourceModule* module);
    ResStorage(const ResStorage&) = delete;
    ResStorage& operator=(const ResStorage&) = delete;

    LanguageId Language() const { return language_; }

    // JAPAN.DAT in the working directory means Japanese; otherwise the user's
    // locale decides (LanguageForLocale). Then layout 297 is read; false when
    // it could not be (the start-up then shows its failure message instead
    // of a dialog without pieces).
    bool SelectLanguage();
    bool SelectLanguage(const std::filesystem::path& workingDirectory, const QLocale& locale);

    // Reads one layout resource (type 23, in the store's language) into the
    // store. False when the module has no such layout or it is not XML; the
    // store is then as it was.
    bool LoadLayout(std::uint16_t number);
    // One <item>: ignored unless its type is one of the six kinds and it has
    // id, location and size; an id already held by that kind keeps the first.
    void ParseItem(const tinyxml2::XMLElement& item);
    // The name's number, renumbered for Japanese, loaded in the store's
    // language: the Korean or Russian copy where the module has one, the
    // language-neutral (English) picture otherwise. Null for a name outside
    // the table or a picture the module lacks. The same number in the same
    // language always gives the same shared picture.
    SkinPicture LoadSkinBitmap(std::string_view name);

    // The item's rectangle with the origin's top-left corner as (0, 0); the
    // origin's right and bottom are ignored. Empty for an unknown id. Kinds
    // are searched buttons, sliders, statics, lists, dummies, combos.
    Rect GetRect(SkinId id, const Rect& origin = {}) const;
    // The item's pictures in record order (5 button, 3 static, 5 slider,
    // 13 list, 1 dummy, 7 combobox); empty for an unknown id. Kinds are
    // searched buttons, statics, sliders, lists, dummies, combos.
    std::optional<std::vector<SkinPicture>> GetImages(SkinId id) const;
    // Colours of the combobox 0x10000215: which == 1 gives the background of
    // the pair, anything else its text colour. 0 when there is no such item.
    ColorRef GetComboColor(int which, ComboPair pair) const;

    const std::map<SkinId, SkinButton>& Buttons() const { return buttons_; }
    const std::map<SkinId, SkinSlider>& Sliders() const { return sliders_; }
    const std::map<SkinId, SkinStatic>& Statics() const { return statics_; }
    const std::map<SkinId, SkinList>& Lists() const { return lists_; }
    const std::map<SkinId, SkinDummy>& Dummies() const { return dummies_; }
    const std::map<SkinId, SkinCombo>& Combos() const { return combos_; }

  private:
    const ResourceModule* module_;
    LanguageId language_ = kLangEnglish;
    std::map<SkinId, SkinButton> buttons_;
    std::map<SkinId, SkinSlider> sliders_;
    std::map<SkinId, SkinStatic> statics_;
    std::map<SkinId, SkinList> lists_;
    std::map<SkinId, SkinDummy> dummies_;
    std::map<SkinId, SkinCombo> combos_;
    // By bitmap number and the language it was looked up in; null = not in the module.
    std::map<std::pair<std::uint16_t, LanguageId>, SkinPicture> loaded_;
};

// Loads bitmap resource `number` from the module: the copy in `language`,
// else the module's fallback (the language-neutral copy first).
SkinPicture LoadModuleBitmap(const ResourceModule& module, std::uint16_t number, LanguageId language = kLangNeutral);

}  // namespace lkv
