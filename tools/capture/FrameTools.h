// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// What capture and printing share: the window they run over, the texts'
// language, the picture the video window shows, and the one way they tell
// the user something.

#include <QString>

#include <functional>
#include <optional>

#include "platform/LanguageIds.h"
#include "render/IDisplable.h"

class QWidget;

namespace lkv {

// Shows one message with an OK button over parent and returns when closed.
using FrameMessageBox = std::function<void(QWidget* parent, const QString& text)>;
void ShowFrameMessage(QWidget* parent, const QString& text);

struct FrameToolContext {
    QWidget* parent = nullptr;
    LanguageId language = kLangEnglish;
    // The picture last shown (GrabCurrentFrame); empty before the first one.
    std::function<std::optional<GrabbedPicture>()> grab;
    // How far the picture is zoomed (1 = all of it): a zoomed capture holds
    // only the part shown, and its suggested name says so.
    double zoomFactor = 1.0;
    FrameMessageBox showMessage = ShowFrameMessage;
};

}  // namespace lkv
