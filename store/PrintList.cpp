#include "store/PrintList.h"

#include "core/AppError.h"
#include "core/Messages.h"
#include "store/LabelRecordSql.h"

#include <algorithm>

PrintList::PrintList(Database &db) : m_db(db)
{
    m_db.addCommitListener(this, [this] { close(); });
}

PrintList::~PrintList()
{
    m_db.removeCommitListener(this);
}

void PrintList::open(const SqlStatement &statement)
{
    close();
    Statement st(m_db, statement.text);
    st.bindAll(statement.params);
    while (st.step())
        appendRowid(st.integer(0));
    m_open = true;
}

void PrintList::close()
{
    m_open = false;
    m_count = 0;
    m_runs.clear();
}

void PrintList::appendRowid(qint64 rowid)
{
    if (m_runs.isEmpty() || m_runs.last().firstRowid + (m_count - m_runs.last().position) != rowid)
        m_runs.append({m_count, rowid});
    ++m_count;
}

int PrintList::runAt(int position) const
{
    const auto after =
        std::upper_bound(m_runs.cbegin(), m_runs.cend(), position, [](int p, const Run &run) { return p < run.position; });
    return int(after - m_runs.cbegin()) - 1;
}

QVector<LabelRecord> PrintList::readRows(int first, int count) const
{
    QVector<LabelRecord> rows;
    if (!m_open || first < 0 || count <= 0 || first >= m_count)
        return rows;
    const int end = std::min(m_count, first + count);
    rows.resize(end - first);
    int found = 0;
    Statement st(m_db,
                 QStringLiteral("select %1, rowid from datalistprn where rowid between :from and :to order by rowid")
                     .arg(labelColumnList()));
    // One statement per run of consecutive rowids that the range touches.
    for (int position = first; position < end;) {
        const int r = runAt(position);
        const Run &run = m_runs[r];
        const int runEnd = r + 1 < m_runs.size() ? m_runs[r + 1].position : m_count;
        const int segmentEnd = std::min(end, runEnd);
        const qint64 from = run.firstRowid + (position - run.position);
        st.bind(QStringLiteral(":from"), from);
        st.bind(QStringLiteral(":to"), from + (segmentEnd - position - 1));
        while (st.step()) {
            LabelRecord &row = rows[position - first + int(st.integer(LabelColumnCount) - from)];
            row = LabelRecordSql::readText(st);
            if (!st.isNull(LabelTextColumnCount))
                row.picture = st.blob(LabelTextColumnCount);
            ++found;
        }
        st.reset();
        position = segmentEnd;
    }
    // No lock is held between reads: another copy of the program may have made a new job since.
    if (found != rows.size())
        throw AppError(Msg::printListChanged());
    return rows;
}
