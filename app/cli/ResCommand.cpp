// SPDX-License-Identifier: GPL-3.0-or-later
// lkv-inspect res [MODULE] [--png DIR] [--sheet DIR]: the resource module's
// strings, bitmaps and layouts as JSON; optionally every bitmap as a PNG and
// contact sheets of every window in every language.

#include "Commands.h"
#include "JsonWriter.h"

#include "platform/install/ShippedFiles.h"
#include "platform/resmodule/ResourceModule.h"
#include "resources/sheet/SkinSheet.h"
#include "skin/store/ResStorage.h"

#include <QGuiApplication>
#include <QSaveFile>

#include <tinyxml2.h>

#include <filesystem>
#include <iostream>
#include <map>
#include <memory>
#include <optional>

namespace lkv::inspect {

namespace {

// Prints one resource module as JSON and can also export its pictures. InspectRes reads the
// options, opens the module, then runs WriteStrings, WriteBitmaps and WriteLayouts in turn on one
// JsonWriter, so the object must be opened before them and closed after. Each writer walks the
// module's whole entry list and picks its own kind by numeric type. PNG files and contact sheets
// follow once the JSON is out, so a failure there changes the exit code and not the printed
// object.
std::filesystem::path DefaultModule() { return ShippedFile("TrailboxRes.dll"); }

// A resource type or name is a variant; this gives null when it does not hold a number, so callers
// must test the pointer before reading it.
const std::uint16_t* Number(const ResourceName& name) { return std::get_if<std::uint16_t>(&name); }

// "404" for the language-neutral picture, "404-1042" for its Korean copy.
std::string BitmapKey(const ResourceEntry& e, std::uint16_t number) {
    // Language is part of the key because one number may exist in several languages, and both the
    // JSON keys and the PNG file names would otherwise collide.
    std::string key = std::to_string(number);
    if (e.language != kLangNeutral) key += "-" + std::to_string(e.language);
    return key;
}

// Collects first and prints afterwards, since entries may come in any language order while the
// JSON needs one object per language.
void WriteStrings(JsonWriter& json, const ResourceModule& module) {
    // Language → id → text, ordered.
    std::map<LanguageId, std::map<ids::StringId, std::string>> strings;
    for (const ResourceEntry& e : module.Entries()) {
        const auto* type = Number(e.type);
        const auto* block = Number(e.name);
        if (!type || *type != kRtString || !block) continue;
        // The block number goes into the decoder, which yields the id of each text. If a language
        // has the same id twice, the later entry replaces the earlier one.
        for (auto& [id, text] : DecodeStringBlock(*block, e.data)) strings[e.language][id] = std::move(text);
    }
    json.Key("strings").BeginObject();
    for (const auto& [language, texts] : strings) {
        json.Key(std::to_string(language)).BeginObject();
        for (const auto& [id, text] : texts) json.Key(std::to_string(id)).String(text);
        json.EndObject();
    }
    json.EndObject();
}

void WriteBitmaps(JsonWriter& json, const ResourceModule& module) {
    json.Key("bitmaps").BeginObject();
    for (const ResourceEntry& e : module.Entries()) {
        const auto* type = Number(e.type);
        const auto* number = Number(e.name);
        if (!type || *type != kRtBitmap || !number) continue;
        int bits = 0;
        const auto image = DecodeDib(e.data, &bits);
        // The key is written before the decode result is looked at, so a picture that cannot be
        // decoded shows up as null instead of vanishing from the list.
        json.Key(BitmapKey(e, *number));
        if (!image) {
            json.Null();
            continue;
        }
        json.BeginArray().Int(image->width()).Int(image->height()).Int(bits).EndArray();
    }
    json.EndObject();
}

// Accepts a null element and returns an empty string for it or for one without text, which lets
// callers chain FirstChildElement without checks. The pointer belongs to the document, so it must
// not outlive it.
const char* Text(const tinyxml2::XMLElement* e) {
    const char* t = e ? e->GetText() : nullptr;
    return t ? t : "";
}

void WriteLayoutItems(JsonWriter& json, std::span<const std::uint8_t> data) {
    const std::string text(data.begin(), data.end());
    tinyxml2::XMLDocument doc;
    json.BeginArray();
    // A layout that does not parse, or has no component root, still gives an empty array, which
    // keeps the surrounding JSON well formed.
    if (doc.Parse(text.c_str(), text.size()) == tinyxml2::XML_SUCCESS) {
        const auto* component = doc.FirstChildElement("component");
        for (const auto* item = component ? component->FirstChildElement("item") : nullptr; item;
             item = item->NextSiblingElement()) {
            const auto* location = item->FirstChildElement("location");
            const auto* size = item->FirstChildElement("size");
            // A missing parent, a missing child or text without leading digits all come out as 0,
            // because atoi gets an empty or non-numeric string.
            auto number = [](const tinyxml2::XMLElement* parent, const char* name) {
                return std::atoi(Text(parent ? parent->FirstChildElement(name) : nullptr));
            };
            json.BeginObject();
            json.Key("type").String(Text(item->FirstChildElement("type")));
            json.Key("id").String(Text(item->FirstChildElement("id")));
            json.Key("x").Int(number(location, "x"));
            json.Key("y").Int(number(location, "y"));
            json.Key("width").Int(number(size, "width"));
            json.Key("height").Int(number(size, "height"));
            json.Key("images").BeginObject();
            const auto* images = item->FirstChildElement("image");
            // The child element names become the keys here, so no list of picture slots has to be
            // kept in step with the layouts.
            for (const auto* slot = images ? images->FirstChildElement() : nullptr; slot;
                 slot = slot->NextSiblingElement())
                json.Key(slot->Name()).String(Text(slot));
            json.EndObject();
            json.EndObject();
        }
    }
    json.EndArray();
}

void WriteLayouts(JsonWriter& json, const ResourceModule& module) {
    json.Key("layouts").BeginObject();
    // Both numbers get an object even when the module has no such layout; it is then empty. Inside
    // it there is one item array per language.
    for (std::uint16_t number : {kLayoutFirst, kLayoutSecond}) {
        json.Key(std::to_string(number)).BeginObject();
        for (const ResourceEntry& e : module.Entries()) {
            const auto* type = Number(e.type);
            const auto* name = Number(e.name);
            if (!type || *type != kRtHtml || !name || *name != number) continue;
            json.Key(std::to_string(e.language));
            WriteLayoutItems(json, e.data);
        }
        json.EndObject();
    }
    json.EndObject();
}

bool WritePngs(const ResourceModule& module, const std::filesystem::path& folder) {
    std::error_code ec;
    // The error code overload does not throw; a folder that could not be made shows up below, when
    // a file in it fails to open.
    std::filesystem::create_directories(folder, ec);
    for (const ResourceEntry& e : module.Entries()) {
        const auto* type = Number(e.type);
        const auto* number = Number(e.name);
        if (!type || *type != kRtBitmap || !number) continue;
        const auto image = DecodeDib(e.data);
        // Undecodable pictures are passed over and do not fail the export; the JSON already lists
        // them as null.
        if (!image) continue;
        const auto path = folder / (BitmapKey(e, *number) + ".png");
        QSaveFile file(QString::fromStdString(path.string()));
        // QSaveFile writes to a temporary file and puts it in place only on commit, so a failed
        // picture leaves no half-written PNG. Files finished before the failure stay.
        if (!file.open(QIODevice::WriteOnly) || !image->save(&file, "PNG") || !file.commit()) {
            std::cerr << "lkv-inspect: cannot write " << path.string() << '\n';
            return false;
        }
    }
    return true;
}

// Texts need a GUI application; without a display the offscreen one.
std::unique_ptr<QGuiApplication> EnsureGuiApplication() {
    // Null means an application already exists and the caller owns nothing; otherwise the caller
    // must hold the result for as long as it draws text.
    if (QGuiApplication::instance()) return nullptr;
    // Qt picks its platform plugin while the application is constructed, so the variable has to be
    // set before that. A value set by the user wins.
    if (!qEnvironmentVariableIsSet("QT_QPA_PLATFORM")) qputenv("QT_QPA_PLATFORM", "offscreen");
    // QGuiApplication keeps references to argc and argv for its whole life, so they are static and
    // not locals of this function.
    static int argc = 1;
    static char name[] = "lkv-inspect";
    static char* argv[] = {name, nullptr};
    return std::make_unique<QGuiApplication>(argc, argv);
}

}  // namespace

int InspectRes(Args args) {
    std::optional<std::filesystem::path> modulePath, pngFolder, sheetFolder;
    for (std::size_t i = 0; i < args.size(); ++i) {
        if (args[i] == "--png" || args[i] == "--sheet") {
            // Returning here keeps args[i + 1] in range below. If an option is repeated, its last
            // folder counts.
            if (i + 1 >= args.size()) return UsageError(args[i] + " needs a folder");
            (args[i] == "--png" ? pngFolder : sheetFolder) = args[i + 1];
            // Steps over the folder, which would otherwise be taken for the module in the next
            // round.
            ++i;
        } else if (!args[i].empty() && args[i][0] == '-') {
            return UsageError("unknown option '" + args[i] + "'");
        } else if (modulePath) {
            return UsageError("res takes one module");
        } else {
            modulePath = args[i];
        }
    }
    std::string error;
    const auto module = ResourceModule::Open(modulePath.value_or(DefaultModule()), &error);
    if (!module) {
        std::cerr << "lkv-inspect: " << error << '\n';
        return kExitBadInput;
    }

    JsonWriter json(std::cout);
    json.BeginObject();
    WriteStrings(json, *module);
    WriteBitmaps(json, *module);
    WriteLayouts(json, *module);
    json.EndObject();
    std::cout << '\n';

    // Runs before the sheets, so a failed PNG export means no sheets are drawn.
    if (pngFolder && !WritePngs(*module, *pngFolder)) return kExitBadInput;
    if (sheetFolder) {
        // Held in a local so that the application lives until WriteSkinSheets has returned.
        const auto app = EnsureGuiApplication();
        if (!WriteSkinSheets(*module, *sheetFolder, &error)) {
            std::cerr << "lkv-inspect: " << error << '\n';
            return kExitBadInput;
        }
    }
    return kExitOk;
}

}  // namespace lkv::inspect
