// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// A small card as the camera leaves it, for the playlist suites: two normal
// recordings in the root, three events in Event/, three normal ones in
// Normal/, and two files the player must leave out.

#include <filesystem>
#include <string>
#include <vector>

#include "media/CatalogueHost.h"
#include "tests/support/CameraFile.h"
#include "tests/support/TempDir.h"

namespace lkv::test {

inline void WriteCameraFile(const std::filesystem::path& path) {
    std::filesystem::create_directories(path.parent_path());
    SideData side;
    side.gpsSentences = {RmcSentence('A', 35.1, 139.2, 10)};
    WriteBytes(path, MakeCameraFile(side));
}

struct TestCard {
    TempDir dir;
    // Written out of name order: the scan must not depend on creation order.
    static inline const std::vector<std::string> kFiles = {
        "R260812_083010fn.mp4",        "R260812_083000fn.mp4",        "Event/R260812_083110fe.mp4",
        "Event/R260812_083050fe.mp4",  "Event/R260812_083100fe.mp4",  "Normal/R260812_083040fn.mp4",
        "Normal/R260812_083020fn.mp4", "Normal/R260812_083030fn.mp4",
    };

    TestCard() {
        for (const std::string& f : kFiles) WriteCameraFile(dir / f);
        WriteBytes(dir / "holiday.mp4", BytesOf("not a camera file"));
        WriteBytes(dir / "R260812_090000fn.mp4", MakeCameraFile({}, {SidePlacement::TopLevel, false, 300}));
    }
    const std::filesystem::path& path() const { return dir.path(); }
};

// Kind texts that name their string and language.
class NumberedStrings final : public StringSource {
  public:
    std::string LoadText(ids::StringId id, LanguageId) const override {
        return id == ids::kStrKindNormal ? "Normal" : id == ids::kStrKindEvent ? "Event" : std::to_string(id);
    }
};

class NoMessages final : public UserMessages {
  public:
    void ShowMessage(const std::string& text) override { shown.push_back(text); }
    std::vector<std::string> shown;
};

}  // namespace lkv::test
