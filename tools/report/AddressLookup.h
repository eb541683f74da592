// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// The street address of a fix, as the report asks for it.

#include "media/RecordingMetadata.h"

#include <filesystem>
#include <memory>
#include <string>

namespace lkv {

struct AddressAnswer {
    bool connected = false;  // the database could be opened
    std::string text;        // short form, UTF-8; empty when nothing is near
};

class AddressLookup {
  public:
    virtual ~AddressLookup() = default;
    virtual AddressAnswer Find(const std::filesystem::path& database, const GpsTrackPoint& fix) = 0;
};

// "Address_DB/BRENMAR_ADDR.db" in the program's folder.
std::filesystem::path AddressDatabasePath(const std::filesystem::path& programFolder);

// The lookup through the Placefind library; null when the program was built
// without it.
std::unique_ptr<AddressLookup> MakePlacefindLookup();

}  // namespace lkv
