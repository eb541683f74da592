// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// The built resource module's skin and texts in one interface language, as
// the main view hands them to its dialogs; and where suites keep the
// screenshots a person looks at.

#include "platform/LanguageIds.h"
#include "platform/resmodule/ModuleHandle.h"
#include "platform/resmodule/ResourceModule.h"
#include "skin/adapter/StoreSkinSource.h"
#include "skin/store/ResStorage.h"
#include "tests/support/TempDir.h"

#include <QImage>
#include <QLocale>
#include <QWidget>

#include <filesystem>
#include <fstream>
#include <map>
#include <memory>
#include <optional>
#include <stdexcept>
#include <string>

namespace lkv::test {

inline constexpr LanguageId kAllLanguages[] = {kLangEnglish, kLangJapanese, kLangKorean, kLangRussian};

class ModuleSkin {
  public:
    explicit ModuleSkin(LanguageId language) {
        std::string error;
        module_ = ResourceModule::Open(LKV_RESOURCE_MODULE, &error);
        if (!module_) throw std::runtime_error(error);
        // The registered pointer leads into this object's own module_, which is why copying is
        // deleted.
        SetProcessResourceModule(&*module_);
        store_ = std::make_unique<ResStorage>(&*module_);
        TempDir workingDirectory;
        // Japanese is requested by an empty marker file in a temporary working directory, not by
        // locale: its locale is en_US, the same as for English. Korean and Russian go by locale
        // alone.
        if (language == kLangJapanese) std::ofstream(workingDirectory / "JAPAN.DAT") << "";
        const char* locale = language == kLangKorean ? "ko_KR" : language == kLangRussian ? "ru_RU" : "en_US";
        if (!store_->SelectLanguage(workingDirectory.path(), QLocale(QString::fromLatin1(locale))) ||
            !store_->LoadLayout(kLayoutSecond))
            throw std::runtime_error("the module's layouts did not load");
        source_ = std::make_unique<StoreSkinSource>(*store_);
    }
    ~ModuleSkin() {
        // Clears the registration only if it is still ours; a ModuleSkin made later may have put
        // its own module there.
        if (ProcessResourceModule() == &*module_) SetProcessResourceModule(nullptr);
    }
    ModuleSkin(const ModuleSkin&) = delete;
    ModuleSkin& operator=(const ModuleSkin&) = delete;

    // One skin per language for the whole run, its module made the process's:
    // dialogs borrow the skin beyond the test that opened them.
    static const ModuleSkin& Shared(LanguageId language) {
        static std::map<LanguageId, std::unique_ptr<ModuleSkin>> skins;
        std::unique_ptr<ModuleSkin>& skin = skins[language];
        if (!skin) skin = std::make_unique<ModuleSkin>(language);
        SetProcessResourceModule(&skin->module());
        return *skin;
    }

    const SkinSource& source() const { return *source_; }
    ResStorage& store() const { return *store_; }
    // Reports what the store selected, not the constructor's argument.
    LanguageId language() const { return store_->Language(); }
    const ResourceModule& module() const { return *module_; }

  private:
    // Keep this order: members are destroyed in reverse, so the source goes before the store and
    // the store before the module.
    std::optional<ResourceModule> module_;
    std::unique_ptr<ResStorage> store_;
    std::unique_ptr<StoreSkinSource> source_;
};

// Saves what w shows as ARTEFACTS/name.png.
inline void KeepScreenshot(QWidget* w, const std::string& name) {
    const std::filesystem::path folder = LKV_TEST_ARTEFACTS;
    // Saving an image does not create missing folders, so this comes first. The widget is rendered
    // by grab itself and need not be on screen.
    std::filesystem::create_directories(folder);
    w->grab().toImage().save(QString::fromStdString((folder / (name + ".png")).string()));
}

}  // namespace lkv::test
