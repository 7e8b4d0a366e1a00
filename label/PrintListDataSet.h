#pragma once

#include "label/LabelSource.h"
#include "store/PrintList.h"

// The report's data: the print list query, one label per row, in the order it was opened.
class PrintListDataSet : public LabelSource
{
public:
    explicit PrintListDataSet(const PrintList &query) : m_query(query) {}

    bool isOpen() const { return m_query.isOpen(); }
    // A closed query has no rows.
    int labelCount() const override { return m_query.isOpen() ? m_query.rowCount() : 0; }
    QVector<LabelRecord> labels(int first, int count) const override { return m_query.readRows(first, count); }
    int recordCountAtMost() const override { return m_query.isOpen() ? m_query.recordCount() : 0; }

private:
    const PrintList &m_query;
};
