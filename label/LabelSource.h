#pragma once

#include "store/LabelRecord.h"

#include <QVector>

// The labels of a job in print order, read a stretch at a time.
class LabelSource
{
public:
    virtual ~LabelSource() = default;
    virtual int labelCount() const = 0;
    // How many records the labels are copies of, at most; no more than labelCount().
    virtual int recordCountAtMost() const { return labelCount(); }
    // Labels first .. first + count - 1 (fewer at the end).
    virtual QVector<LabelRecord> labels(int first, int count) const = 0;
};

// Labels held in memory: a few rows made by the program itself.
class LabelRows final : public LabelSource
{
public:
    explicit LabelRows(QVector<LabelRecord> rows) : m_rows(std::move(rows)) {}
    int labelCount() const override { return int(m_rows.size()); }
    QVector<LabelRecord> labels(int first, int count) const override { return m_rows.mid(first, count); }

private:
    QVector<LabelRecord> m_rows;
};
