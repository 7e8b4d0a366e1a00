// The encoder pool against the bare encoder runs: for N codes, in short blocks taken in turn,
// (a) serial bare runs, one process after another in one folder, (b) the machine's parallel
// floor, the same runs one per core at a time, each in a fresh folder, (c) the pool with one
// run per code and (d) the pool as the program uses it, with batches of codes. Prints each
// one's time and the median of the block-by-block ratios with their range. Goals: one run a
// code / parallel floor at most 1.15; batches / parallel floor at most 0.10.
// usage: bench_pool [N ...]   (default 1000 10000)
#include "bench/BareRunner.h"
#include "bench/BenchUtil.h"
#include "bench/LabelDbGenerator.h"
#include "render/EncoderPool.h"

#include <QCoreApplication>
#include <cstdio>

int main(int argc, char **argv)
{
    QCoreApplication app(argc, argv);
    const Bench::EncoderFolder folder;
    const EncoderPool pool(folder.path());
    EncoderPool single(folder.path());
    single.setBatches(false);
    Bench::EncoderBaselines baselines(folder, pool.concurrentRuns());

    for (const int n : Bench::sizesFrom(argc, argv)) {
        QStringList codes;
        for (int i = 1; i <= n; ++i)
            codes.append(LabelDbGenerator::code(i));
        Bench::Interleaved bench(n, 200);
        const auto [a, b] = baselines.addTo(bench, codes);
        const auto running = [&](const EncoderPool &p) {
            return [&](int first, int count) {
                qsizetype bytes = 0;
                p.run(codes.mid(first, count), [&](const EncodedCode &r) { bytes += r.png ? r.png->size() : 0; });
                if (bytes == 0)
                    qFatal("the pool gave no pictures");
            };
        };
        const int c = bench.add(QStringLiteral("pool, one run a code"), running(single));
        const int d = bench.add(QStringLiteral("pool, batches"), running(pool));
        bench.measure();
        baselines.print(bench, c, {a, b}, "codes", n, pool.concurrentRuns());
        bench.printRatio(b, a);
        bench.printRatio(d, b, "  goal <= 0.10");
        std::fflush(stdout);
    }
    return 0;
}
