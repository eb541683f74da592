// SPDX-License-Identifier: GPL-3.0-or-later
// The speed unit: the locale's default, the stored choice over it, and the
// conversions every speed goes through.
#include "media/SpeedUnit.h"
#include "media/SpeedUnitSetting.h"
#include "platform/settings/SettingsStore.h"
#include "tests/support/TempDir.h"

#include <gtest/gtest.h>

#include <cmath>

namespace lkv {
namespace {

// Runs ReadSpeedUnit against a settings store in a temporary folder, then calls the conversion and
// naming functions directly. The first test leaves the store empty or absent, and the second
// writes one value for each case before reading it back. The last needs neither store nor locale.
TEST(SpeedUnit, TheLocaleDecidesWithoutAStoredChoice) {
    // The territory decides and not the language: es_US and cy_GB give mph, while en_AU and en_CA
    // give km/h. "C" names no territory and falls to km/h.
    const struct {
        const char* locale;
        SpeedUnit unit;
    } cases[] = {
        {"en_US", SpeedUnit::kMph}, {"es_US", SpeedUnit::kMph}, {"en_GB", SpeedUnit::kMph}, {"cy_GB", SpeedUnit::kMph},
        {"en_AU", SpeedUnit::kKmh}, {"en_IE", SpeedUnit::kKmh}, {"en_CA", SpeedUnit::kKmh}, {"de_DE", SpeedUnit::kKmh},
        {"ja_JP", SpeedUnit::kKmh}, {"ko_KR", SpeedUnit::kKmh}, {"ru_RU", SpeedUnit::kKmh}, {"C", SpeedUnit::kKmh},
    };
    test::TempDir config;
    const SettingsStore empty(config.path());
    for (const auto& c : cases) {
        EXPECT_EQ(SpeedUnitOfLocale(QLocale(QString::fromLatin1(c.locale))), c.unit) << c.locale;
        // An empty store and a null one must both fall back to the locale.
        EXPECT_EQ(ReadSpeedUnit(&empty, QLocale(QString::fromLatin1(c.locale))), c.unit) << c.locale;
        EXPECT_EQ(ReadSpeedUnit(nullptr, QLocale(QString::fromLatin1(c.locale))), c.unit) << c.locale;
    }
}

TEST(SpeedUnit, TheStoredChoiceWinsAndAnUnknownOneIsIgnored) {
    // Matching ignores case and surrounding blanks. "knots" under en_US must give mph, which shows
    // the fallback is the locale and not a fixed unit.
    const struct {
        const char* stored;
        const char* locale;
        SpeedUnit unit;
    } cases[] = {
        {"mph", "de_DE", SpeedUnit::kMph},   {"km/h", "en_US", SpeedUnit::kKmh},  {"KMH", "en_GB", SpeedUnit::kKmh},
        {" MPH ", "ja_JP", SpeedUnit::kMph}, {"knots", "en_US", SpeedUnit::kMph}, {"", "de_DE", SpeedUnit::kKmh},
    };
    for (const auto& c : cases) {
        // A new folder for each case keeps one stored value from reaching the next.
        test::TempDir config;
        const SettingsStore store(config.path());
        ASSERT_TRUE(store.WriteString(kUnitsSettingsKey, kSpeedUnitValue, QString::fromLatin1(c.stored)).ok());
        EXPECT_EQ(ReadSpeedUnit(&store, QLocale(QString::fromLatin1(c.locale))), c.unit)
            << '"' << c.stored << "\" in " << c.locale;
    }
}

TEST(SpeedUnit, ConversionsAndNames) {
    EXPECT_DOUBLE_EQ(SpeedFromKnots(10, SpeedUnit::kKmh), 18.52);
    // 18.52 km/h divided by 1.609344 is 11.50779 mph.
    EXPECT_NEAR(SpeedFromKnots(10, SpeedUnit::kMph), 11.50779, 1e-5);
    EXPECT_DOUBLE_EQ(SpeedFromKmh(100, SpeedUnit::kKmh), 100);
    EXPECT_NEAR(SpeedFromKmh(100, SpeedUnit::kMph), 62.13712, 1e-5);
    EXPECT_TRUE(std::isnan(SpeedFromKnots(std::nan(""), SpeedUnit::kMph)));
    EXPECT_EQ(SpeedUnitLabel(SpeedUnit::kKmh), "km/h");
    EXPECT_EQ(SpeedUnitLabel(SpeedUnit::kMph), "mph");
    EXPECT_EQ(SpeedUnitToken(SpeedUnit::kKmh), "kmh");
    for (const SpeedUnit unit : {SpeedUnit::kKmh, SpeedUnit::kMph}) {
        // The label "km/h" and the token "kmh" must both parse back to the same unit.
        EXPECT_EQ(ParseSpeedUnit(SpeedUnitLabel(unit)), unit);
        EXPECT_EQ(ParseSpeedUnit(SpeedUnitToken(unit)), unit);
    }
    EXPECT_EQ(ParseSpeedUnit("m/h"), std::nullopt);
}

}  // namespace
}  // namespace lkv
