// The preview's zoom step at 800%: the window paints only what is visible (A) against drawing the
// whole page into one image at that zoom, as the preview did before (B). Alternates A and B for
// PAIRS pairs of short blocks and prints the medians and the pairwise ratios B / A.
//   QT_QPA_PLATFORM=offscreen ./bench_preview [PAIRS]     (default 9)
#include "bench/LabelDbGenerator.h"
#include "label/PrintListDataSet.h"
#include "output/LabelReport.h"
#include "preview/PreviewWindow.h"
#include "store/LabelStore.h"
#include "store/PrintJob.h"

#include <QApplication>
#include <QDir>
#include <QElapsedTimer>
#include <QTemporaryDir>
#include <algorithm>
#include <cstdio>
#include <vector>

namespace {

constexpr int stepsPerBlock = 5;

double median(std::vector<double> v)
{
    std::sort(v.begin(), v.end());
    return v.size() % 2 ? v[v.size() / 2] : (v[v.size() / 2 - 1] + v[v.size() / 2]) / 2;
}

template <typename F>
double blockMs(F &&step)
{
    QElapsedTimer timer;
    timer.start();
    for (int i = 0; i < stepsPerBlock; ++i)
        step(i);
    return timer.nsecsElapsed() / 1e6 / stepsPerBlock;
}

} // namespace

int main(int argc, char **argv)
{
    qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    const int pairs = std::max(7, argc > 1 ? atoi(argv[1]) : 9);

    QTemporaryDir folder;
    QDir::setCurrent(folder.path());
    LabelDbGenerator generator;
    generator.records = 24; // one full starter sheet
    generator.write(LabelStore::databaseFileName());
    LabelStore store;
    store.connect(LabelStore::databaseFileName());
    store.OpenTable();
    PrintJob(store).run(PrintJob::AllRecords);
    PrintListDataSet data(store.quDataListPrn);
    LabelReport report(data);
    report.LoadFromFile(QStringLiteral(SIGILORA_SOURCE_DIR "/dist/pre2print.lrf"));

    PreviewWindow window(report.PrepareReport(), QStringLiteral("bench"), {});
    window.resize(900, 700);
    window.show();
    QApplication::processEvents();

    // A: one zoom step into 800% and the repaint it causes, in the middle of the page.
    const auto visibleStep = [&](int) {
        window.setZoom(6.4);
        QApplication::processEvents();
        QElapsedTimer timer;
        timer.start();
        window.setZoom(8.0);
        window.pageView()->repaint();
        return timer.nsecsElapsed() / 1e6;
    };
    // B: the whole page into one image at 800%.
    const auto wholePage = [&](int) { return window.renderPage(0, 8.0).width(); };

    std::vector<double> a, b, ratios;
    for (int pair = 0; pair < pairs; ++pair) {
        double stepMs = 0;
        for (int i = 0; i < stepsPerBlock; ++i)
            stepMs += visibleStep(i);
        a.push_back(stepMs / stepsPerBlock);
        b.push_back(blockMs(wholePage));
        ratios.push_back(b.back() / a.back());
    }

    // Thirty quick clicks, then the event loop: the paints collapse into one.
    window.setZoom(1.0);
    QApplication::processEvents();
    QElapsedTimer burst;
    burst.start();
    for (int i = 0; i < 30; ++i)
        window.setZoom(i % 2 ? 6.4 : 8.0);
    QApplication::processEvents();
    const double burstMs = burst.nsecsElapsed() / 1e6;

    if (const QString shot = qEnvironmentVariable("SIGILORA_SHOTS_DIR"); !shot.isEmpty()) {
        window.setZoom(8.0);
        window.grab().save(shot + QStringLiteral("/preview-800.png"));
    }
    std::printf("zoom step to 800%%, visible part only: median %.1f ms (range %.1f .. %.1f), %d pairs of %d steps\n", median(a),
                *std::min_element(a.begin(), a.end()), *std::max_element(a.begin(), a.end()), pairs, stepsPerBlock);
    std::printf("whole page at 800%% (before):        median %.1f ms (range %.1f .. %.1f)\n", median(b),
                *std::min_element(b.begin(), b.end()), *std::max_element(b.begin(), b.end()));
    std::printf("ratio whole / visible: median %.1f (range %.1f .. %.1f)\n", median(ratios),
                *std::min_element(ratios.begin(), ratios.end()), *std::max_element(ratios.begin(), ratios.end()));
    std::printf("30 quick zoom clicks at 640..800%% and the paint after them: %.1f ms\n", burstMs);
    return 0;
}
