// The HTML sheet of N records as the program writes it (the encoder given batches of codes,
// pictures stored in colimg, then the page) against the same sheet with one encoder run per
// code, the path before batches. Both go in short blocks taken in turn, each block writing the
// sheet of a label list of that block's records; prints each one's time and the median of the
// block-by-block ratios with their range. Goal: batches / one run a code at most 0.10.
// usage: bench_sheet [N ...]   (default 10000 100000)
#include "bench/BenchUtil.h"
#include "bench/EncoderFolder.h"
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
    const EncoderPool batches(folder.path());
    EncoderPool single(folder.path());
    single.setBatches(false);
    SheetSettings settings;
    settings.fontFace = QStringLiteral("Arial");

    for (const int n : Bench::sizesFrom(argc, argv, {10000, 100000})) {
        QStringList codes;
        for (int i = 1; i <= n; ++i)
            codes.append(LabelDbGenerator::code(i));
        Bench::Interleaved bench(n, 20000);
        // Each block's records in a database of their own, written before the timing, and an
        // empty image folder, as for records that never had a sheet: a picture the folder holds
        // already is left alone, so the second of two variants would write none.
        LabelStore store;
        const auto prepareList = [&](int first, int count) {
            QDir images(folder.filePath(QStringLiteral("colimg")));
            images.removeRecursively();
            images.mkpath(QStringLiteral("."));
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
        const auto sheetWith = [&](const EncoderPool &pool) {
            return [&](int, int) {
                LineBuffer page;
                if (!SheetExport(store.quDataList, page).run(settings, pool, folder.path()))
                    qFatal("no sheet written");
            };
        };
        const int withBatches = bench.add(QStringLiteral("sheet"), sheetWith(batches), prepareList);
        const int oneRunACode = bench.add(QStringLiteral("sheet, one run a code"), sheetWith(single), prepareList);
        bench.measure();
        std::printf("%d records, %d blocks of %d, %d runs at once\n", n, bench.blockCount(), bench.blockSize(),
                    batches.concurrentRuns());
        bench.printTimes();
        bench.printRatio(withBatches, oneRunACode, "  goal <= 0.10");
        std::fflush(stdout);
    }
    return 0;
}
