// The HTML sheet of N records, as the program writes it (pictures rendered several at once,
// stored in colimg, then the page), against the bare encoder runs of the same codes: one process
// after another, and the machine's parallel floor (one per core at a time, each in a fresh
// folder). All go in short blocks taken in turn; each sheet block writes the sheet of a label
// list of that block's records. Prints each one's time and the median of the block-by-block
// ratios with their range. Goal: sheet / parallel floor at most 1.15.
// usage: bench_sheet [N ...]   (default 1000 10000)
#include "bench/BareRunner.h"
#include "bench/BenchUtil.h"
#include "bench/LabelDbGenerator.h"
#include "render/EncoderPool.h"
#include "sheet/SheetExport.h"
#include "store/LabelStore.h"
#include "store/LineBuffer.h"
#include "tests/support/TestRecords.h"

#include <QCoreApplication>
#include <QDir>
#include <cstdio>

int main(int argc, char **argv)
{
    QCoreApplication app(argc, argv);
    const Bench::EncoderFolder folder;
    QDir(folder.path()).mkdir(QStringLiteral("colimg"));
    const EncoderPool pool(folder.path());
    Bench::EncoderBaselines baselines(folder, pool.concurrentRuns());
    SheetSettings settings;
    settings.fontFace = QStringLiteral("Arial");

    for (const int n : Bench::sizesFrom(argc, argv)) {
        QStringList codes;
        for (int i = 1; i <= n; ++i)
            codes.append(LabelDbGenerator::code(i));
        Bench::Interleaved bench(n, 200);
        // Each block's records in a database of their own, written before the timing.
        LabelStore store;
        const auto prepareList = [&](int first, int count) {
            store.SQLCon.close();
            const QString file = folder.filePath(QStringLiteral("sheet.sdb"));
            QFile::remove(file);
            store.connect(file);
            QList<LabelRecord> records;
            for (int i = first; i < first + count; ++i)
                records << TestRecords::make(codes[i], {QStringLiteral("Box %1").arg(i + 1)});
            TestRecords::store(store.SQLCon, records);
            store.OpenTable();
        };
        const int sheet = bench.add(
            QStringLiteral("sheet"),
            [&](int, int) {
                LineBuffer page;
                if (!SheetExport(store.quDataList, page).run(settings, pool, folder.path()))
                    qFatal("no sheet written");
            },
            prepareList);
        const auto [a, b] = baselines.addTo(bench, codes);
        bench.measure();
        baselines.print(bench, sheet, {a, b}, "records", n, pool.concurrentRuns());
        bench.printRatio(b, a);
        std::fflush(stdout);
    }
    return 0;
}
