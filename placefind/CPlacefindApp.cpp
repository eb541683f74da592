// SPDX-License-Identifier: GPL-3.0-or-later
#include "placefind/CPlacefindApp.h"

#include "placefind/AddressStatement.h"
#include "placefind/AddressWording.h"

#include <dlfcn.h>

#include <algorithm>
#include <filesystem>
#include <string>
#include <system_error>

namespace lkv {
namespace {

namespace fs = std::filesystem;

constexpr std::u16string_view kAddressColumn = u"ADDRESS";
constexpr std::string_view kParts = ", DO_NAME, SI_NAME, DONG_NAME";
constexpr std::string_view kPartsWithCountry = ", DO_NAME, SI_NAME, DONG_NAME, COUNTRY_NAME";

bool IsHighSurrogate(char16_t unit) { return unit >= 0xD800 && unit <= 0xDBFF; }

// The folder of the file this code was loaded from.
fs::path LibraryFolder() {
    Dl_info info{};
    if (dladdr(reinterpret_cast<void*>(&LibraryFolder), &info) == 0 || !info.dli_fname) return {};
    fs::path file(info.dli_fname);
    if (file.is_relative()) file = fs::absolute(file);
    return file.parent_path();
}

}  // namespace

void CopyAddressText(std::u16string_view text, AddressBuffer& buffer) {
    std::size_t units = std::min(text.size(), buffer.size() - 1);
    if (units < text.size() && units > 0 && IsHighSurrogate(text[units - 1]))
        --units;  // never leave half of a pair behind
    std::copy_n(text.begin(), units, buffer.begin());
    buffer[units] = u'\0';
}

unsigned char CPlacefindApp::Connect(const char16_t* path) {
    if (!path) return 0;
    const std::u16string copy(path);
    std::error_code error;
    const fs::file_status status = fs::status(fs::path(copy), error);
    if (!fs::exists(status) || fs::is_directory(status)) {
        Disconnect();
        connected_ = 0;
        return 0;
    }
    return OpenExisting(copy.c_str());
}

unsigned char CPlacefindApp::ConnectBesideLibrary() {
    const fs::path file = LibraryFolder() / "Address_DB" / "BRENMAR_ADDR.db";
    std::error_code error;
    if (!fs::exists(file, error)) {
        Disconnect();
        connected_ = 0;
        return 0;
    }
    return OpenExisting(file.u16string().c_str());
}

unsigned char CPlacefindApp::OpenExisting(const char16_t* path) {
    CppSQLite3DB opened;
    opened.open(path);  // raises when SQLite refuses: the state stays as it was
    // The old statement belongs to the old handle; it goes before the handle does.
    FinalizeResult();
    db_ = std::move(opened);
    hasCountry_.reset();
    connected_ = 1;
    return 1;
}

void CPlacefindApp::FinalizeResult() noexcept {
    try {
        result_.finalize();
    } catch (const CppSQLite3Exception&) {
        // The statement is gone either way; its last error no longer matters.
    }
}

void CPlacefindApp::Disconnect() {
    if (connected_ == 1 && db_.isOpen()) {
        // An unfinalized statement would make SQLite refuse to close.
        FinalizeResult();
        if (!db_.close()) return;
    }
    connected_ = 0;
}

const char16_t* CPlacefindApp::AddressAt(float latitude, float longitude, int shortForm) {
    try {
        for (const double halfWidth : kSearchHalfWidths) {
            ClearAnswer();
            const std::u16string_view text = Attempt(latitude, longitude, halfWidth, shortForm != 0);
            CopyAddressText(text, answer_);
            if (!text.empty()) break;
        }
    } catch (...) {
        ClearAnswer();
    }
    return answer_.data();
}

std::u16string_view CPlacefindApp::Attempt(float latitude, float longitude, double halfWidth, bool shortForm) {
    working_[0] = u'\0';
    if (connected_ == 0) return {};
    result_.finalize();  // an error here ends the whole search
    try {
        // The short form reads the row's names one by one, to name each place once.
        const std::string_view parts = !shortForm          ? std::string_view()
                                       : HasCountryColumn() ? kPartsWithCountry
                                                            : kParts;
        const std::u16string statement = AddressStatement(latitude, longitude, halfWidth, shortForm, parts);
        result_ = db_.execQuery(statement.c_str());
        if (!result_.hasStatement()) throw CppSQLite3Exception(kCppSQLiteError, "Null Virtual Machine pointer");
        if (!result_.eof()) {
            std::u16string text(result_.getStringField16(result_.fieldIndex(kAddressColumn)));
            if (shortForm) text = ShortForm(text);
            CopyAddressText(text, working_);
        }
    } catch (const CppSQLite3Exception&) {
        working_[0] = u'\0';
    }
    return std::u16string_view(working_.data());
}

std::u16string CPlacefindApp::ShortForm(std::u16string_view address) const {
    // A NULL name makes the whole concatenation NULL: the suffix alone, as before.
    if (address.empty()) return std::u16string(kVicinitySuffix);
    const auto field = [this](std::u16string_view name) { return result_.getStringField16(result_.fieldIndex(name)); };
    return WordedPlace({hasCountry_.value_or(false) ? field(u"COUNTRY_NAME") : std::u16string_view(), field(u"DO_NAME"),
                        field(u"SI_NAME"), field(u"DONG_NAME")});
}

bool CPlacefindApp::HasCountryColumn() {
    if (!hasCountry_) {
        try {
            CppSQLite3Query probe = db_.execQuery(u"SELECT COUNTRY_NAME FROM ADDR_2TH LIMIT 0");
            hasCountry_ = probe.hasStatement();
        } catch (const CppSQLite3Exception&) {
            hasCountry_ = false;  // a table of the original layout: no country
        }
    }
    return *hasCountry_;
}

CPlacefindApp& TheApp() {
    static CPlacefindApp app;
    return app;
}

}  // namespace lkv
