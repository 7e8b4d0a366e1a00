// Labels for a ZPL label printer: spoken to directly (DirectOutput, 203 dpi) against the driver
// path a Zebra queue of CUPS runs (our exact PDF, then pdftoraster and rastertolabel with the
// ZPL driver that ppdc builds from CUPS' sample drivers). 10,000 labels from 2,000 records of
// quantities 1 to 9 on the 50 x 30 mm roll, in alternating blocks (at least 7 pairs); prints the
// time and the bytes of each, per label too, and the pairwise ratios. Goal: at most 1/10 of the
// driver path's bytes and 1/5 of its time.
//   bench_thermal [DIR] [PAIRS]   DIR keeps the generated database (default $TMPDIR/sigilora-bench/thermal)
// Needs ppdc, /usr/share/cups/drv/sample.drv and the filters in /usr/lib/cups/filter (Debian's cups).
#include "bench/BenchUtil.h"
#include "bench/LabelDbGenerator.h"
#include "core/AppError.h"
#include "label/PrintListDataSet.h"
#include "output/DirectOutput.h"
#include "output/LabelReport.h"
#include "output/ReportOutput.h"
#include "store/LabelStore.h"
#include "store/PrintJob.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QGuiApplication>
#include <QProcess>
#include <QProcessEnvironment>
#include <cstdio>
#include <numeric>
#include <vector>
#ifdef Q_OS_UNIX
#include <sys/resource.h>
#endif

namespace {

constexpr int Records = 2000;
constexpr int Labels = 10000;
const QString filters = QStringLiteral("/usr/lib/cups/filter/");
const QString media = QStringLiteral("PageSize=Custom.50x30mm");

// Quantities 1 to 9 in turn, the last two making the total 10,000.
int quantityOf(int record)
{
    if (record <= Records - 2)
        return 1 + (record - 1) % 9;
    const int made = (Records - 2) / 9 * 45 + ((Records - 2) % 9) * ((Records - 2) % 9 + 1) / 2;
    return (Labels - made) / 2 + (record == Records ? (Labels - made) % 2 : 0);
}

void run(const QString &program, const QStringList &arguments, const QString &ppd, const QString &out)
{
    QProcess filter;
    QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
    env.insert(QStringLiteral("PPD"), ppd);
    filter.setProcessEnvironment(env);
    filter.setStandardOutputFile(out);
    filter.start(program, arguments);
    if (!filter.waitForFinished(-1) || filter.exitStatus() != QProcess::NormalExit || filter.exitCode() != 0)
        throw AppError(program + QStringLiteral(" failed: ") + QString::fromLocal8Bit(filter.readAllStandardError().right(500)));
}

double childCpuSeconds()
{
#ifdef Q_OS_UNIX
    rusage usage{};
    getrusage(RUSAGE_CHILDREN, &usage);
    return usage.ru_utime.tv_sec + usage.ru_stime.tv_sec + (usage.ru_utime.tv_usec + usage.ru_stime.tv_usec) / 1e6;
#else
    return 0;
#endif
}

} // namespace

int main(int argc, char **argv)
{
    qputenv("QT_QPA_PLATFORM", "offscreen");
    QGuiApplication app(argc, argv);
    const QString dir =
        argc > 1 ? QString::fromLocal8Bit(argv[1]) : QDir::temp().filePath(QStringLiteral("sigilora-bench/thermal"));
    const int pairs = argc > 2 ? std::max(QByteArray(argv[2]).toInt(), 7) : 7;
    QDir().mkpath(dir);
    const QDir work(dir);
    try {
        const QString database = work.filePath(LabelStore::databaseFileName());
        if (!QFileInfo::exists(database)) {
            LabelDbGenerator generator;
            generator.records = Records;
            generator.quantity = quantityOf;
            generator.write(database);
        }
        // The ZPL driver as a Zebra queue of CUPS has it.
        QProcess ppdc;
        ppdc.start(QStringLiteral("ppdc"), {QStringLiteral("-d"), dir, QStringLiteral("/usr/share/cups/drv/sample.drv")});
        if (!ppdc.waitForFinished(-1) || ppdc.exitCode() != 0 || !work.exists(QStringLiteral("zebra.ppd")))
            throw AppError(QStringLiteral("ppdc could not build zebra.ppd: ")
                           + QString::fromLocal8Bit(ppdc.readAllStandardError()));
        const QString ppd = work.filePath(QStringLiteral("zebra.ppd"));

        LabelStore store;
        store.connect(database);
        store.OpenTable();
        PrintJob(store).run(PrintJob::AllRecords);
        PrintListDataSet data(store.quDataListPrn);
        LabelReport report(data);
        report.LoadFromFile(QStringLiteral(SIGILORA_SOURCE_DIR "/dist/roll-50x30.lrf"));
        const PreparedReport prepared = report.PrepareReport();
        const int labels = prepared.labelCount();
        std::printf("%d labels from %d records on the 50 x 30 mm roll at 203 dpi\n", labels, Records);

        PrinterLanguage zpl;
        zpl.kind = PrinterLanguage::Zpl;
        zpl.dpi = 203;
        // What each block wrote; the first, untimed block of each variant repeats labels of the
        // measured ones and is left out.
        std::vector<qint64> driverBytes, directBytes;
        const auto jobBytes = [](const std::vector<qint64> &blocks) {
            return std::accumulate(blocks.begin() + 1, blocks.end(), qint64(0));
        };
        double filterCpu = 0;
        const QString pdf = work.filePath(QStringLiteral("block.pdf")), raster = work.filePath(QStringLiteral("block.ras"));
        const QString driverZpl = work.filePath(QStringLiteral("driver.zpl")),
                      directZpl = work.filePath(QStringLiteral("direct.zpl"));
        Bench::Interleaved bench(labels, (labels + pairs - 1) / pairs);
        // On the roll a page is a label: a block is a range of pages.
        const int driver = bench.add(QStringLiteral("driver path"), [&](int first, int count) {
            QFile out(pdf);
            if (!out.open(QIODevice::WriteOnly))
                throw AppError(pdf);
            ReportOutput::writePdf(prepared, out, {QStringLiteral("labels"), {first + 1, first + count}, {}});
            out.close();
            const double cpu = childCpuSeconds();
            run(filters + QStringLiteral("pdftoraster"),
                {QStringLiteral("1"), QStringLiteral("bench"), QStringLiteral("labels"), QStringLiteral("1"), media, pdf}, ppd,
                raster);
            run(filters + QStringLiteral("rastertolabel"),
                {QStringLiteral("1"), QStringLiteral("bench"), QStringLiteral("labels"), QStringLiteral("1"), media, raster}, ppd,
                driverZpl);
            filterCpu += childCpuSeconds() - cpu;
            driverBytes.push_back(QFileInfo(driverZpl).size());
        });
        const int direct = bench.add(QStringLiteral("ZPL spoken directly"), [&](int first, int count) {
            DirectOutput::save(
                prepared, {QStringLiteral("bench"), zpl, QStringLiteral("labels"), 1, {first + 1, first + count}, {}}, directZpl);
            directBytes.push_back(QFileInfo(directZpl).size());
        });
        bench.measure(10);
        bench.printTimes();
        std::printf("  filters' CPU              %8.2f s\n", filterCpu);
        bench.printRatio(direct, driver, "   (goal: at most 0.2)");
        std::printf("  bytes: driver path %lld (%.0f a label), direct %lld (%.0f a label), direct / driver %.3f (goal: at most "
                    "0.1)\n",
                    qlonglong(jobBytes(driverBytes)), double(jobBytes(driverBytes)) / labels, qlonglong(jobBytes(directBytes)),
                    double(jobBytes(directBytes)) / labels, double(jobBytes(directBytes)) / double(jobBytes(driverBytes)));
    } catch (const AppError &e) {
        std::fprintf(stderr, "%s\n", qPrintable(e.message()));
        return 1;
    }
    return 0;
}
