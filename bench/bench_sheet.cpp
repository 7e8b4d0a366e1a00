// The HTML sheet of N records against N bare encoder runs. The two are measured twice in turn
// (A B A B) and added up, so that the load of a shared machine weighs on both alike.
// usage: bench_sheet [N]   (default 10000)
#include "bench/LabelDbGenerator.h"
#include "render/EncoderRunner.h"
#include "sheet/ImageFolder.h"
#include "sheet/SheetWriter.h"
#include "store/LineBuffer.h"

#include <QCoreApplication>
#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QStandardPaths>
#include <QTemporaryDir>
#include <cstdio>

int main(int argc, char **argv)
{
    QCoreApplication app(argc, argv);
    const int n = argc > 1 ? QByteArray(argv[1]).toInt() : 10000;
    QTemporaryDir folder;
    QFile::link(QStandardPaths::findExecutable(QStringLiteral("zint")), folder.filePath(EncoderRunner::encoderFileName()));
    QDir(folder.path()).mkdir(QStringLiteral("colimg"));
    const EncoderRunner runner(folder.path());
    const ImageFolder images(folder.path());
    SheetSettings settings;
    settings.fontFace = QStringLiteral("Arial");

    double sheet = 0, bare = 0;
    for (int round = 0; round < 2; ++round) {
        QElapsedTimer timer;
        timer.start();
        LineBuffer page;
        SheetWriter::write(
            settings, n,
            [](int i) {
                return SheetRecord{LabelDbGenerator::code(i + 1), {QStringLiteral("Box %1").arg(i + 1)}};
            },
            [&](const QString &code) {
                runner.run(code);
                images.store(runner.outputPath(), code);
            },
            page);
        page.saveToFile(folder.filePath(QStringLiteral("tagsheet.html")));
        sheet += timer.nsecsElapsed() / 1e9;
        timer.restart();
        for (int i = 1; i <= n; ++i)
            runner.run(LabelDbGenerator::code(i));
        bare += timer.nsecsElapsed() / 1e9;
    }
    std::printf("%d records (2 rounds): sheet %.2f s, bare encoder runs %.2f s, ratio %.2f\n", n, sheet / 2, bare / 2,
                sheet / bare);
    return 0;
}
