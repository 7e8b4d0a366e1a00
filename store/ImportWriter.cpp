#include "store/ImportWriter.h"

#include "store/Database.h"

#include <QStringList>

namespace {

// Rows as one statement: the upsert of both dialects. The key of a stored row stays as it is
// stored; every other column takes the imported value.
QString upsert(int rows)
{
    QStringList values;
    int parameter = 0;
    for (int r = 0; r < rows; ++r) {
        QStringList row;
        for (int c = 0; c < LabelColumnCount; ++c)
            row << QStringLiteral(":p%1").arg(parameter++);
        values << QLatin1Char('(') + row.join(QStringLiteral(", ")) + QLatin1Char(')');
    }
    QStringList assignments;
    for (int c = 1; c < LabelColumnCount; ++c) {
        const QString name = QString::fromLatin1(labelColumnName(LabelColumn(c)));
        assignments << name + QStringLiteral(" = excluded.") + name;
    }
    return QStringLiteral("insert into datalist (%1) values %2 on conflict (QRCODE) do update set %3")
        .arg(labelColumnList(), values.join(QStringLiteral(", ")), assignments.join(QStringLiteral(", ")));
}

} // namespace

ImportWriter::ImportWriter(Database &db) : m_db(db)
{
    m_sinceCommit.start();
}

ImportWriter::~ImportWriter() = default;

void ImportWriter::add(const LabelRecord &record, int row)
{
    // One statement may not hold a code twice (a server refuses that): the earlier one is sent
    // first, and the later one then replaces it, as one row after another would.
    if (m_unsentCodes.contains(record.code()))
        send();
    m_pending.push_back({record, row});
    m_unsentCodes.insert(record.code());
    if (m_pending.size() - m_sent >= size_t(RowsPerStatement))
        send();
    if (m_sinceCommit.hasExpired(CommitIntervalMs) || m_pending.size() >= size_t(RowsPerCommit))
        commit();
}

void ImportWriter::commit()
{
    send();
    try {
        m_db.commit();
    } catch (const AppError &e) {
        recover(e);
        return;
    }
    settle(m_pending.size());
}

void ImportWriter::send()
{
    const size_t count = m_pending.size() - m_sent;
    if (count == 0)
        return;
    try {
        write(m_sent, count);
    } catch (const AppError &e) {
        recover(e); // commits what it can
        return;
    }
    m_sent = m_pending.size();
    m_unsentCodes.clear();
}

void ImportWriter::write(size_t first, size_t count)
{
    m_db.beginWrite();
    Statement &statement = statementFor(int(count));
    int parameter = 1;
    for (size_t i = first; i < first + count; ++i) {
        const LabelRecord &record = m_pending[i].record;
        for (int c = 0; c < LabelTextColumnCount; ++c) {
            const TextValue &v = record.text[size_t(c)];
            statement.bind(parameter++, v ? QVariant(*v) : QVariant());
        }
        statement.bind(parameter++, record.picture ? QVariant(*record.picture) : QVariant());
    }
    try {
        while (statement.step()) {}
    } catch (...) {
        statement.reset();
        throw;
    }
    statement.reset();
}

Statement &ImportWriter::statementFor(int rows)
{
    std::unique_ptr<Statement> &statement = m_statements[rows];
    if (!statement)
        statement = std::make_unique<Statement>(m_db, upsert(rows));
    return *statement;
}

// A statement or the commit failed: which row is refused is found by writing the rows of the
// transaction again one by one (a server takes nothing more in a transaction once a statement
// failed, so this starts afresh). When each row goes alone, the import goes on; otherwise the
// rows before the refused one are committed and it is named.
void ImportWriter::recover(const AppError &error)
{
    m_db.rollback();
    m_unsentCodes.clear();
    size_t refused = m_pending.size();
    QString message = error.message();
    for (size_t i = 0; i < m_pending.size(); ++i) {
        try {
            write(i, 1);
        } catch (const AppError &e) {
            refused = i;
            message = e.message();
            break;
        }
    }
    if (refused == m_pending.size()) {
        try {
            m_db.commit();
            settle(m_pending.size());
            return;
        } catch (const AppError &e) {
            refused = 0;
            message = e.message();
        }
    }
    m_db.rollback();
    size_t kept = refused;
    try {
        for (size_t i = 0; i < refused; ++i)
            write(i, 1);
        m_db.commit();
    } catch (const AppError &e) {
        m_db.rollback();
        kept = 0; // nothing goes in now: the first row not stored is named
        message = e.message();
    }
    const int row = m_pending[kept].row;
    settle(kept);
    throw RowRefused(message, row);
}

void ImportWriter::settle(size_t committed)
{
    m_stored += qint64(committed);
    m_pending.clear();
    m_sent = 0;
    m_unsentCodes.clear();
    m_sinceCommit.restart();
}
