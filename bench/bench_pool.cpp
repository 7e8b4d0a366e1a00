// The encoder pool against the bare encoder runs it has to beat: for N codes, in short blocks
// taken in turn, (a) serial bare runs, one process after another in one folder, (b) the
// machine's parallel floor, the same runs one per core at a time, each in a fresh folder, and
// (c) the pool. Prints each one's time and the median of the block-by-block ratios with their
// range. Goal: pool / parallel floor at most 1.15.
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
    Bench::EncoderBaselines baselines(folder, pool.concurrentRuns());

    for (const int n : Bench::sizesFrom(argc, argv)) {
        QStringList codes;
        for (int i = 1; i <= n; ++i)
            codes.append(LabelDbGenerator::code(i));
        Bench::Interleaved bench(n, 200);
        const auto [a, b] = baselines.addTo(bench, codes);
        const int c = bench.add(QStringLiteral("pool"), [&](int first, int count) {
            qsizetype bytes = 0;
            pool.run(codes.mid(first, count), [&](const EncodedCode &r) { bytes += r.png ? r.png->size() : 0; });
            if (bytes == 0)
                qFatal("the pool gave no pictures");
        });
        bench.measure();
        baselines.print(bench, c, {a, b}, "codes", n, pool.concurrentRuns());
        bench.printRatio(b, a);
        std::fflush(stdout);
    }
    return 0;
}
