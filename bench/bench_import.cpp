// The CSV import of N rows, with its pictures rendered several at once (as the program does) and
// one after another, against the bare encoder runs of the same codes: one process after another,
// and the machine's parallel floor (one per core at a time, each in a fresh folder). All go in
// short blocks taken in turn; prints each one's time and the median of the block-by-block ratios
// with their range. Goal: parallel import / parallel floor at most 1.15.
// usage: bench_import [N ...]   (default 1000 10000)
#include "bench/BareRunner.h"
#include "bench/BenchUtil.h"
#include "bench/LabelDbGenerator.h"
#include "render/EncoderRenderer.h"
#include "store/CsvImport.h"
#include "store/CsvReader.h"
#include "store/LabelStore.h"
#include "tests/support/OneAtATimeRenderer.h"

#include <QCoreApplication>
#include <cstdio>
#include <map>
#include <memory>

int main(int argc, char **argv)
{
    QCoreApplication app(argc, argv);
    const Bench::EncoderFolder folder;
    EncoderRenderer parallel(folder.path());
    OneAtATimeRenderer serial(folder.path());
    Bench::EncoderBaselines baselines(folder, parallel.pool().concurrentRuns());

    for (const int n : Bench::sizesFrom(argc, argv)) {
        QStringList codes;
        for (int i = 1; i <= n; ++i)
            codes.append(LabelDbGenerator::code(i));
        Bench::Interleaved bench(n, 200);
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
        LabelStore parallelStore(&parallel), serialStore(&serial);
        parallelStore.connect(folder.filePath(QStringLiteral("parallel-%1.sdb").arg(n)));
        serialStore.connect(folder.filePath(QStringLiteral("serial-%1.sdb").arg(n)));

        const int imp = bench.add(
            QStringLiteral("import"), [&](int first, int count) { CsvImport(parallelStore).run(grid(first, count)); },
            [&](int first, int count) { grid(first, count); });
        const int one = bench.add(
            QStringLiteral("import, one at a time"),
            [&](int first, int count) { CsvImport(serialStore).run(grid(first, count)); },
            [&](int first, int count) { grid(first, count); });
        // With SIGILORA_BENCH_SERVER, the same import into a database on that server.
        const QString server = qEnvironmentVariable("SIGILORA_BENCH_SERVER");
        std::unique_ptr<LabelStore> serverStore;
        int onServer = -1;
        if (!server.isEmpty()) {
            serverStore = std::make_unique<LabelStore>(&parallel);
            serverStore->connect(DatabasePlace::server(server));
            serverStore->SQLCon.commitOrRollBack([&] { serverStore->SQLCon.exec(QStringLiteral("delete from datalist")); });
            onServer = bench.add(
                QStringLiteral("import to the server"),
                [&](int first, int count) { CsvImport(*serverStore).run(grid(first, count)); },
                [&](int first, int count) { grid(first, count); });
        }
        const auto [a, b] = baselines.addTo(bench, codes);
        bench.measure();
        baselines.print(bench, imp, {a, b}, "rows", n, parallel.pool().concurrentRuns());
        bench.printRatio(one, a);
        bench.printRatio(b, a);
        if (onServer >= 0) {
            bench.printRatio(onServer, b, "  goal <= 1.15");
            bench.printRatio(onServer, imp);
        }
        std::fflush(stdout);
    }
    return 0;
}
