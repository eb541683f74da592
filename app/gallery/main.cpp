// SPDX-License-Identifier: GPL-3.0-or-later
// skin-gallery: every skinned control in each state. With --screenshot FILE
// it writes a picture of itself and exits. The pictures come from the
// resource module beside the program (or from the code-drawn fixture skin
// with --fixture, or when the module cannot be read).

#include <QApplication>
#include <QDir>
#include <QTimer>

#include <cstdio>
#include <cstring>
#include <memory>
#include <optional>

#include "app/gallery/FixtureSkin.h"
#include "app/gallery/GalleryWindow.h"
#include "platform/resmodule/ResourceModule.h"
#include "skin/adapter/StoreSkinSource.h"
#include "skin/store/ResStorage.h"

namespace {

// Loads a skin, shows the gallery with its combo list open, and then either runs until the window
// is closed or saves one picture and quits. LoadSkin builds a chain in which the source reads the
// store and the store reads the module; Skin declares them in that order so that they are
// destroyed from the source down. main keeps the Skin alive around the window that draws from it.
struct Skin {
    std::optional<lkv::ResourceModule> module;
    std::unique_ptr<lkv::ResStorage> store;
    std::unique_ptr<lkv::SkinSource> source;
};

Skin LoadSkin(bool fixture) {
    Skin skin;
    if (!fixture) {
        const std::filesystem::path path =
            QDir(QCoreApplication::applicationDirPath()).filePath(QStringLiteral("TrailboxRes.dll")).toStdString();
        std::string error;
        skin.module = lkv::ResourceModule::Open(path, &error);
        if (skin.module) {
            skin.store = std::make_unique<lkv::ResStorage>(&*skin.module);
            skin.store->SelectLanguage();
            skin.store->LoadLayout(lkv::kLayoutSecond);
            skin.source = std::make_unique<lkv::StoreSkinSource>(*skin.store);
            return skin;
        }
        std::fprintf(stderr, "skin-gallery: %s: %s; using the fixture skin\n", path.c_str(), error.c_str());
    }
    // Reached with --fixture and after a failed open alike, so source is set on both returns and
    // main dereferences it without a test.
    skin.source = std::make_unique<lkv::gallery::FixtureSkin>();
    return skin;
}

}  // namespace

int main(int argc, char** argv) {
    const char* screenshot = nullptr;
    bool fixture = false;
    for (int i = 1; i < argc; ++i) {
        // As the last argument, --screenshot has no file name, fails this test and ends in the
        // usage text with status 2.
        if (std::strcmp(argv[i], "--screenshot") == 0 && i + 1 < argc) {
            screenshot = argv[++i];
        } else if (std::strcmp(argv[i], "--fixture") == 0) {
            fixture = true;
        } else {
            std::fprintf(stderr, "usage: skin-gallery [--fixture] [--screenshot FILE]\n");
            return 2;
        }
    }
    // Done before QApplication is constructed, which is when Qt picks its platform plugin.
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM") && qEnvironmentVariableIsEmpty("DISPLAY"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);

    const Skin skin = LoadSkin(fixture);
    lkv::gallery::GalleryWindow window(*skin.source);
    window.show();
    window.OpenComboList();
    if (!screenshot) return app.exec();

    int status = 0;
    // The delay lets the event loop show and paint the window and popup first. Capturing by
    // reference works because exec below keeps main's locals alive until quit.
    QTimer::singleShot(200, [&] {
        if (!window.Screenshot().save(QString::fromLocal8Bit(screenshot))) {
            std::fprintf(stderr, "skin-gallery: cannot write %s\n", screenshot);
            status = 1;
        }
        app.quit();
    });
    app.exec();
    return status;
}
