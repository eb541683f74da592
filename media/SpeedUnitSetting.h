// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// The speed unit setting of the program's store: "km/h" or "mph" under
// Units\SpeedUnit. Without a usable value the locale decides.

#include <QLocale>
#include <QStringView>

#include "media/SpeedUnit.h"

namespace lkv {

class SettingsStore;

inline constexpr QStringView kUnitsSettingsKey = u"Software\\LKV-20 Player\\LKV-20 Player\\Units";
inline constexpr QStringView kSpeedUnitValue = u"SpeedUnit";  // text: "km/h" or "mph"

// mph for a locale of the United States or the United Kingdom, else km/h.
SpeedUnit SpeedUnitOfLocale(const QLocale& locale);

// The stored unit, else the locale's. store may be null.
SpeedUnit ReadSpeedUnit(const SettingsStore* store, const QLocale& locale = QLocale::system());

}  // namespace lkv
