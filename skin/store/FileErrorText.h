// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// Why a file could not be written, in the window's language: full,
// read-only, gone, or the system's own words after a general line.

#include <cstring>
#include <string>

#include "platform/FileErrorCause.h"
#include "skin/store/UiText.h"

namespace lkv {

// error: errno, or 0 when the file itself was unsuitable (then `what` says how).
inline QString FileErrorText(int error, const std::string& what, LanguageId language) {
    const ids::StringId cause = FileErrorCause(error);
    QString text = LoadUiText(cause, language);
    if (cause == ids::kStrCauseOther)
        text += QLatin1Char(' ') + QString::fromLocal8Bit(error ? std::strerror(error) : what.c_str());
    return text;
}

}  // namespace lkv
