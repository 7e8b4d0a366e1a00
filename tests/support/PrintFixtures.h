#pragma once

#include "label/LabelDesign.h"
#include "store/LabelStore.h"
#include "tests/support/QrLabels.h"
#include "tests/support/TestFiles.h"
#include "tests/support/TestRecords.h"

#include <QDir>
#include <QElapsedTimer>
#include <QFileInfo>
#include <QProcess>
#include <QThread>
#include <optional>

// Label databases, expected sheets and the CUPS PDF queues of the printing tests.

struct Label
{
    QString code;
    QString quantity;
    bool withPicture = true;
};

// A label database in a temporary working folder.
class LabelDb
{
public:
    explicit LabelDb(const QList<Label> &labels = {})
    {
        store.connect(LabelStore::databaseFileName());
        add(labels);
        store.OpenTable();
    }

    void add(const QList<Label> &labels)
    {
        QList<LabelRecord> records;
        for (const Label &l : labels)
            records << TestRecords::make(l.code, {"Box " + l.code, "Shelf A"}, l.quantity,
                                         l.withPicture ? std::optional(QrLabels::storedPicture(l.code)) : std::nullopt);
        TestRecords::store(store.SQLCon, records);
    }

    // The codes of the labels of the print list, in print order; none when it is closed.
    QStringList printListCodes() const
    {
        QStringList codes;
        for (const LabelRecord &r : store.quDataListPrn.readRows(0, store.quDataListPrn.rowCount()))
            codes << r.code();
        return codes;
    }

    QString currentCode() const { return store.quDataList.rowAt(store.quDataList.currentRow()).code(); }

    TestFiles::WorkingFolder folder;
    LabelStore store;
};

inline QVector<LabelRecord> printedRows(const LabelStore &store)
{
    return store.quDataListPrn.readRows(0, store.quDataListPrn.rowCount());
}

inline QStringList repeated(const QList<QPair<QString, int>> &codes)
{
    QStringList out;
    for (const auto &[code, n] : codes)
        for (int i = 0; i < n; ++i)
            out << code;
    return out;
}

inline QList<QRectF> cellsOf(const SheetLayout &sheet)
{
    QList<QRectF> cells;
    for (int i = 0; i < sheet.labelsPerPage(); ++i)
        cells << sheet.labelRect(i);
    return cells;
}

// What a printed sheet should hold: the codes in order, then empty cells to the end of the page.
inline QStringList filledPages(QStringList codes, int perPage)
{
    while (codes.size() % perPage != 0)
        codes << QString();
    return codes;
}

// A PDF queue of the CUPS server that scripts/test starts; its jobs land in DIR/QUEUE.
struct PdfQueues
{
    QString dir;
    QStringList names;

    static std::optional<PdfQueues> fromEnvironment()
    {
        const QString dir = qEnvironmentVariable("SIGILORA_PDF_QUEUES_DIR");
        const QStringList names = qEnvironmentVariable("SIGILORA_PDF_QUEUES").split(QLatin1Char(','), Qt::SkipEmptyParts);
        if (dir.isEmpty() || names.size() < 2)
            return std::nullopt;
        return PdfQueues{dir, names};
    }

    QString outputDir(const QString &queue) const { return dir + QLatin1Char('/') + queue; }

    void clear(const QString &queue) const
    {
        QDir out(outputDir(queue));
        for (const QString &name : out.entryList({QStringLiteral("*.pdf")}, QDir::Files))
            out.remove(name);
    }

    // Waits until the queue is idle and one finished PDF lies in its folder.
    QString waitForPdf(const QString &queue) const
    {
        QElapsedTimer timer;
        timer.start();
        qint64 lastSize = -1;
        while (timer.elapsed() < 120000) {
            QProcess lpstat;
            lpstat.start(QStringLiteral("lpstat"), {QStringLiteral("-o"), queue});
            lpstat.waitForFinished(10000);
            const bool idle = lpstat.readAllStandardOutput().trimmed().isEmpty();
            const QStringList pdfs = QDir(outputDir(queue)).entryList({QStringLiteral("*.pdf")}, QDir::Files);
            if (idle && pdfs.size() == 1) {
                const QString path = outputDir(queue) + QLatin1Char('/') + pdfs.first();
                const qint64 size = QFileInfo(path).size();
                if (size > 0 && size == lastSize)
                    return path;
                lastSize = size;
            }
            QThread::msleep(250);
        }
        return {};
    }
};
