// SPDX-License-Identifier: GPL-3.0-or-later
// Time per paint of the push graph (three series of 100,000 values, 600 px
// wide) and of the skinned list with 10,000 rows, each beside a peer: the
// graph beside a polyline through every value, the list beside a plain
// QTreeWidget with the same rows.

#include <QApplication>
#include <QHeaderView>
#include <QImage>
#include <QPainter>
#include <QScrollBar>
#include <QTreeWidget>

#include <benchmark/benchmark.h>

#include <cmath>
#include <memory>

#include "panels/graph/C2DPushGraph.h"
#include "skin/controls/CSkinListCtrl.h"

namespace {

// Times painting in two pairs of benchmarks, and within each pair both sides draw the same
// content. MakeGraph supplies identical series to both graph benchmarks, while FillList and
// PaintList give both list widgets the same rows, size and scroll position. All of that setup runs
// before the state loop, so only painting is timed. Everything draws into a QImage, and main
// creates the QApplication first because widgets cannot exist without it.
constexpr int kValues = 100000;
constexpr int kGraphWidth = 600, kGraphHeight = 160;

std::unique_ptr<lkv::C2DPushGraph> MakeGraph() {
    auto graph = std::make_unique<lkv::C2DPushGraph>();
    graph->resize(kGraphWidth, kGraphHeight);
    graph->SetPeekTop(8000000);
    graph->SetPlotRect({0, 16, kGraphWidth, kGraphHeight});
    graph->SetReadoutRects({0, 0, 80, 16}, {100, 0, 180, 16}, {200, 0, 280, 16});
    graph->SetCursorPosition(40);
    for (unsigned id = 0; id < 3; ++id) {
        graph->AddLine(id, lkv::MakeColorRef(id == 1 ? 255 : 0, id == 0 ? 255 : 0, id == 2 ? 255 : 0));
        // Values swing between 1,000,000 and 7,000,000, inside the peek top of 8,000,000. Series 0
        // repeats about every 6,283 values, and series 1 and 2 two and three times as often.
        for (int i = 0; i < kValues; ++i)
            graph->PushValue(static_cast<int>(4000000 + 3000000 * std::sin(i * 0.001 * (id + 1))), id);
    }
    return graph;
}

void BM_PushGraphPaint(benchmark::State& state) {
    auto graph = MakeGraph();
    QImage target(kGraphWidth, kGraphHeight, QImage::Format_RGB32);
    for (auto _ : state) {
        // The widget's own paint path: off-screen buffer, drawing, one blit.
        graph->render(&target);
        // Stops the compiler from treating the painted pixels as unused and dropping work.
        benchmark::DoNotOptimize(target.constBits());
    }
}
BENCHMARK(BM_PushGraphPaint)->Unit(benchmark::kMillisecond);

// Peer: the same three series drawn as polylines through every value.
void BM_PeerEveryValuePolyline(benchmark::State& state) {
    auto graph = MakeGraph();
    QImage target(kGraphWidth, kGraphHeight, QImage::Format_RGB32);
    const lkv::Rect plot = graph->plotRect();
    // Allocated once and refilled for each line, so the allocation stays out of the timing.
    std::vector<QPointF> points(kValues);
    for (auto _ : state) {
        QPainter p(&target);
        p.fillRect(target.rect(), Qt::black);
        for (const auto& line : graph->lines()) {
            // The cast keeps fractional x positions: on a 600 px plot neighbouring values lie
            // 0.006 px apart, which integer division would collapse. Each line must hold at least
            // kValues magnitudes.
            for (int j = 0; j < kValues; ++j)
                points[j] = QPointF(plot.left + static_cast<double>(plot.width()) * j / kValues,
                                    graph->scale().Y(plot, line.magnitudes[j]));
            p.setPen(QPen(QColor(line.colour & 0xFF, (line.colour >> 8) & 0xFF, (line.colour >> 16) & 0xFF), 2));
            p.drawPolyline(points.data(), kValues);
        }
        benchmark::DoNotOptimize(target.constBits());
    }
}
BENCHMARK(BM_PeerEveryValuePolyline)->Unit(benchmark::kMillisecond);

template <typename List>
void FillList(List& list) {
    list.setColumnCount(3);
    list.setHeaderLabels({QStringLiteral("File"), QStringLiteral("Kind"), QStringLiteral("Date and time")});
    list.setUniformRowHeights(true);
    // Collected first and added in one call, which spares the tree 10,000 separate insertions. The
    // tree then owns the items.
    QList<QTreeWidgetItem*> items;
    for (int i = 0; i < 10000; ++i)
        items.append(
            new QTreeWidgetItem({QStringLiteral("2026_1222_%1_fn.mp4").arg(100000 + i), QStringLiteral("normal"),
                                 QStringLiteral("2026-12-22 10:%1").arg(i % 60, 2, 10, QChar('0'))}));
    list.addTopLevelItems(items);
    list.resize(440, 290);
    list.header()->resizeSection(0, 200);
}

template <typename List>
void PaintList(benchmark::State& state, List& list) {
    // The events must run before scrolling: until the rows are laid out the scroll bar has no
    // range, and setValue would clamp 5000 down.
    list.show();
    QApplication::processEvents();
    list.verticalScrollBar()->setValue(5000);
    QImage target(list.size(), QImage::Format_RGB32);
    for (auto _ : state) {
        // Rendering the viewport alone leaves the header and scroll bars out of the figure.
        list.viewport()->render(&target);
        benchmark::DoNotOptimize(target.constBits());
    }
}

void BM_SkinListPaint10000Rows(benchmark::State& state) {
    QWidget panel;
    panel.resize(480, 320);
    auto* list = new lkv::CSkinListCtrl(&panel);
    FillList(*list);
    list->SetSkin(&panel, [] { return 5003; });
    list->topLevelItem(5001)->setSelected(true);
    // A child widget becomes visible only once its parent is shown, so this has to precede
    // PaintList.
    panel.show();
    PaintList(state, *list);
}
BENCHMARK(BM_SkinListPaint10000Rows)->Unit(benchmark::kMillisecond);

void BM_PeerPlainTreeWidgetPaint10000Rows(benchmark::State& state) {
    QTreeWidget list;
    list.setRootIsDecorated(false);
    FillList(list);
    list.topLevelItem(5001)->setSelected(true);
    PaintList(state, list);
}
BENCHMARK(BM_PeerPlainTreeWidgetPaint10000Rows)->Unit(benchmark::kMillisecond);

}  // namespace

int main(int argc, char** argv) {
    // Must come before QApplication, which picks its platform plugin when constructed. A value
    // already set by the user is kept.
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM")) qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
