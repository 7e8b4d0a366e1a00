// Printing labels to PDF from a label database, for bench_print.sh.
//   bench_print generate N DIR        DIR/tagsdb.sdb with N records and real QR pictures
//   bench_print print DIR DESIGN PDF  the print-all job, preparation and PDF; prints timings
#include "AppError.h"
#include "LabelReport.h"
#include "LabelStore.h"
#include "PrintJob.h"
#include "PrintListDataSet.h"
#include "ReportOutput.h"
#include "StoredPicture.h"

#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QGuiApplication>
#include <QProcess>
#include <cstdio>
#ifdef Q_OS_UNIX
#include <sys/resource.h>
#endif

namespace {

QString code(int i)
{
    return QStringLiteral("LBL-%1").arg(i, 6, 10, QLatin1Char('0'));
}

// The same codes and information lines as the gLabels baseline's CSV.
void generate(int n, const QString &dirPath)
{
    QDir dir(dirPath);
    dir.mkpath(QStringLiteral("png"));
    QFile codes(dir.filePath(QStringLiteral("codes.txt")));
    if (!codes.open(QIODevice::WriteOnly))
        throw AppError(Msg::unableToCreateFile(codes.fileName()));
    for (int i = 1; i <= n; ++i)
        codes.write(code(i).toUtf8() + '\n');
    codes.close();
    // One encoder process writes every picture, each named after its code.
    QProcess zint;
    zint.setWorkingDirectory(dir.filePath(QStringLiteral("png")));
    zint.start(QStringLiteral("zint"), {QStringLiteral("-b"), QStringLiteral("58"), QStringLiteral("--height=300"),
                                        QStringLiteral("--border=1"), QStringLiteral("--batch"), QStringLiteral("--mirror"),
                                        QStringLiteral("-i"), codes.fileName()});
    if (!zint.waitForFinished(-1) || zint.exitCode() != 0)
        throw AppError(QStringLiteral("zint failed: ") + QString::fromLocal8Bit(zint.readAllStandardError()));

    QFile::remove(dir.filePath(LabelStore::databaseFileName()));
    LabelStore store;
    store.connect(dir.filePath(LabelStore::databaseFileName()));
    Statement insert(store.SQLCon, QStringLiteral("insert into datalist (QRCODE, JML, INFO1, INFO2, INFO3, INFO4, INFO5, QRIMAGE) "
                                                  "values (:c, '1', :i1, :i2, '', '', '', :p)"));
    const QString shelves = QStringLiteral("ABCDEFGH");
    for (int i = 1; i <= n; ++i) {
        QFile png(dir.filePath(QStringLiteral("png/%1.png").arg(code(i))));
        if (!png.open(QIODevice::ReadOnly))
            throw AppError(Msg::unableToOpenFile(png.fileName()));
        insert.bind(QStringLiteral(":c"), code(i));
        insert.bind(QStringLiteral(":i1"), QStringLiteral("Box %1").arg(i));
        insert.bind(QStringLiteral(":i2"), QStringLiteral("Shelf %1-%2").arg(shelves[(i - 1) % 8]).arg((i - 1) / 8 % 100, 2, 10, QLatin1Char('0')));
        insert.bind(QStringLiteral(":p"), *StoredPicture::fromPngFile(png.readAll()));
        insert.step();
        insert.reset();
    }
    store.Commit();
    QDir(dir.filePath(QStringLiteral("png"))).removeRecursively(); // keep only the database
    QFile::remove(codes.fileName());
    std::printf("generated %d records\n", n);
}

long peakRssKiB()
{
#ifdef Q_OS_UNIX
    rusage usage{};
    getrusage(RUSAGE_SELF, &usage);
    return usage.ru_maxrss;
#else
    return -1;
#endif
}

void print(const QString &dirPath, const QString &design, const QString &pdf)
{
    QElapsedTimer clock;
    clock.start();
    LabelStore store;
    store.connect(QDir(dirPath).filePath(LabelStore::databaseFileName()));
    store.OpenTable();
    PrintJob(store).run(PrintJob::AllRecords);
    const double job = clock.nsecsElapsed() / 1e9;

    PrintListDataSet data(store.quDataListPrn);
    LabelReport report(data);
    report.LoadFromFile(design);
    const PreparedReport prepared = report.PrepareReport();
    const double prepare = clock.nsecsElapsed() / 1e9;

    ReportOutput::savePdf(prepared, pdf, QStringLiteral("labels"));
    const double total = clock.nsecsElapsed() / 1e9;
    std::printf("labels=%d pages=%d pictures=%d job=%.3f prepare=%.3f pdf=%.3f total=%.3f peak_rss_kib=%ld\n",
                prepared.labelCount(), prepared.pageCount(), prepared.distinctPictureCount(), job, prepare - job,
                total - prepare, total, peakRssKiB());
}

} // namespace

int main(int argc, char **argv)
{
    QGuiApplication app(argc, argv);
    const QStringList args = app.arguments();
    try {
        if (args.size() == 4 && args[1] == QLatin1String("generate"))
            generate(args[2].toInt(), args[3]);
        else if (args.size() == 5 && args[1] == QLatin1String("print"))
            print(args[2], args[3], args[4]);
        else {
            std::fprintf(stderr, "usage: bench_print generate N DIR | print DIR DESIGN PDF\n");
            return 2;
        }
    } catch (const AppError &e) {
        std::fprintf(stderr, "%s\n", qPrintable(e.message()));
        return 1;
    }
    return 0;
}
