/*
 * Copies the rows of datalist between two connections with multi-row inserts, inside one write
 * transaction of the target. The checks run first: the target's tables, its emptiness unless
 * replacing and, for a server, a scan of the source for text it would refuse. Rows are then read
 * under a snapshot, gathered as one flat list of values and sent a batch at a time. Stopping on
 * progress ends in -1; a finished copy returns the target's own count.
 */
#include "store/DatabaseCopy.h"

#include "core/AppError.h"
#include "core/Messages.h"
#include "store/Database.h"
#include "store/LabelRecord.h"

#include <QScopeGuard>
#include <QStringList>
#include <algorithm>
#include <memory>

namespace {

// Each value has its own name, :p0_0, :p0_1 and so on through :p1_0, in the order a flat batch
// holds them. Column c of record r is therefore parameter r * LabelColumnCount + c + 1.
QString insertStatement(int records)
{
    QStringList rows;
    for (int r = 0; r < records; ++r) {
        QStringList values;
        for (int c = 0; c < LabelColumnCount; ++c)
            values << QStringLiteral(":p%1_%2").arg(r).arg(c);
        rows << QLatin1Char('(') + values.join(QStringLiteral(", ")) + QLatin1Char(')');
    }
    return QStringLiteral("insert into datalist (%1) values %2").arg(labelColumnList(), rows.join(QStringLiteral(", ")));
}

// A NUL byte is valid UTF-8, so it needs a test of its own.
bool storableText(QByteArrayView bytes)
{
    return bytes.isValidUtf8() && !bytes.contains('\0');
}

qint64 countOf(Database &db)
{
    Statement st(db, QStringLiteral("select count(*) from datalist"));
    return st.step() ? st.integer(0) : 0;
}

} // namespace

QList<QByteArray> DatabaseCopy::codesNotText()
{
    QList<QByteArray> codes;
    Statement st(m_from, QStringLiteral("select ") + labelTextColumnList() + QStringLiteral(" from datalist order by QRCODE"));
    while (st.step()) {
        for (int c = 0; c < LabelTextColumnCount; ++c) {
            // One bad column is enough: the break lists a record once, however many of its columns
            // fail. The code is copied because its bytes last only until the next step.
            if (!st.isNull(c) && !storableText(st.textBytes(c))) {
                codes << st.textBytes(0).toByteArray();
                break;
            }
        }
    }
    return codes;
}

// Unlike codesNotText, this can name a record several times, once for each column that is too
// long.
QStringList DatabaseCopy::valuesTooLong()
{
    QStringList found;
    Statement st(m_from, QStringLiteral("select ") + labelTextColumnList() + QStringLiteral(" from datalist order by QRCODE"));
    while (st.step()) {
        for (int c = 0; c < LabelTextColumnCount; ++c) {
            const QByteArrayView bytes = st.isNull(c) ? QByteArrayView() : st.textBytes(c);
            if (bytes.size() <= LabelTextMaxBytes)
                continue; // 255 bytes are at most 255 characters
            // A server counts characters: every byte but those that continue one.
            const qsizetype characters = std::count_if(bytes.begin(), bytes.end(), [](char b) { return (b & 0xc0) != 0x80; });
            // 200 two-byte letters take 400 bytes but count as 200 and pass; 256 ASCII letters are
            // reported.
            if (characters > LabelTextMaxBytes)
                found << QStringLiteral("%1, %2, %3")
                             .arg(QString::fromUtf8(st.textBytes(0)).left(80),
                                  QString::fromLatin1(labelColumnName(LabelColumn(c))))
                             .arg(characters);
        }
    }
    return found;
}

qint64 DatabaseCopy::run(bool replace, const Progress &progress)
{
    m_to.ensureLabelTables();
    const qint64 total = countOf(m_from);
    if (!replace) {
        if (const qint64 held = countOf(m_to); held > 0)
            throw AppError(Msg::copyTargetNotEmpty(held));
    }
    if (m_to.dialect() == SqlDialect::Server) {
        const QList<QByteArray> refused = codesNotText();
        if (!refused.isEmpty()) {
            QStringList shown;
            // These codes may not decode as text, so bytes outside printable ASCII are shown as
            // hex: 0xFF becomes %FF. A percent sign itself becomes %25, which keeps the two apart.
            for (const QByteArray &code : refused)
                shown << QString::fromLatin1(code.toPercentEncoding(" !\"#$&'()*+,-./:;<=>?@[]^_`{|}~"));
            throw AppError(Msg::copyCodesNotText(int(refused.size()), shown.join(QLatin1Char('\n'))));
        }
        // Comes after the UTF-8 check, since counting characters by their leading bytes holds only
        // for valid text.
        if (const QStringList tooLong = valuesTooLong(); !tooLong.isEmpty())
            throw AppError(Msg::copyValuesTooLong(int(tooLong.size()), tooLong.join(QLatin1Char('\n'))));
    }
    // One moment of the source, even while others write to it.
    m_from.beginSnapshot();
    // Ends the snapshot on every way out, exceptions included; a read has nothing to commit.
    const auto endRead = qScopeGuard([this] { m_from.rollback(); });
    const bool done = m_to.commitOrRollBack([&] {
        m_to.beginWrite();
        if (replace)
            m_to.exec(QStringLiteral("delete from datalist"));
        Statement rows(m_from, QStringLiteral("select ") + labelColumnList() + QStringLiteral(" from datalist order by QRCODE"));
        // Prepared once and reused for every whole batch. 450 records go as 200, 200 and 50, and
        // only the last 50 need a statement of their own.
        const std::unique_ptr<Statement> full = std::make_unique<Statement>(m_to, insertStatement(BatchSize));
        QList<QVariant> batch;
        qint64 copied = 0;
        const auto send = [&] {
            const int records = int(batch.size() / LabelColumnCount);
            if (records == 0)
                return;
            std::unique_ptr<Statement> partial;
            if (records != BatchSize)
                partial = std::make_unique<Statement>(m_to, insertStatement(records));
            Statement &insert = partial ? *partial : *full;
            for (int i = 0; i < batch.size(); ++i)
                insert.bind(i + 1, batch[i]);
            while (insert.step()) {}
            insert.reset();
            copied += records;
            batch.clear();
        };
        while (rows.step()) {
            for (int c = 0; c < LabelTextColumnCount; ++c)
                batch << (rows.isNull(c) ? QVariant() : textBytes(rows.textBytes(c)));
            // The picture follows the text columns. A null stays null rather than becoming an
            // empty value.
            batch << (rows.isNull(LabelTextColumnCount) ? QVariant() : QVariant(rows.blob(LabelTextColumnCount)));
            if (batch.size() == BatchSize * LabelColumnCount) {
                send();
                // Progress is asked only after a full batch, so a list under 200 records is never
                // interrupted here.
                if (!goOn(progress, copied, total))
                    return false;
            }
        }
        // Sends the remainder; after an exact multiple of BatchSize the batch is empty and nothing
        // is sent.
        send();
        return true;
    });
    if (!done)
        return -1;
    if (m_to.dialect() == SqlDialect::Server) {
        // A server plans its reads from statistics: without them, reading the codes in order of a
        // list just copied sorts them all on disk instead of walking the key.
        try {
            // PostgreSQL refuses vacuum inside a transaction block, so this waits until the copy
            // is committed.
            m_to.execDirect(QStringLiteral("vacuum (analyze) datalist"));
        } catch (const AppError &) {
            // a role that does not own the table leaves it to the server's own autovacuum
        }
    }
    return countOf(m_to);
}
