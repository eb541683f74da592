// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// The recording catalogue (DataDirStruct) and the card's files behind
// RecordingSource.

#include "app/view/playback/PlaybackPorts.h"

namespace lkv {

class DataDirStruct;

// Opens the file for reading as the engine will: kLocked when another
// process holds it exclusively, kUnreadable when it is missing, not a regular
// file or not readable.
FileAccess CheckRecordingAccess(const std::filesystem::path& path);

class CatalogueRecordings final : public RecordingSource {
  public:
    explicit CatalogueRecordings(DataDirStruct& catalogue) : catalogue_(catalogue) {}

    std::optional<std::filesystem::path> PathOf(const std::string& name) const override;
    FileAccess CheckAccess(const std::filesystem::path& path) const override { return CheckRecordingAccess(path); }
    RecordingSideData ReadSideData(const std::string& name) override;
    void DropSideData(const std::string& name) override;

  private:
    DataDirStruct& catalogue_;
};

}  // namespace lkv
