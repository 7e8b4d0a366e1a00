#pragma once

#include "store/PrintList.h"

// The report's data: the print list query, one label per row, in the order it was opened.
class PrintListDataSet
{
public:
    explicit PrintListDataSet(const PrintList &query) : m_query(query) {}

    static QString queryName() { return QStringLiteral("quDataListPrn"); }
    bool isOpen() const { return m_query.isOpen(); }
    // A closed query has no rows.
    const QVector<LabelRecord> &rows() const { return m_query.rows(); }

private:
    const PrintList &m_query;
};
