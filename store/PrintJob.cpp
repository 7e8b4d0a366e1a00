#include "store/PrintJob.h"

#include "core/AppError.h"
#include "core/Messages.h"
#include "store/IntegerText.h"
#include "store/LabelStore.h"

namespace {

const QString copyStatement =
    QStringLiteral("insert into datalistprn (QRCODE, JML, INFO1, INFO2, INFO3, INFO4, INFO5, QRIMAGE) "
                   "select QRCODE, 1, INFO1, INFO2, INFO3, INFO4, INFO5, QRIMAGE from datalist where QRCODE = :code");

// Labels inserted between two progress reports.
constexpr qint64 progressStep = 1000;

} // namespace

bool PrintJob::run(Mode mode)
{
    LabelList &list = m_store.quDataList;
    if (!list.isOpen())
        return false;
    // A write reopens the list at its first record: the record printed is still the one written.
    if (list.completePendingEdit())
        list.locate(list.lastWrittenCode());
    if (list.isEmpty() || list.currentRow() < 0)
        return false;

    const QString code = list.rowAt(list.currentRow()).code();
    // Counted first: a bad quantity stops the job before it changes anything, and a large job
    // is asked about before its rows are made.
    const Labels labels = count(mode);
    if (labels.total > LargeJob && m_hooks.confirmLarge && !m_hooks.confirmLarge(labels.total))
        return false;
    // Stopped or failed, the job is rolled back: the print list keeps the rows it had.
    if (!m_store.SQLCon.commitOrRollBack([&] { return fill(labels); }))
        return false;
    list.reopen();
    list.locateIgnoringCase(code);
    m_store.OpenQuery(m_store.quDataListPrn, {printListStatement(), {}});
    return true;
}

qint32 PrintJob::quantityOf(const LabelRecord &record, int row)
{
    const QString text = record.textOf(LabelColumn::Quantity);
    try {
        const qint32 quantity = integerFromText(text);
        if (quantity > MaxQuantity)
            throw AppError(Msg::quantityAboveLimit(quantity, record.code(), MaxQuantity));
        return quantity;
    } catch (const AppError &) {
        // The user sees the record at fault.
        if (row >= 0)
            m_store.quDataList.moveTo(row);
        throw;
    }
}

PrintJob::Labels PrintJob::count(unsigned char mode)
{
    LabelList &list = m_store.quDataList;
    Labels labels;
    const auto add = [&](const LabelRecord &record, int row) {
        const qint32 quantity = quantityOf(record, row);
        if (quantity > 0) {
            labels.records.append({record.code(), quantity});
            labels.total += quantity;
        }
    };
    if (mode != AllRecords) {
        add(list.rowAt(list.currentRow()), -1);
        return labels;
    }
    // Rows are read without moving the list, which would repaint the window for every record.
    for (int row = 0; row < list.rowCount(); ++row)
        add(list.rowAt(row), row);
    return labels;
}

bool PrintJob::fill(const Labels &labels)
{
    m_store.ExecQuery(m_store.quDataListPrn, {QStringLiteral("delete from datalistprn"), {}});
    Statement copy(m_store.SQLCon, copyStatement);
    qint64 done = 0;
    for (const auto &[code, quantity] : labels.records) {
        for (qint32 n = 0; n < quantity; ++n) {
            if (done++ % progressStep == 0 && !goOn(m_hooks.progress, done - 1, labels.total))
                return false;
            copy.bind(QStringLiteral(":code"), code);
            copy.step();
            copy.reset();
        }
    }
    return goOn(m_hooks.progress, labels.total, labels.total);
}
