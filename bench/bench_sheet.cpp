// The HTML sheet of N records against N serial bare encoder runs of the same codes. Both go in
// short blocks taken in turn; each sheet block renders its records, copies the pictures into
// colimg and writes its page. Prints both times and the median of the block-by-block ratios
// with their range.
// usage: bench_sheet [N ...]   (default 1000 10000)
#include "bench/BareRunner.h"
#include "bench/BenchUtil.h"
#include "bench/LabelDbGenerator.h"
#include "render/EncoderRunner.h"
#include "sheet/ImageFolder.h"
#include "sheet/SheetWriter.h"
#include "store/LineBuffer.h"

#include <QCoreApplication>
#include <QDir>
#include <QStandardPaths>
#include <QTemporaryDir>
#include <cstdio>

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
    QDir(folder.path()).mkdir(QStringLiteral("colimg"));
    const EncoderRunner runner(folder.path());
    const Bench::BareRunner bare(runner.encoderPath(), 1, folder.path());
    const ImageFolder images(folder.path());
    SheetSettings settings;
    settings.fontFace = QStringLiteral("Arial");

    for (const int n : sizes) {
        QStringList codes;
        for (int i = 1; i <= n; ++i)
            codes.append(LabelDbGenerator::code(i));
        Bench::Interleaved bench(n, 200);
        const int sheet = bench.add(QStringLiteral("sheet"), [&](int first, int count) {
            LineBuffer page;
            SheetWriter::write(
                settings, count,
                [&](int i) {
                    return SheetRecord{codes[first + i], {QStringLiteral("Box %1").arg(first + i + 1)}};
                },
                [&](const QString &code) {
                    runner.run(code);
                    images.store(runner.outputPath(), code);
                },
                page);
            page.saveToFile(folder.filePath(QStringLiteral("tagsheet.html")));
        });
        const int a =
            bench.add(QStringLiteral("serial bare runs"), [&](int first, int count) { bare.run(codes.mid(first, count)); });
        bench.measure();
        std::printf("%d records, %d blocks of %d\n", n, bench.blockCount(), bench.blockSize());
        bench.printTimes();
        bench.printRatio(sheet, a);
        std::fflush(stdout);
    }
    return 0;
}
