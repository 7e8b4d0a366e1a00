// The QR check before printing against writing the same labels to PDF.
//   bench_scancheck [RECORDS] [DESIGN] [DIR]
// Makes DIR/tagsdb.sdb with RECORDS distinct records and real encoder pictures (default 10,000,
// in a temporary folder; an existing DIR is used as it is), then checks and writes blocks of the
// same labels in turn, at least 7 blocks, and prints the median of the pairwise ratios
// check / PDF with its range. DESIGN defaults to the starter roll design.
#include "bench/BenchUtil.h"
#include "bench/LabelDbGenerator.h"
#include "label/PrintListDataSet.h"
#include "output/LabelReport.h"
#include "output/ReportOutput.h"
#include "scancheck/ScanCheck.h"
#include "store/LabelStore.h"
#include "store/PrintJob.h"

#include <QBuffer>
#include <QDir>
#include <QFileInfo>
#include <QGuiApplication>
#include <QTemporaryDir>
#include <QThread>
#include <cstdio>
#include <memory>

namespace {

// A stretch of a job's labels, as a job of its own.
class LabelRange final : public LabelSource
{
public:
    LabelRange(const LabelSource &all, int first, int count) : m_all(all), m_first(first), m_count(count) {}
    int labelCount() const override { return m_count; }
    QVector<LabelRecord> labels(int first, int count) const override
    {
        return m_all.labels(m_first + first, std::min(count, m_count - first));
    }

private:
    const LabelSource &m_all;
    int m_first, m_count;
};

} // namespace

int main(int argc, char **argv)
{
    qputenv("QT_QPA_PLATFORM", "offscreen");
    QGuiApplication app(argc, argv);
    const int records = argc > 1 ? QByteArray(argv[1]).toInt() : 10000;
    const QString design =
        argc > 2 ? QString::fromLocal8Bit(argv[2]) : QStringLiteral(SIGILORA_SOURCE_DIR "/dist/roll-50x30.lrf");
    QTemporaryDir temporary;
    const QString dir = argc > 3 ? QString::fromLocal8Bit(argv[3]) : temporary.path();
    const QString database = QDir(dir).filePath(LabelStore::databaseFileName());
    if (!QFileInfo::exists(database)) {
        std::printf("making %d records with pictures...\n", records);
        std::fflush(stdout);
        QDir().mkpath(dir);
        LabelDbGenerator generator;
        generator.records = records;
        generator.write(database);
    }

    LabelStore store;
    store.connect(database);
    store.OpenTable();
    PrintJob(store).run(PrintJob::AllRecords);
    PrintListDataSet labels(store.quDataListPrn);
    LabelReport report(labels);
    report.LoadFromFile(design);
    const LabelPage page = *report.design().page;
    const ScanCheck check(page, ScanCheck::defaultDpi(page.sheet));

    qint64 findings = 0;
    Bench::Interleaved blocks(labels.labelCount(), 1000);
    const int checkVariant = blocks.add(QStringLiteral("check"), [&](int first, int count) {
        findings += check.run(LabelRange(labels, first, count))->findings.size();
    });
    const int pdfVariant = blocks.add(QStringLiteral("PDF"), [&](int first, int count) {
        PreparedReport prepared = report.layOut(std::make_shared<LabelRange>(labels, first, count));
        prepared.prepare();
        QBuffer out;
        out.open(QIODevice::WriteOnly);
        ReportOutput::writePdf(prepared, out, {QStringLiteral("labels")});
    });
    blocks.measure();
    std::printf("%d labels of %s at %d dpi, blocks of %d, %d threads; %lld findings\n", labels.labelCount(),
                qPrintable(QFileInfo(design).fileName()), ScanCheck::defaultDpi(page.sheet), blocks.blockSize(),
                QThread::idealThreadCount(), findings);
    blocks.printTimes();
    blocks.printRatio(checkVariant, pdfVariant, "  (goal: at most 1)");
    return 0;
}
