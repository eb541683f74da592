// SPDX-License-Identifier: GPL-3.0-or-later
#include "tools/card/CardVolumeText.h"

#include "platform/StringIds.h"
#include "skin/store/UiText.h"

#include <QLocale>
#include <QStringList>

namespace lkv {
namespace {

// Turns a volume into the texts the card dialog shows, with numbers written by the locale of the
// interface language and English (United States) for languages not listed. The drive list line and
// the warning lines draw on the same label, size and device helpers, so both describe a card
// alike.
QLocale LocaleOf(LanguageId language) {
    switch (language) {
        case kLangJapanese: return QLocale(QLocale::Japanese, QLocale::Japan);
        case kLangKorean: return QLocale(QLocale::Korean, QLocale::SouthKorea);
        case kLangRussian: return QLocale(QLocale::Russian, QLocale::Russia);
        default: return QLocale(QLocale::English, QLocale::UnitedStates);
    }
}

QString Filled(ids::StringId id, LanguageId language, const QString& value) {
    // arg() replaces the lowest-numbered place marker, so the text of each id used here needs one,
    // such as %1.
    return LoadUiText(id, language).arg(value);
}

QString DevicePath(const CardVolume& volume) { return QStringLiteral("/dev/") + QString::fromStdString(volume.name); }

QString LabelText(const CardVolume& volume, LanguageId language) {
    return volume.label.empty() ? LoadUiText(ids::kStrNoLabel, language) : QString::fromStdString(volume.label);
}

}  // namespace

QString VolumeSizeText(std::uint64_t bytes, LanguageId language) {
    const QLocale locale = LocaleOf(language);
    // The limits are where the rounded number would reach the next unit or digit.
    const double gigabytes = double(bytes) / 1e9;
    // 999,499,999 bytes stay in megabytes as 999, while 999,500,000 become 1.0 in gigabytes; a
    // plain limit of 1 would let the megabyte text round up to 1000.
    if (gigabytes >= 0.9995) {
        // One decimal below 99.95, none from there on: 99.94 is written 99.9, and 99.95 becomes
        // 100 and not 100.0.
        const int decimals = gigabytes < 99.95 ? 1 : 0;
        return Filled(ids::kStrSizeGigabytes, language, locale.toString(gigabytes, 'f', decimals));
    }
    return Filled(ids::kStrSizeMegabytes, language, locale.toString(double(bytes) / 1e6, 'f', 0));
}

QString DriveListText(const CardVolume& volume, LanguageId language, bool withModel) {
    QStringList parts = {LabelText(volume, language), VolumeSizeText(volume.Bytes(), language)};
    if (withModel && !volume.model.empty()) parts << QString::fromStdString(volume.model);
    // The device path goes last because the dialog cuts long lines in the middle, which keeps the
    // end visible.
    parts << DevicePath(volume);
    return parts.join(QStringLiteral(" · "));
}

QString FormatWarningLines(const CardVolume& volume, LanguageId language) {
    QStringList lines = {Filled(ids::kStrFormatCardLine, language, DevicePath(volume)),
                         Filled(ids::kStrFormatLabelLine, language, LabelText(volume, language)),
                         Filled(ids::kStrFormatSizeLine, language, VolumeSizeText(volume.Bytes(), language))};
    if (!volume.model.empty())
        lines << Filled(ids::kStrFormatDriveLine, language, QString::fromStdString(volume.model));
    return lines.join(QLatin1Char('\n'));
}

}  // namespace lkv
