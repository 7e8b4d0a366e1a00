#pragma once

#include "store/DataSet.h"
#include "store/Database.h"
#include "store/LabelRecord.h"

#include <QVector>

// The print list query: read whole by the label engine, one row per label.
class PrintList : public DataSet
{
public:
    explicit PrintList(Database &db);
    ~PrintList() override;

    // The statement selects the eight columns in table order.
    void open(const SqlStatement &statement);
    void close() override;
    bool isOpen() const override { return m_open; }
    const QVector<LabelRecord> &rows() const { return m_rows; }

private:
    Database &m_db;
    bool m_open = false;
    QVector<LabelRecord> m_rows;
};
