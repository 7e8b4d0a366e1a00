#include "store/PrintJob.h"

#include "core/AppError.h"
#include "core/Messages.h"
#include "store/IntegerText.h"
#include "store/LabelStore.h"

namespace {

// Records read between two progress reports.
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
    if (m_store.SQLCon.inTransaction()) {
        // The job reads what is stored: changes this connection holds go first.
        const QByteArray current = list.keyOfRow(list.currentRow());
        m_store.Commit();
        list.reopen();
        list.locateKey(current);
    }

    const QByteArray key = list.keyOfRow(list.currentRow());
    const ListQuery query = mode == AllRecords
        ? list.query()
        : ListQuery{QStringLiteral("QRCODE = :printKey"), {{QStringLiteral(":printKey"), textBytes(key)}}};
    const qint64 expected = mode == AllRecords ? list.storedCount() : 1;
    std::unique_ptr<Database> job;
    m_total = 0;
    m_faulty.clear();
    bool finished = false;
    try {
        // Dropped before the question below, so no progress window covers it.
        const Progress progress = m_hooks.progress ? m_hooks.progress() : Progress();
        finished = runWithProgress(
            m_hooks.runner,
            [&](const Progress &report) {
                job = PrintList::newJob(m_store.SQLCon);
                return fill(*job, query, expected, report);
            },
            progress);
    } catch (const DatabaseError &e) {
        if (e.reason() == DatabaseError::Reason::NoRights)
            throw AppError(Msg::withEngineText(Msg::noRightToPrint(), e.engineText()));
        throw;
    } catch (const AppError &) {
        // The user sees the record at fault.
        if (mode == AllRecords && !m_faulty.isEmpty())
            list.locateKey(m_faulty);
        throw;
    }
    if (!finished)
        return false;
    if (m_total > LargeJob && m_hooks.confirmLarge && !m_hooks.confirmLarge(m_total))
        return false;
    m_store.quDataListPrn.open(std::move(job));
    return true;
}

qint32 PrintJob::quantityOf(const QString &text, const QString &code)
{
    qint32 quantity = 0;
    try {
        quantity = integerFromText(text);
    } catch (const AppError &e) {
        throw AppError(Msg::withEngineText(Msg::quantityNotInteger(text, code), e.message()));
    }
    if (quantity > MaxQuantity)
        throw AppError(Msg::quantityAboveLimit(quantity, code, MaxQuantity));
    return quantity;
}

bool PrintJob::fill(Database &job, const ListQuery &query, qint64 expected, const Progress &progress)
{
    PrintList::Filler filler(job);
    // One read transaction: the records and their quantities as they stood at one moment.
    job.beginSnapshot();
    Statement records(job,
                      QStringLiteral("select QRCODE, JML from datalist") + sqlWhere(query) + QStringLiteral(" order by QRCODE"));
    records.bindAll(query.params);
    qint64 done = 0;
    while (records.step()) {
        if (done++ % progressStep == 0 && !goOn(progress, done - 1, expected))
            return false; // the job's connection is dropped, and its table with it
        const QByteArray key = records.textBytes(0).toByteArray();
        qint32 quantity = 0;
        try {
            quantity = quantityOf(records.text(1), QString::fromUtf8(key));
        } catch (const AppError &) {
            m_faulty = key;
            throw;
        }
        if (quantity > 0)
            filler.add(key, quantity);
    }
    filler.finish();
    job.commit();
    m_total = filler.total();
    return goOn(progress, expected, expected);
}
