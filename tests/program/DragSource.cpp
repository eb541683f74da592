// SPDX-License-Identifier: GPL-3.0-or-later
// lkv-drag-source X Y FILE...: a window at X,Y that, when the left button goes
// down in it, drags the files as file: URLs, as a file manager does. Tests
// drive it with the pointer (xdotool) to drop the files on the program over
// XDND. It prints "shown" once it is mapped, "accepted" each time a target
// takes the drag and "dropped" or "refused" at the end. It keeps running
// until it is ended: the target fetches the dropped data after the drag.

#include <QApplication>
#include <QDrag>
#include <QMimeData>
#include <QMouseEvent>
#include <QPainter>
#include <QUrl>
#include <QWidget>

#include <cstdio>
#include <cstdlib>

namespace {

void Say(const char* line) {
    std::printf("%s\n", line);
    std::fflush(stdout);
}

class DragSource final : public QWidget {
  public:
    explicit DragSource(QList<QUrl> urls) : urls_(std::move(urls)) {
        setWindowTitle(QStringLiteral("lkv drag source"));
        setFixedSize(160, 120);
    }

  protected:
    void paintEvent(QPaintEvent*) override { QPainter(this).fillRect(rect(), QColor(255, 160, 0)); }

    void showEvent(QShowEvent*) override { Say("shown"); }

    void mousePressEvent(QMouseEvent* e) override {
        if (e->button() != Qt::LeftButton) return;
        auto* drag = new QDrag(this);
        auto* data = new QMimeData;
        data->setUrls(urls_);
        drag->setMimeData(data);
        connect(drag, &QDrag::actionChanged, this, [](Qt::DropAction action) {
            if (action != Qt::IgnoreAction) Say("accepted");
        });
        const Qt::DropAction done = drag->exec(Qt::CopyAction);
        Say(done == Qt::IgnoreAction ? "refused" : "dropped");
    }

  private:
    QList<QUrl> urls_;
};

}  // namespace

int main(int argc, char** argv) {
    QApplication app(argc, argv);
    if (argc < 4) {
        std::fprintf(stderr, "usage: lkv-drag-source X Y FILE...\n");
        return 2;
    }
    QList<QUrl> urls;
    // From argv's bytes: a file manager names a file that is not UTF-8 by its
    // percent-encoded bytes, and so does this.
    for (int i = 3; i < argc; ++i)
        urls.push_back(QUrl::fromEncoded("file://" + QByteArray(argv[i]).toPercentEncoding("/")));
    DragSource source(urls);
    source.move(std::atoi(argv[1]), std::atoi(argv[2]));
    source.show();
    return app.exec();
}
