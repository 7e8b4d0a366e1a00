// Times the CSV reader on a generated ~100 MB file, and the export writer on 100,000 records.
// Usage: bench_csv [megabytes] [runs]

#include "bench/BenchUtil.h"
#include "store/CsvReader.h"
#include "store/CsvWriter.h"
#include "store/LineBuffer.h"

#include <QCoreApplication>
#include <QElapsedTimer>
#include <QFile>
#include <QFileInfo>
#include <QStringEncoder>
#include <QTemporaryDir>
#include <algorithm>
#include <cstdio>
#include <functional>
#include <vector>

namespace {

// Label lines of the export's shape, with quoted commas, doubled quotes, an embedded line break
// now and then, and some non-ASCII text.
QByteArray generate(qsizetype targetBytes)
{
    QByteArray text("NO.,KODE,JML,INFO1,INFO2,INFO3,INFO4\r\n");
    // The loop checks the size before adding a line, so the text can end up to one line past the
    // target; the spare 256 bytes hold that line without a reallocation.
    text.reserve(targetBytes + 256);
    for (int n = 1; text.size() < targetBytes; ++n) {
        text += QByteArray::number(n) + ",KODE-" + QByteArray::number(n).rightJustified(7, '0') + ','
            + QByteArray::number(n % 50 + 1) + ",Gudang " + QByteArray::number(n % 17) + " rak " + QByteArray::number(n % 9)
            + ",\"Jl. Merdeka, " + QByteArray::number(n % 300) + "\",\"Box \"\"A" + QByteArray::number(n % 7) + "\"\"\","
            + (n % 10 == 0 ? "\"dua\r\nbaris " + QByteArray::number(n) + '"'
                           : "Catatan label \xC3\xA9t\xC3\xA9 nomor " + QByteArray::number(n))
            + "\r\n";
    }
    return text;
}

// Needs at least one run, since the median is picked by index from the list of times; main raises
// the argument to 1 for this.
double medianSeconds(int runs, const std::function<void()> &work)
{
    return Bench::medianMs(runs, work) / 1000.0;
}

// Megabytes are decimal here, as in the size main asks of generate(): 100 MB in 0.5 s prints as
// 200.0 MB/s.
void report(const char *what, qsizetype bytes, double seconds)
{
    std::printf("%-34s %8.1f MB  %7.3f s  %8.1f MB/s\n", what, double(bytes) / 1e6, seconds, double(bytes) / 1e6 / seconds);
}

} // namespace

int main(int argc, char *argv[])
{
    QCoreApplication app(argc, argv);
    const QStringList args = app.arguments();
    const qsizetype megabytes = args.size() > 1 ? args[1].toLongLong() : 100;
    const int runs = args.size() > 2 ? std::max(1, args[2].toInt()) : 5;

    QTemporaryDir folder;
    const QString path = folder.filePath(QStringLiteral("labels.csv"));
    const QByteArray text = generate(megabytes * 1000 * 1000);
    {
        // The inner scope closes the file, which flushes buffered bytes to disk before readFile
        // opens it by path.
        QFile file(path);
        if (!file.open(QIODevice::WriteOnly) || file.write(text) != text.size()) {
            std::fprintf(stderr, "cannot write %s\n", qPrintable(path));
            return 1;
        }
    }

    int rows = 0;
    int columns = 0;
    // The grid is local to the timed work, so its destruction counts too; only its dimensions are
    // kept for printing.
    report("readFile, UTF-8", text.size(), medianSeconds(runs, [&] {
               const CsvGrid grid = CsvReader::readFile(path);
               rows = grid.rowCount();
               columns = grid.columnCount();
           }));
    std::printf("  grid: %d rows, %d columns\n", rows, columns);

    // Parsed once outside the timing, so the next figure covers cell access alone, though its rate
    // is still per byte of CSV text.
    const CsvGrid grid = CsvReader::parse(text);
    qsizetype cellChars = 0;
    report("read every cell of the grid", text.size(), medianSeconds(runs, [&] {
               // Reset for each run, so the total is that of one pass.
               cellChars = 0;
               for (int row = 0; row < grid.rowCount(); ++row)
                   for (int col = 0; col < grid.columnCount(); ++col)
                       cellChars += grid.cell(col, row).size();
           }));

    QStringEncoder toUtf16(QStringConverter::Utf16LE, QStringConverter::Flag::WriteBom);
    // Encoded before the timing starts; mostly ASCII text roughly doubles in size, and the rate is
    // given on this larger size.
    const QByteArray utf16 = toUtf16(QString::fromUtf8(text));
    report("parse, UTF-16 LE with mark", utf16.size(), medianSeconds(runs, [&] { CsvReader::parse(utf16); }));

    const int records = 100000;
    LabelRecord record;
    record.setValue(LabelColumn::Code, QStringLiteral("KODE-0000001"));
    record.setValue(LabelColumn::Quantity, QStringLiteral("3"));
    record.setValue(LabelColumn::Info1, QStringLiteral("Jl. Merdeka, 5"));
    record.setValue(LabelColumn::Info2, QStringLiteral("Box \"A\""));
    const QString exportPath = folder.filePath(QStringLiteral("export.csv"));
    // Each run starts with an empty buffer, so formatting, collecting and saving are all timed.
    const double exportSeconds = medianSeconds(runs, [&] {
        LineBuffer buffer;
        buffer.add(CsvWriter::header());
        for (int n = 1; n <= records; ++n)
            buffer.add(CsvWriter::recordLine(n, record));
        buffer.saveToFile(exportPath);
    });
    // The size can only be taken now, after the runs have written the file.
    report("export of 100,000 records", QFileInfo(exportPath).size(), exportSeconds);
    // Using the total here also gives the cell reads a visible result; a grid without any text
    // ends in exit code 1.
    return cellChars > 0 ? 0 : 1;
}
