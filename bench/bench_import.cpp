// CSV import of N rows into an empty database against N serial bare encoder runs of the same
// codes. Both go in short blocks taken in turn; the import's blocks fill one database, as one
// import of N rows would. Prints both times and the median of the block-by-block ratios with
// their range.
// usage: bench_import [N ...]   (default 1000 10000)
#include "bench/BareRunner.h"
#include "bench/BenchUtil.h"
#include "bench/LabelDbGenerator.h"
#include "render/EncoderRunner.h"
#include "store/CsvImport.h"
#include "store/CsvReader.h"
#include "store/LabelStore.h"

#include <QCoreApplication>
#include <QStandardPaths>
#include <QTemporaryDir>
#include <cstdio>
#include <map>

int main(int argc, char **argv)
{
    QCoreApplication app(argc, argv);
    QList<int> sizes;
    for (int i = 1; i < argc; ++i)
        sizes.append(QByteArray(argv[i]).toInt());
    if (sizes.isEmpty())
        sizes = {1000, 10000};

    QTemporaryDir folder;
    QFile::link(QStandardPaths::findExecutable(QStringLiteral("zint")), folder.filePath(EncoderRunner::encoderFileName()));
    const EncoderRunner runner(folder.path());
    const Bench::BareRunner bare(runner.encoderPath(), 1, folder.path());

    for (const int n : sizes) {
        QStringList codes;
        for (int i = 1; i <= n; ++i)
            codes.append(LabelDbGenerator::code(i));
        auto grid = [&](int first, int count) {
            QByteArray csv("NO.,KODE,JML,INFO1,INFO2,INFO3,INFO4\r\n");
            for (int i = first + 1; i <= first + count; ++i)
                csv += QStringLiteral("%1,%2,1,Box %1,Shelf A,,\r\n").arg(i).arg(codes[i - 1]).toUtf8();
            return CsvReader::parse(csv);
        };
        Bench::Interleaved bench(n, 200);
        std::map<std::pair<int, int>, CsvGrid> grids; // by first row and count, read before the timing
        for (int first = 0; first < n; first += bench.blockSize())
            grids.emplace(std::pair(first, std::min(bench.blockSize(), n - first)),
                          grid(first, std::min(bench.blockSize(), n - first)));
        LabelStore store, warmUpStore;
        store.connect(folder.filePath(QStringLiteral("tagsdb-%1.sdb").arg(n)));
        warmUpStore.connect(folder.filePath(QStringLiteral("warm-up-%1.sdb").arg(n)));

        const int imp = bench.add(QStringLiteral("import"), [&](int first, int count) {
            const auto rows = grids.find({first, count});
            const bool timed = rows != grids.end();
            CsvImport(timed ? store : warmUpStore, [&](const QString &code) {
                return runner.renderStored(code);
            }).run(timed ? rows->second : grid(first, count));
        });
        const int a =
            bench.add(QStringLiteral("serial bare runs"), [&](int first, int count) { bare.run(codes.mid(first, count)); });
        bench.measure();
        std::printf("%d rows, %d blocks of %d\n", n, bench.blockCount(), bench.blockSize());
        bench.printTimes();
        bench.printRatio(imp, a);
        std::fflush(stdout);
    }
    return 0;
}
