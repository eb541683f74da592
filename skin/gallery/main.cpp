// skin-gallery: every skinned control in each state. With --screenshot FILE
// it writes a picture of itself and exits. The pictures come from the
// resource module beside the program when the skin store is built in (or
// from the code-drawn fixture skin with --fixture, or when there is none).

#include <QApplication>
#include <QDir>
#include <QTimer>

#include <cstdio>
#include <cstring>
#include <memory>
#include <optional>

#include "skin/gallery/FixtureSkin.h"
#include "skin/gallery/GalleryWindow.h"
#ifdef LKV_GALLERY_WITH_STORE
#include "platform/resmodule/ResourceModule.h"
#include "skin/gallery/StoreSkinSource.h"
#include "skin/store/ResStorage.h"
#endif

namespace {

struct Skin {
#ifdef LKV_GALLERY_WITH_STORE
  std::optional<lkv::ResourceModule> module;
  std::unique_ptr<lkv::ResStorage> store;
#endif
  std::unique_ptr<lkv::SkinSource> source;
};

Skin LoadSkin(bool fixture) {
  Skin skin;
#ifdef LKV_GALLERY_WITH_STORE
  if (!fixture) {
    const std::filesystem::path path =
        QDir(QCoreApplication::applicationDirPath()).filePath(QStringLiteral("TrailboxRes.dll")).toStdString();
    std::string error;
    skin.module = lkv::ResourceModule::Open(path, &error);
    if (skin.module) {
      skin.store = std::make_unique<lkv::ResStorage>(&*skin.module);
      skin.store->SelectLanguage();
      skin.store->LoadLayout(lkv::kLayoutSecond);
      skin.source = std::make_unique<lkv::gallery::StoreSkinSource>(*skin.store);
      return skin;
    }
    std::fprintf(stderr, "skin-gallery: %s: %s; using the fixture skin\n", path.c_str(), error.c_str());
  }
#else
  (void)fixture;
#endif
  skin.source = std::make_unique<lkv::gallery::FixtureSkin>();
  return skin;
}

}  // namespace

int main(int argc, char** argv) {
  const char* screenshot = nullptr;
  bool fixture = false;
  for (int i = 1; i < argc; ++i) {
    if (std::strcmp(argv[i], "--screenshot") == 0 && i + 1 < argc) {
      screenshot = argv[++i];
    } else if (std::strcmp(argv[i], "--fixture") == 0) {
      fixture = true;
    } else {
      std::fprintf(stderr, "usage: skin-gallery [--fixture] [--screenshot FILE]\n");
      return 2;
    }
  }
  if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM") && qEnvironmentVariableIsEmpty("DISPLAY"))
    qputenv("QT_QPA_PLATFORM", "offscreen");
  QApplication app(argc, argv);

  const Skin skin = LoadSkin(fixture);
  lkv::gallery::GalleryWindow window(*skin.source);
  window.show();
  window.OpenComboList();
  if (!screenshot) return app.exec();

  int status = 0;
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
