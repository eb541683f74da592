// SPDX-License-Identifier: GPL-3.0-or-later
// Fixtures of the Placefind suites: temporary folders, small address
// databases, a decimal-comma locale.
#pragma once

#include "placefind/addressdb/AddressDbWriter.h"
#include "tests/support/TempDir.h"

#include <filesystem>
#include <initializer_list>
#include <optional>
#include <string>

namespace lkv::test {

// A row whose short form reads "do si dong" and full form "do si dong bunji-ho".
addressdb::AddressRow Place(double latitude, double longitude, std::string doName, std::string siName,
                            std::string dongName, std::optional<std::string> bunji = "1",
                            std::optional<std::string> ho = "2");

void WriteAddressDb(const std::filesystem::path& file, std::initializer_list<addressdb::AddressRow> rows);

// Runs SQL on a new database file (for layouts the writer would not make).
void WriteRawDb(const std::filesystem::path& file, const std::string& sql);

std::u16string U16(const std::filesystem::path& file);

// How many descriptors of this process are open on the file.
int OpenDescriptorsOn(const std::filesystem::path& file);

// Switches the whole process to a German locale ("0,5") for the scope; the
// locale is compiled once into a temporary folder. Fails the test when it cannot.
class CommaLocale {
  public:
    CommaLocale();
    ~CommaLocale();
    CommaLocale(const CommaLocale&) = delete;
    CommaLocale& operator=(const CommaLocale&) = delete;
    bool active() const { return active_; }

  private:
    bool active_ = false;
};

}  // namespace lkv::test
