// SPDX-License-Identifier: GPL-3.0-or-later
// One 640 x 480 picture stretched to a video window's client area: our
// bilinear scaler against Qt's smooth drawImage, the way the window painted before.

#include "render/BilinearScale.h"

#include <QGuiApplication>
#include <QImage>
#include <QPainter>

#include <benchmark/benchmark.h>

namespace {

// Times two scalers over targets larger and smaller than the picture. Both benchmarks make source
// and target before the timed loop, so picture building is not measured, and both use Format_RGB32
// at equal sizes so their figures compare. main prepares Qt before the benchmark library runs
// them.
QImage Picture() {
    QImage picture(640, 480, QImage::Format_RGB32);
    for (int y = 0; y < picture.height(); ++y)
        for (int x = 0; x < picture.width(); ++x) picture.setPixel(x, y, qRgb(x & 255, y & 255, (x ^ y) & 255));
    return picture;
}

void Ours(benchmark::State& state) {
    const QImage source = Picture();
    QImage target(int(state.range(0)), int(state.range(1)), QImage::Format_RGB32);
    lkv::BilinearScaler scaler;
    for (auto _ : state) {
        scaler.Scale({source.constBits(), source.width(), source.height(), source.bytesPerLine()},
                     {target.bits(), target.width(), target.height(), target.bytesPerLine()});
        benchmark::DoNotOptimize(target.constBits());
    }
    // Items are target pixels, so rates compare across sizes: 960 x 720 counts 691200 per
    // iteration.
    state.SetItemsProcessed(state.iterations() * state.range(0) * state.range(1));
}

void QtSmooth(benchmark::State& state) {
    const QImage source = Picture();
    QImage target(int(state.range(0)), int(state.range(1)), QImage::Format_RGB32);
    for (auto _ : state) {
        // The painter's setup and end are timed too, as part of each drawing.
        QPainter painter(&target);
        painter.setRenderHint(QPainter::SmoothPixmapTransform);
        painter.drawImage(target.rect(), source);
        painter.end();
        benchmark::DoNotOptimize(target.constBits());
    }
    state.SetItemsProcessed(state.iterations() * state.range(0) * state.range(1));
}

// Process CPU time also counts work done on other threads.
BENCHMARK(Ours)->MeasureProcessCPUTime()->Args({960, 720})->Args({1920, 1080})->Args({480, 360});
BENCHMARK(QtSmooth)->MeasureProcessCPUTime()->Args({960, 720})->Args({1920, 1080})->Args({480, 360});

}  // namespace

int main(int argc, char** argv) {
    // Must come before QGuiApplication, which picks its platform plugin from this variable; no
    // display is needed then.
    qputenv("QT_QPA_PLATFORM", "offscreen");
    QGuiApplication app(argc, argv);
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    return 0;
}
