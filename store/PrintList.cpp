#include "store/PrintList.h"

#include "store/LabelRecordSql.h"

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
    QVector<LabelRecord> rows;
    while (st.step()) {
        LabelRecord record = LabelRecordSql::readText(st);
        if (!st.isNull(LabelTextColumnCount))
            record.picture = st.blob(LabelTextColumnCount);
        rows.append(std::move(record));
    }
    m_rows = std::move(rows);
    m_open = true;
}

void PrintList::close()
{
    m_open = false;
    m_rows.clear();
}
