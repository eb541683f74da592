// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// How the card dialog names a volume to the user, in the interface language:
// one line of the drive list, and the lines of the warning that come before
// anything is erased. A user must see which card is about to go.

#include "platform/LanguageIds.h"
#include "tools/card/RemovableDrives.h"

#include <QString>

#include <cstdint>

namespace lkv {

// Decimal units as cards are sold: "15.9 GB", "512 MB"; the number in the
// language's own digits and separator.
QString VolumeSizeText(std::uint64_t bytes, LanguageId language);

// "CARD ONE · 10.2 GB · Generic STORAGE DEVICE · /dev/sdb1"; the label is
// "(no label)" when the file system has none, the model left out when unknown
// or not wanted.
QString DriveListText(const CardVolume& volume, LanguageId language, bool withModel = true);

// "Card: /dev/sdb1", "Label: CARD ONE", "Size: 10.2 GB", "Drive: Generic …"
// (the last one only when the model is known), one a line.
QString FormatWarningLines(const CardVolume& volume, LanguageId language);

}  // namespace lkv
