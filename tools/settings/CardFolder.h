// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// Where the camera's settings files are: the top folder of the memory card
// the user pointed at. A folder chosen anywhere on a removable volume means
// that volume's mount point; on any other volume the folder itself.

#include <filesystem>

namespace lkv::camera {

struct SettingsPaths {
    std::filesystem::path config;  // config.cfg
    std::filesystem::path clock;   // data_time.cfg
};

// The two files in folder. The card is FAT and the camera writes names in
// upper case: an entry whose name matches without regard to case is used,
// else the lower-case name.
SettingsPaths SettingsPathsIn(const std::filesystem::path& folder);

class CardRootFinder {
  public:
    // The mount table and the /sys/dev/block folder to read; tests give
    // trees of their own.
    explicit CardRootFinder(std::filesystem::path mountInfo = "/proc/self/mountinfo",
                            std::filesystem::path sysDevBlock = "/sys/dev/block");

    // The mount point of chosen's volume when that volume is removable and
    // mounted from its top; chosen itself otherwise (also when it cannot be
    // looked at).
    std::filesystem::path SettingsFolderFor(const std::filesystem::path& chosen) const;

    // Whether the block device major:minor is a removable disk or a
    // partition of one (SD and MMC cards in built-in readers count).
    bool IsRemovable(unsigned major, unsigned minor) const;

  private:
    std::filesystem::path mountInfo_;
    std::filesystem::path sysDevBlock_;
};

}  // namespace lkv::camera
