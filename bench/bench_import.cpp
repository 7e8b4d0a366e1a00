// CSV import of N rows into an empty database against N bare encoder runs. The two are measured
// twice in turn (A B A B) and added up, so that the load of a shared machine weighs on both alike.
// usage: bench_import [N]   (default 10000)
#include "bench/LabelDbGenerator.h"
#include "render/EncoderRunner.h"
#include "store/CsvImport.h"
#include "store/CsvReader.h"
#include "store/LabelStore.h"

#include <QCoreApplication>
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
    EncoderRunner runner(folder.path());

    QByteArray csv("NO.,KODE,JML,INFO1,INFO2,INFO3,INFO4\r\n");
    for (int i = 1; i <= n; ++i)
        csv += QStringLiteral("%1,%2,1,Box %1,Shelf A,,\r\n").arg(i).arg(LabelDbGenerator::code(i)).toUtf8();
    const CsvGrid grid = CsvReader::parse(csv);

    double import = 0, bare = 0;
    for (int round = 0; round < 2; ++round) {
        const QString file = folder.filePath(QStringLiteral("tagsdb-%1.sdb").arg(round));
        LabelStore store(&runner);
        store.connect(file);
        QElapsedTimer timer;
        timer.start();
        CsvImport(store).run(grid);
        import += timer.nsecsElapsed() / 1e9;
        timer.restart();
        for (int i = 1; i <= n; ++i)
            runner.run(LabelDbGenerator::code(i));
        bare += timer.nsecsElapsed() / 1e9;
    }
    std::printf("%d rows (2 rounds): import %.2f s, bare encoder runs %.2f s, ratio %.2f\n", n, import / 2, bare / 2,
                import / bare);
    return 0;
}
