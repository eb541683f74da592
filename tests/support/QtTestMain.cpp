// SPDX-License-Identifier: GPL-3.0-or-later
// The main of every suite that needs a QApplication: made once, before any
// test runs, offscreen unless the run names another platform. Listing the
// tests makes it too, so it needs no screen. Built with LKV_TEST_WEB_ENGINE
// for the suites whose widgets host the browser engine, which must be
// prepared before the application exists.

#include <gtest/gtest.h>

#include <QApplication>

#ifdef LKV_TEST_WEB_ENGINE
#include "map/WebEngineStartup.h"
#endif

int main(int argc, char** argv) {
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM")) qputenv("QT_QPA_PLATFORM", "offscreen");
#ifdef LKV_TEST_WEB_ENGINE
    lkv::PrepareWebEngineProcess();
#endif
    QApplication app(argc, argv);
    ::testing::InitGoogleTest(&argc, argv);
    return RUN_ALL_TESTS();
}
