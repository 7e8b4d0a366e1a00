#include "print/PrintJob.h"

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

bool PrintJob::run(unsigned char mode)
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
    const qint64 total = count(mode);
    if (total > LargeJob && m_hooks.confirmLarge && !m_hooks.confirmLarge(total))
        return false;
    try {
        if (!fill(mode, total)) {
            m_store.SQLCon.rollback(); // stopped: the print list keeps the rows it had
            return false;
        }
        m_store.Commit();
    } catch (...) {
        m_store.SQLCon.rollback();
        throw;
    }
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

qint64 PrintJob::count(unsigned char mode)
{
    LabelList &list = m_store.quDataList;
    if (mode != AllRecords)
        return std::max(quantityOf(list.rowAt(list.currentRow()), -1), 0);
    // Rows are read without moving the list, which would repaint the window for every record.
    qint64 total = 0;
    for (int row = 0; row < list.rowCount(); ++row)
        total += std::max(quantityOf(list.rowAt(row), row), 0);
    return total;
}

bool PrintJob::fill(unsigned char mode, qint64 total)
{
    LabelList &list = m_store.quDataList;
    m_store.ExecQuery(m_store.quDataListPrn, {QStringLiteral("delete from datalistprn"), {}});
    Statement copy(m_store.SQLCon, copyStatement);
    qint64 done = 0;
    const auto copyTimes = [&](const LabelRecord &record) {
        const qint32 quantity = quantityOf(record, -1);
        for (qint32 n = 0; n < quantity; ++n) {
            if (done++ % progressStep == 0 && !goOn(m_hooks.progress, done - 1, total))
                return false;
            copy.bind(QStringLiteral(":code"), record.code());
            copy.step();
            copy.reset();
        }
        return true;
    };
    if (mode != AllRecords)
        return copyTimes(list.rowAt(list.currentRow())) && goOn(m_hooks.progress, total, total);
    for (int row = 0; row < list.rowCount(); ++row)
        if (!copyTimes(list.rowAt(row)))
            return false;
    return goOn(m_hooks.progress, total, total);
}
