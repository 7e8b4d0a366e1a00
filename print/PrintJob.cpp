#include "print/PrintJob.h"

#include "core/AppError.h"
#include "store/IntegerText.h"
#include "store/LabelStore.h"

namespace {

const QString copyStatement =
    QStringLiteral("insert into datalistprn (QRCODE, JML, INFO1, INFO2, INFO3, INFO4, INFO5, QRIMAGE) "
                   "select QRCODE, 1, INFO1, INFO2, INFO3, INFO4, INFO5, QRIMAGE from datalist where QRCODE = :code");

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
    m_store.SQLCon.commitOrRollBack([&] { fill(mode); });
    list.reopen();
    list.locateIgnoringCase(code);
    m_store.OpenQuery(m_store.quDataListPrn, {printListStatement(), {}});
    return true;
}

void PrintJob::fill(unsigned char mode)
{
    LabelList &list = m_store.quDataList;
    m_store.ExecQuery(m_store.quDataListPrn, {QStringLiteral("delete from datalistprn"), {}});
    Statement copy(m_store.SQLCon, copyStatement);
    const auto copyTimes = [&](const LabelRecord &record, qint32 quantity) {
        for (qint32 n = 0; n < quantity; ++n) {
            copy.bind(QStringLiteral(":code"), record.code());
            copy.step();
            copy.reset();
        }
    };
    if (mode != AllRecords) {
        const LabelRecord record = list.rowAt(list.currentRow());
        copyTimes(record, integerFromText(record.textOf(LabelColumn::Quantity)));
        return;
    }
    // Rows are read without moving the list, which would repaint the window for every record;
    // only a record with a bad quantity becomes current, so that the user sees it.
    for (int row = 0; row < list.rowCount(); ++row) {
        const LabelRecord record = list.rowAt(row);
        qint32 quantity = 0;
        try {
            quantity = integerFromText(record.textOf(LabelColumn::Quantity));
        } catch (const AppError &) {
            list.moveTo(row);
            throw;
        }
        copyTimes(record, quantity);
    }
}
