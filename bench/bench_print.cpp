// Printing labels to PDF from a label database, for bench_print.sh.
//   bench_print generate N DIR        DIR/tagsdb.sdb with N records and real QR pictures
//   bench_print print DIR DESIGN PDF  the print-all job, preparation and PDF; prints timings
//   bench_print scale SMALL LARGE DESIGN [PAIRS]
//                                     "print" on two generated folders in turn (PAIRS pairs,
//                                     default 7), each run a process of its own so that its
//                                     peak memory is its own; prints medians, ranges and the
//                                     pairwise ratios LARGE / SMALL
#include "bench/LabelDbGenerator.h"
#include "core/AppError.h"
#include "label/PrintListDataSet.h"
#include "output/LabelReport.h"
#include "output/ReportOutput.h"
#include "store/LabelStore.h"
#include "store/PrintJob.h"

#include <QDir>
#include <QElapsedTimer>
#include <QFileInfo>
#include <QGuiApplication>
#include <QProcess>
#include <algorithm>
#include <cstdio>
#include <vector>
#ifdef Q_OS_UNIX
#include <sys/resource.h>
#endif

namespace {

// The same codes and information lines as the gLabels baseline's CSV.
void generate(int n, const QString &dirPath)
{
    // mkpath also creates missing parent folders and succeeds when the folder already exists. The
    // file name comes from LabelStore, the same source print() uses, so a generated folder can be
    // handed straight to "print" or "scale".
    QDir().mkpath(dirPath);
    LabelDbGenerator generator;
    generator.records = n;
    generator.write(QDir(dirPath).filePath(LabelStore::databaseFileName()));
    std::printf("generated %d records\n", n);
}

// The high-water mark of resident memory for the whole process so far. It never falls again, so it
// has to be read after the work it is meant to cover. Without getrusage the result is -1.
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

// Runs the whole path in one process under a single clock that is never restarted. The three
// readings are cumulative, and the output line subtracts neighbours to get each phase: readings of
// 1.0, 1.5 and 4.0 s print as job=1.000 prepare=0.500 pdf=2.500 total=4.000. Opening the database
// counts towards the job. runPrint() parses this line, so the keys labels, total and peak_rss_kib
// must keep their names, and no value may contain a space or an equals sign.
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
    // Counted after the PDF: pictures are decoded as their pages are written, each once.
    std::printf("labels=%d pages=%d pictures=%d job=%.3f prepare=%.3f pdf=%.3f total=%.3f peak_rss_kib=%ld\n",
                prepared.labelCount(), prepared.pageCount(), prepared.distinctPictureCount(), job, prepare - job, total - prepare,
                total, peakRssKiB());
}

struct Run
{
    double labels = 0, total = 0, rssMiB = 0, pdfBytesPerLabel = 0;
};

// Starts this same executable with the "print" command and reads its figures back from standard
// output. A child that cannot start or exits non-zero throws AppError with the child's error text,
// which ends the whole "scale" run.
Run runPrint(const QString &dirPath, const QString &design)
{
    const QString pdf = QDir(dirPath).filePath(QStringLiteral("out.pdf"));
    // The size is read from this path afterwards, so a PDF left by an earlier run must not be
    // there to be measured instead.
    QFile::remove(pdf);
    QProcess child;
    child.start(QCoreApplication::applicationFilePath(), {QStringLiteral("print"), dirPath, design, pdf});
    // -1 turns off the default 30-second timeout, which a large job could exceed.
    if (!child.waitForFinished(-1) || child.exitCode() != 0)
        throw AppError(QStringLiteral("print failed: ") + QString::fromLocal8Bit(child.readAllStandardError()));
    Run run;
    // simplified() drops the trailing newline, so the last field converts to a number cleanly.
    // Keys not listed below are skipped.
    for (const QByteArray &field : child.readAllStandardOutput().simplified().split(' ')) {
        const QList<QByteArray> kv = field.split('=');
        if (kv.size() != 2)
            continue;
        if (kv[0] == "labels")
            run.labels = kv[1].toDouble();
        else if (kv[0] == "total")
            run.total = kv[1].toDouble();
        else if (kv[0] == "peak_rss_kib")
            run.rssMiB = kv[1].toDouble() / 1024;
    }
    // Zero labels give 0 here instead of a division by zero.
    run.pdfBytesPerLabel = run.labels > 0 ? QFileInfo(pdf).size() / run.labels : 0;
    return run;
}

struct Stats
{
    double median, low, high;
    // Takes the vector by value because it sorts it, leaving the caller's run order alone. An even
    // count averages the two middle values: 4, 1, 3, 2 gives 2.5. The vector must not be empty;
    // scale() is called with at least 7 pairs.
    static Stats of(std::vector<double> v)
    {
        std::sort(v.begin(), v.end());
        const double m = v.size() % 2 ? v[v.size() / 2] : (v[v.size() / 2 - 1] + v[v.size() / 2]) / 2;
        return {m, v.front(), v.back()};
    }
};

// Runs small and large back to back and takes the ratio inside each pair, so a slow spell of the
// machine that covers both runs largely cancels out. The median of these ratios can differ from
// the ratio of the two medians.
void scale(const QString &small, const QString &large, const QString &design, int pairs)
{
    std::vector<double> timeA, timeB, rssA, rssB, sizeA, sizeB, timeRatio, rssRatio;
    double labelsA = 0, labelsB = 0;
    for (int pair = 0; pair < pairs; ++pair) {
        const Run a = runPrint(small, design);
        const Run b = runPrint(large, design);
        labelsA = a.labels;
        labelsB = b.labels;
        timeA.push_back(a.total);
        timeB.push_back(b.total);
        rssA.push_back(a.rssMiB);
        rssB.push_back(b.rssMiB);
        sizeA.push_back(a.pdfBytesPerLabel);
        sizeB.push_back(b.pdfBytesPerLabel);
        timeRatio.push_back(b.total / a.total);
        rssRatio.push_back(b.rssMiB / a.rssMiB);
    }
    const auto line = [](const char *what, const Stats &s, const char *unit) {
        std::printf("%-34s median %9.3f %s (range %.3f .. %.3f)\n", what, s.median, unit, s.low, s.high);
    };
    std::printf("%d pairs, A = %.0f labels, B = %.0f labels (B / A = %.1f)\n", pairs, labelsA, labelsB, labelsB / labelsA);
    line("A time to PDF", Stats::of(timeA), "s");
    line("B time to PDF", Stats::of(timeB), "s");
    line("time ratio B / A (pairwise)", Stats::of(timeRatio), "x");
    line("A peak memory", Stats::of(rssA), "MiB");
    line("B peak memory", Stats::of(rssB), "MiB");
    line("memory ratio B / A (pairwise)", Stats::of(rssRatio), "x");
    line("A PDF per label", Stats::of(sizeA), "B");
    line("B PDF per label", Stats::of(sizeB), "B");
}

} // namespace

int main(int argc, char **argv)
{
    // Must exist before anything else here: laying out text needs the GUI application's fonts, and
    // runPrint() asks it for the executable's path.
    QGuiApplication app(argc, argv);
    const QStringList args = app.arguments();
    try {
        if (args.size() == 4 && args[1] == QLatin1String("generate"))
            generate(args[2].toInt(), args[3]);
        else if (args.size() == 5 && args[1] == QLatin1String("print"))
            print(args[2], args[3], args[4]);
        else if ((args.size() == 5 || args.size() == 6) && args[1] == QLatin1String("scale"))
            scale(args[2], args[3], args[4], std::max(7, args.size() == 6 ? args[5].toInt() : 7));
        else {
            std::fprintf(stderr, "usage: bench_print generate N DIR | print DIR DESIGN PDF | scale SMALL LARGE DESIGN [PAIRS]\n");
            return 2;
        }
    } catch (const AppError &e) {
        // In a child started by runPrint() this text reaches the parent through standard error,
        // and the exit code 1 makes the parent throw.
        std::fprintf(stderr, "%s\n", qPrintable(e.message()));
        return 1;
    }
    return 0;
}
