#include "PrintJob.h"

#include "AppError.h"
#include "LabelStore.h"

#include <QObject>
#include <limits>

namespace {

const QString copyStatement = QStringLiteral(
    "insert into datalistprn (QRCODE, JML, INFO1, INFO2, INFO3, INFO4, INFO5, QRIMAGE) "
    "select QRCODE, 1, INFO1, INFO2, INFO3, INFO4, INFO5, QRIMAGE from datalist where QRCODE = :code");

} // namespace

qint32 PrintJob::parseQuantity(const QString &text)
{
    qsizetype i = 0;
    bool negative = false;
    if (i < text.size() && (text[i] == QLatin1Char('+') || text[i] == QLatin1Char('-')))
        negative = text[i++] == QLatin1Char('-');
    if (i == text.size())
        throw AppError(Msg::invalidInteger(text));
    qint64 value = 0;
    for (; i < text.size(); ++i) {
        const QChar c = text[i];
        if (c < QLatin1Char('0') || c > QLatin1Char('9'))
            throw AppError(Msg::invalidInteger(text));
        value = value * 10 + (c.unicode() - '0');
        if (value > qint64(std::numeric_limits<qint32>::max()) + 1)
            throw AppError(Msg::invalidInteger(text));
    }
    if (negative)
        value = -value;
    if (value > std::numeric_limits<qint32>::max() || value < std::numeric_limits<qint32>::min())
        throw AppError(Msg::invalidInteger(text));
    return qint32(value);
}

// Writes a changed record being edited and returns the code it was written with. A write
// reopens the list at its first record, so the caller finds the record again by that code.
QString PrintJob::completePendingEdit()
{
    LabelList &list = m_store.quDataList;
    QString written;
    // The commit inside the write closes the list while the written record is still its buffer.
    const auto connection = QObject::connect(&list, &LabelList::rowsAboutToReset, [&] {
        if (list.isEditing())
            written = list.currentRecord().code();
    });
    try {
        list.completePendingEdit();
    } catch (...) {
        QObject::disconnect(connection);
        throw;
    }
    QObject::disconnect(connection);
    return written;
}

bool PrintJob::run(unsigned char mode)
{
    LabelList &list = m_store.quDataList;
    if (!list.isOpen())
        return false;
    const QString writtenCode = completePendingEdit();
    if (!writtenCode.isEmpty())
        list.locateIgnoringCase(writtenCode);
    if (list.isEmpty() || list.currentRow() < 0)
        return false;

    const QString code = list.rowAt(list.currentRow()).code();
    try {
        fill(mode);
        m_store.Commit();
    } catch (...) {
        try {
            m_store.SQLCon.rollback();
        } catch (const AppError &) {
            // The job's own error is the one to report.
        }
        throw;
    }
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
        copyTimes(record, parseQuantity(record.textOf(LabelColumn::Quantity)));
        return;
    }
    // Rows are read without moving the list, which would repaint the window for every record;
    // only a record with a bad quantity becomes current, so that the user sees it.
    for (int row = 0; row < list.rowCount(); ++row) {
        const LabelRecord record = list.rowAt(row);
        qint32 quantity = 0;
        try {
            quantity = parseQuantity(record.textOf(LabelColumn::Quantity));
        } catch (const AppError &) {
            list.moveTo(row);
            throw;
        }
        copyTimes(record, quantity);
    }
}
