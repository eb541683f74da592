// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// The process-wide handle of the main view: set by the main frame once the
// view exists, the target of every private message. Nothing is sent or
// posted while it is unset.

#include <QObject>
#include <QPointer>

#include <optional>

#include "platform/messages/WindowMessage.h"

namespace lkv {

// Set once by the main frame; the frame clears it (nullptr) before the view
// is destroyed so that engine threads stop posting to it.
void SetMainViewHandle(QObject* view);
QPointer<QObject> MainViewHandle();

// Empty (and nothing sent) while the handle is unset.
std::optional<LResult> SendToMainView(const WindowMessage& message);
// False (and nothing queued) while the handle is unset. Any thread.
bool PostToMainView(const WindowMessage& message);

}  // namespace lkv
