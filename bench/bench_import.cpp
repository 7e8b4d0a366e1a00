// CSV import of N rows against N bare encoder runs in the same program.
// usage: bench_import [N]   (default 10000)
#include "CsvImport.h"
#include "CsvReader.h"
#include "EncoderRunner.h"
#include "LabelDbGenerator.h"
#include "LabelStore.h"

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
    const EncoderRunner runner(folder.path());

    QByteArray csv("NO.,KODE,JML,INFO1,INFO2,INFO3,INFO4\r\n");
    for (int i = 1; i <= n; ++i)
        csv += QStringLiteral("%1,%2,1,Box %1,Shelf A,,\r\n").arg(i).arg(LabelDbGenerator::code(i)).toUtf8();
    const CsvGrid grid = CsvReader::parse(csv);

    QElapsedTimer timer;
    timer.start();
    for (int i = 1; i <= n; ++i)
        runner.run(LabelDbGenerator::code(i));
    const double bare = timer.nsecsElapsed() / 1e9;

    LabelStore store;
    store.connect(folder.filePath(QStringLiteral("tagsdb.sdb")));
    timer.restart();
    CsvImport(store, [&](const QString &code) { return runner.renderStored(code); }).run(grid);
    const double import = timer.nsecsElapsed() / 1e9;

    std::printf("%d rows: import %.2f s, %d bare encoder runs %.2f s, ratio %.2f\n", n, import, n, bare, import / bare);
    return 0;
}
