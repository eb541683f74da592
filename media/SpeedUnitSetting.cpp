// SPDX-License-Identifier: GPL-3.0-or-later
#include "media/SpeedUnitSetting.h"

#include "platform/settings/SettingsStore.h"

namespace lkv {

// Picks the speed unit from the stored setting, or from the locale's territory when there is none.
SpeedUnit SpeedUnitOfLocale(const QLocale& locale) {
    return SpeedUnitOfTerritory(QLocale::territoryToCode(locale.territory()).toStdString());
}

// A missing store, a missing value and an unreadable text all fall through to the locale.
SpeedUnit ReadSpeedUnit(const SettingsStore* store, const QLocale& locale) {
    if (store)
        if (const auto text = store->ReadString(kUnitsSettingsKey, kSpeedUnitValue))
            if (const auto unit = ParseSpeedUnit(text->trimmed().toStdString())) return *unit;
    return SpeedUnitOfLocale(locale);
}

}  // namespace lkv
