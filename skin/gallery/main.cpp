// skin-gallery: every skinned control in each state. With --screenshot FILE
// it writes a picture of itself and exits.

#include <QApplication>
#include <QTimer>

#include <cstdio>
#include <cstring>
#include <memory>

#include "skin/gallery/FixtureSkin.h"
#include "skin/gallery/GalleryWindow.h"

int main(int argc, char** argv) {
  const char* screenshot = nullptr;
  for (int i = 1; i < argc; ++i) {
    if (std::strcmp(argv[i], "--screenshot") == 0 && i + 1 < argc) {
      screenshot = argv[++i];
    } else {
      std::fprintf(stderr, "usage: skin-gallery [--screenshot FILE]\n");
      return 2;
    }
  }
  if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM") && qEnvironmentVariableIsEmpty("DISPLAY"))
    qputenv("QT_QPA_PLATFORM", "offscreen");
  QApplication app(argc, argv);

  // The pictures come from a skin source; the code-drawn fixture skin stands
  // in until the resource module's store is wired in here.
  auto skin = std::make_unique<lkv::gallery::FixtureSkin>();
  lkv::gallery::GalleryWindow window(*skin);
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
