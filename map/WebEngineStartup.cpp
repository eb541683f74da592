// SPDX-License-Identifier: GPL-3.0-or-later
#include "map/WebEngineStartup.h"

#include <QCoreApplication>

#include <unistd.h>

#include "map/ResScheme.h"

namespace lkv {

// Prepares process-wide browser settings; the sandbox variable is set only for root, and a
// non-empty value already there is kept.
void PrepareWebEngineProcess() {
    if (geteuid() == 0 && qEnvironmentVariableIsEmpty("QTWEBENGINE_DISABLE_SANDBOX"))
        qputenv("QTWEBENGINE_DISABLE_SANDBOX", "1");
    QCoreApplication::setAttribute(Qt::AA_ShareOpenGLContexts);
    RegisterResScheme();
}

}  // namespace lkv
