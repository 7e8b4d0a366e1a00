#pragma once

#include <QString>

class LabelStore;

// Rebuilds the print list from the label list: one row per label, each record repeated as
// often as its quantity says, committed once, then both lists opened again.
class PrintJob
{
public:
    enum Mode : unsigned char { CurrentRecord = 1, AllRecords = 2 };

    explicit PrintJob(LabelStore &store) : m_store(store) {}

    // Returns false, having done nothing, when the label list holds no record. Any other value
    // than AllRecords prints the current record. Throws AppError; the job's statements are then
    // rolled back, so the print list keeps the rows it had.
    bool run(unsigned char mode);

    static QString printListStatement() { return QStringLiteral("select * from datalistprn order by QRCODE"); }

private:
    void fill(unsigned char mode);

    LabelStore &m_store;
};
