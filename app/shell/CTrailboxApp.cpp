// SPDX-License-Identifier: GPL-3.0-or-later
#include "app/shell/CTrailboxApp.h"

#include <QApplication>
#include <QGuiApplication>
#include <QMessageBox>
#include <QScreen>

#include <clocale>
#include <cstdlib>
#include <filesystem>
#include <optional>
#include <system_error>
#include <vector>
#include <unistd.h>

#include "app/shell/CMainFrame.h"
#include "map/WebEngineStartup.h"
#include "platform/install/ShippedFiles.h"
#include "platform/instance/SingleInstance.h"
#include "app/view/playback/MainViewMessageSink.h"
#include "platform/resmodule/ModuleHandle.h"
#include "platform/resmodule/ResourceModule.h"
#include "platform/screen/QtScreenInfo.h"
#include "platform/settings/SettingsStore.h"
#include "player/MessageSink.h"
#include "tools/password/AskViewingPassword.h"

namespace lkv {
namespace {

constexpr int kExitFailure = 1;

void ShowOkBox(const QString& text) {
    QMessageBox box(QMessageBox::NoIcon, QStringLiteral("LKV-20 Player"), text, QMessageBox::Ok);
    box.exec();
}

// The paths named on the command line, made absolute here: a running copy
// they are handed to has a working folder of its own. Taken from argv's
// bytes, as Linux names need not be UTF-8 (Qt's arguments() would replace
// such bytes).
QByteArrayList ArgumentPaths(int argc, char** argv) {
    QByteArrayList paths;
    for (int i = 1; i < argc; ++i) {
        if (!argv[i] || !*argv[i]) continue;
        std::error_code ec;
        const std::filesystem::path absolute = std::filesystem::absolute(argv[i], ec);
        paths << QByteArray::fromStdString(ec ? std::string(argv[i]) : absolute.native());
    }
    return paths;
}

std::vector<std::filesystem::path> NativePaths(const QByteArrayList& paths) {
    std::vector<std::filesystem::path> native;
    for (const QByteArray& path : paths) native.emplace_back(path.toStdString());
    return native;
}

// False tells the caller that there is no visible frame to bring forward. A minimised frame is
// restored first, because raise() alone does not do that.
bool RaiseShownFrame(CMainFrame* frame) {
    if (!frame || !frame->isVisible()) return false;
    if (frame->isMinimized()) frame->showNormal();
    frame->raise();
    frame->activateWindow();
    return true;
}

}  // namespace

void PrepareProcessEnvironment() {
    // The docked panels are positioned in X11 screen coordinates.
    if (!std::getenv("QT_QPA_PLATFORM")) setenv("QT_QPA_PLATFORM", "xcb", 1);
    // The map's web engine: its scheme, shared contexts, the sandbox only
    // switched off for root.
    PrepareWebEngineProcess();
    // Must be set before the application object is created. A screen scale of 1.25 is used as 1
    // and 1.5 as 2, so skin pictures are scaled by whole factors.
    QGuiApplication::setHighDpiScaleFactorRoundingPolicy(Qt::HighDpiScaleFactorRoundingPolicy::Round);
}

int CTrailboxApp::Run(int argc, char** argv) {
    PrepareProcessEnvironment();
    QApplication app(argc, argv);
    app.setApplicationName(QStringLiteral("LKV-20 Player"));
    // Numbers shown to the user follow their settings; machine-read texts
    // are written locale-free wherever they are made.
    std::setlocale(LC_ALL, "");

    const QtScreenInfo screens;

    SingleInstance instance;
    CMainFrame* frameForRaise = nullptr;
    instance.SetRaiseHandler([&frameForRaise] { return RaiseShownFrame(frameForRaise); });
    instance.SetOpenPathsHandler([&frameForRaise](const QByteArrayList& paths) {
        if (frameForRaise && frameForRaise->view()) frameForRaise->view()->OpenRecordingFiles(NativePaths(paths));
    });
    // A start while the password is asked for: that dialog comes forward.
    instance.SetWaitingHandler([] {
        if (QWidget* dialog = QApplication::activeModalWidget()) {
            dialog->raise();
            dialog->activateWindow();
        }
    });
    // QApplication has taken its own options out of argv by now.
    const QByteArrayList argumentPaths = ArgumentPaths(argc, argv);
    if (instance.Start(argumentPaths) == SingleInstance::Outcome::HandedOver) return 0;

    const SettingsStore store;

    std::string error;
    const auto module = ResourceModule::Open(ShippedFile("TrailboxRes.dll"), &error);
    if (!module) {
        ShowOkBox(QStringLiteral("Load TrailboxRes.dll fail!!"));
        return kExitFailure;
    }
    SetProcessResourceModule(&*module);

    int code = 0;
    {
        CMainFrame frame(&*module);
        ViewStartup startup;
        startup.askPassword = [&store](ResStorage& skin) { return AskViewingPassword(skin, store); };
        startup.showMessage = ShowOkBox;
        // The engine thread may still run and hold engine state: no destructor may run.
        startup.abandonProcess = [] { std::_Exit(kExitFailure); };
        startup.screens = &screens;
        startup.settings = &store;
        // The engine reports through posted messages only.
        SetMessageSink(std::make_shared<MainViewMessageSink>());
        switch (frame.Create(std::move(startup))) {
            case StartupResult::Cancelled: code = 0; break;
            case StartupResult::Failed: code = kExitFailure; break;
            case StartupResult::Running:
                frame.show();
                frameForRaise = &frame;
                frame.view()->OpenRecordingFiles(NativePaths(argumentPaths));
                // What later starts handed over during the password dialog.
                instance.ReadyToOpen();
                code = app.exec();
                frameForRaise = nullptr;
                break;
        }
    }
    SetMessageSink(nullptr);
    SetProcessResourceModule(nullptr);
    return code;
}

}  // namespace lkv
