// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// Keys and value names of the store, spelled as the registry paths they stand for.

#include <QStringView>

namespace lkv::settings {

// The application profile: HKCU\Software\<registry key>\<application name>\<section>.
inline constexpr QStringView kSystemColorKey = u"Software\\LKV-20 Player\\LKV-20 Player\\Settings\\SystemColor";
inline constexpr QStringView kBaseColorValue = u"clrBase";  // number: the skin's base colour

inline constexpr QStringView kPasswordKey = u"SOFTWARE\\LKV20\\conf";
inline constexpr QStringView kPasswordValue = u"USER_PASSWORD";               // text
inline constexpr QStringView kPasswordLengthValue = u"USER_PASSWORD_LENGTH";  // text, earlier stored form only

inline constexpr QStringView kBrowserEmulationKey =
    u"Software\\Microsoft\\Internet Explorer\\Main\\FeatureControl\\FEATURE_BROWSER_EMULATION";
inline constexpr QStringView kBrowserEmulationValue = u"LKV-20 Player.exe";  // number

// The G-sensor's events: how far a reading departs from rest to count as one.
inline constexpr QStringView kEventsKey = u"Software\\LKV-20 Player\\LKV-20 Player\\Events";
inline constexpr QStringView kEventThresholdValue = u"EventThresholdG";  // text, in g: "0.3"

}  // namespace lkv::settings
