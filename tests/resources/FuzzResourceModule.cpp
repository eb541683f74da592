// SPDX-License-Identifier: GPL-3.0-or-later
// libFuzzer target: any bytes given to the module reader give a module or an
// error, and every lookup stays inside the bytes.
#include "platform/resmodule/ResourceModule.h"

#include <cstddef>
#include <cstdint>

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    auto module = lkv::ResourceModule::FromBytes(std::vector<std::uint8_t>(data, data + size));
    if (!module) return 0;
    for (lkv::ids::StringId id : {160u, 175u, 300u})
        for (lkv::LanguageId language : {lkv::kLangEnglish, lkv::kLangJapanese, lkv::kLangNeutral})
            (void)module->LoadString(id, language);
    (void)module->Find(lkv::ResourceName(u"PNG"), lkv::ResourceName(std::uint16_t(240)), lkv::kLangNeutral);
    unsigned sum = 0;
    for (const lkv::ResourceEntry& e : module->Entries()) {
        for (std::uint8_t b : e.data) sum += b;
        if (const auto* block = std::get_if<std::uint16_t>(&e.name)) (void)lkv::DecodeStringBlock(*block, e.data);
    }
    return sum == 0xFFFFFFFFu ? 1 : 0;
}
