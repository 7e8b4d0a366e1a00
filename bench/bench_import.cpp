// The CSV import of N rows as the program does it (the encoder given batches of codes) against
// the same import with one encoder run per code, the path before batches. Both go in short
// blocks taken in turn, each into a database of its own; prints each one's time and the median
// of the block-by-block ratios with their range. Goal: batches / one run a code at most 0.10.
// The encoding alone (the batches' pictures without the import) shows how much of the import
// is the encoder's. With SIGILORA_BENCH_SERVER, the same import into a database on that server;
// goal: server / file at most 1.5.
// usage: bench_import [N ...]   (default 10000 100000)
#include "bench/BenchUtil.h"
#include "bench/EncoderFolder.h"
#include "bench/LabelDbGenerator.h"
#include "render/EncoderRenderer.h"
#include "store/CsvImport.h"
#include "store/CsvReader.h"
#include "store/LabelStore.h"

#include <QCoreApplication>
#include <cstdio>
#include <map>
#include <memory>

int main(int argc, char **argv)
{
    QCoreApplication app(argc, argv);
    const Bench::EncoderFolder folder;
    EncoderRenderer batches(folder.path());
    EncoderRenderer single(folder.path());
    single.setBatches(false);

    for (const int n : Bench::sizesFrom(argc, argv, {10000, 100000})) {
        QStringList codes;
        for (int i = 1; i <= n; ++i)
            codes.append(LabelDbGenerator::code(i));
        Bench::Interleaved bench(n, 20000);
        // The grids are read before the timing; each variant imports into a database of its own.
        std::map<std::pair<int, int>, CsvGrid> grids;
        const auto grid = [&](int first, int count) -> const CsvGrid & {
            auto it = grids.find({first, count});
            if (it == grids.end()) {
                QByteArray csv("NO.,KODE,JML,INFO1,INFO2,INFO3,INFO4\r\n");
                for (int i = first; i < first + count; ++i)
                    csv += QStringLiteral("%1,%2,1,Box %1,Shelf A,,\r\n").arg(i + 1).arg(codes[i]).toUtf8();
                it = grids.emplace(std::pair(first, count), CsvReader::parse(csv)).first;
            }
            return it->second;
        };
        const auto prepare = [&](int first, int count) { grid(first, count); };
        LabelStore batchStore(&batches), singleStore(&single);
        batchStore.connect(folder.filePath(QStringLiteral("batches-%1.sdb").arg(n)));
        singleStore.connect(folder.filePath(QStringLiteral("single-%1.sdb").arg(n)));

        const int imp = bench.add(
            QStringLiteral("import"), [&](int first, int count) { CsvImport(batchStore).run(grid(first, count)); }, prepare);
        const int one = bench.add(
            QStringLiteral("import, one run a code"),
            [&](int first, int count) { CsvImport(singleStore).run(grid(first, count)); }, prepare);
        const int encoding = bench.add(QStringLiteral("encoding alone"), [&](int first, int count) {
            qsizetype bytes = 0;
            batches.pool().run(codes.mid(first, count), [&](const EncodedCode &r) { bytes += r.png ? r.png->size() : 0; });
            if (bytes == 0)
                qFatal("no pictures");
        });
        const QString server = qEnvironmentVariable("SIGILORA_BENCH_SERVER");
        std::unique_ptr<LabelStore> serverStore;
        int onServer = -1;
        if (!server.isEmpty()) {
            serverStore = std::make_unique<LabelStore>(&batches);
            serverStore->connect(DatabasePlace::server(server));
            serverStore->SQLCon.commitOrRollBack([&] { serverStore->SQLCon.exec(QStringLiteral("delete from datalist")); });
            onServer = bench.add(
                QStringLiteral("import to the server"),
                [&](int first, int count) { CsvImport(*serverStore).run(grid(first, count)); }, prepare);
        }
        bench.measure();
        std::printf("%d rows, %d blocks of %d, %d runs at once\n", n, bench.blockCount(), bench.blockSize(),
                    batches.pool().concurrentRuns());
        bench.printTimes();
        bench.printRatio(imp, one, "  goal <= 0.10");
        bench.printRatio(encoding, imp);
        if (onServer >= 0)
            bench.printRatio(onServer, imp, "  goal <= 1.5");
        std::fflush(stdout);
    }
    return 0;
}
