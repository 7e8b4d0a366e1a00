// Opening the label list, and reopening it after a commit, for 1,000 to 100,000 records.
#include "bench/BenchUtil.h"
#include "bench/LabelDbGenerator.h"
#include "store/LabelStore.h"

#include <QCoreApplication>
#include <QFileInfo>
#include <QTemporaryDir>
#include <cstdio>

int main(int argc, char **argv)
{
    QCoreApplication app(argc, argv);
    QTemporaryDir dir;
    std::printf("%8s %10s %10s %12s %12s %10s\n", "records", "file MiB", "open ms", "reopen ms", "first row ms", "RSS +MiB");
    for (int n : {1000, 10000, 100000}) {
        const QString file = dir.filePath(QStringLiteral("tagsdb-%1.sdb").arg(n));
        LabelDbGenerator generator;
        generator.records = n;
        generator.pictureForEachCode = n <= 10000;
        generator.write(file);

        const double before = Bench::residentMiB();
        LabelStore store;
        store.connect(file);
        const double open = Bench::medianMs(7, [&] { store.OpenTable(); });
        const double reopen = Bench::medianMs(7, [&] {
            store.Commit();
            store.quDataList.reopen();
        });
        // What the window shows after an open: the first record with its picture and a screen of rows.
        const double firstRow = Bench::medianMs(7, [&] {
            store.quDataList.reopen();
            store.quDataList.currentRecord();
            for (int row = 0; row < 30; ++row)
                store.quDataList.rowAt(row);
        });
        std::printf("%8d %10.1f %10.2f %12.2f %12.2f %10.1f\n", n, QFileInfo(file).size() / 1048576.0, open, reopen, firstRow,
                    Bench::residentMiB() - before);
    }
    return 0;
}
