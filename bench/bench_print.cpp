// Printing labels to PDF from a label database, for bench_print.sh.
//   bench_print generate N DIR        DIR/tagsdb.sdb with N records and real QR pictures
//   bench_print print DIR DESIGN PDF  the print-all job, preparation and PDF; prints timings
#include "bench/LabelDbGenerator.h"
#include "core/AppError.h"
#include "print/LabelReport.h"
#include "print/PrintJob.h"
#include "print/PrintListDataSet.h"
#include "print/ReportOutput.h"
#include "store/LabelStore.h"

#include <QDir>
#include <QElapsedTimer>
#include <QGuiApplication>
#include <cstdio>
#ifdef Q_OS_UNIX
#include <sys/resource.h>
#endif

namespace {

// The same codes and information lines as the gLabels baseline's CSV.
void generate(int n, const QString &dirPath)
{
    QDir().mkpath(dirPath);
    LabelDbGenerator generator;
    generator.records = n;
    generator.write(QDir(dirPath).filePath(LabelStore::databaseFileName()));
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
                prepared.labelCount(), prepared.pageCount(), prepared.distinctPictureCount(), job, prepare - job, total - prepare,
                total, peakRssKiB());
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
