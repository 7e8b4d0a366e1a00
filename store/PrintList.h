#pragma once

#include "store/DataSet.h"
#include "store/Database.h"
#include "store/LabelRecord.h"

#include <QVector>

// The print list query, one row per label. Opening it reads only the order of the rows; the
// label engine reads the rows themselves a page at a time, so a job of any size keeps little
// in memory.
class PrintList : public DataSet
{
public:
    explicit PrintList(Database &db);
    ~PrintList() override;

    // The statement selects the rowids of datalistprn in print order.
    void open(const SqlStatement &statement);
    void close() override;
    bool isOpen() const override { return m_open; }
    int rowCount() const { return m_count; }
    // Rows first .. first + count - 1 in print order (fewer at the end), the eight columns each.
    QVector<LabelRecord> readRows(int first, int count) const;

private:
    // Rowids in print order, as runs of consecutive rowids: a job inserts its rows in code
    // order, so its whole list is one run.
    struct Run
    {
        int position; // of the run's first row in print order
        qint64 firstRowid;
    };
    void appendRowid(qint64 rowid);
    int runAt(int position) const;

    Database &m_db;
    bool m_open = false;
    int m_count = 0;
    QVector<Run> m_runs;
};
