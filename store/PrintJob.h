#pragma once

#include "core/JobCaller.h"

#include <QByteArray>
#include <QString>

class Database;
class LabelStore;
struct ListQuery;

// Makes a new print list from the label list: each record with its quantity of labels, read
// from the database once and checked before the job is shown, on a connection of the job's own
// (see PrintList), so that another copy printing at the same moment never mixes its labels in.
class PrintJob
{
public:
    enum Mode : unsigned char { CurrentRecord = 1, AllRecords = 2 };

    // A record asks for at most this many labels; more is surely a typing error.
    static constexpr qint32 MaxQuantity = 1'000'000;
    // A job of more labels than this is asked about before it is shown.
    static constexpr qint64 LargeJob = 100'000;

    // The caller is asked about a large job once its labels are counted and the progress of the
    // counting is closed; the counting, which needs no widget, runs in its background with that
    // progress, and a stop leaves the print list as it was. Without a caller nothing is asked.
    explicit PrintJob(LabelStore &store, JobCaller *caller = nullptr) : m_store(store), m_caller(caller) {}

    // Returns false, having changed nothing, when the label list holds no record, or when the
    // user declined a large job or stopped it. Any other value than AllRecords prints the
    // current record. Throws AppError (a quantity that is not a number or above MaxQuantity, a
    // record gone meanwhile, a database error); the print list then keeps the job it had, and in
    // AllRecords mode the record at fault becomes current.
    bool run(Mode mode);

private:
    bool fill(Database &job, const ListQuery &query, qint64 expected, const Progress &progress);
    static qint32 quantityOf(const QString &text, const QString &code);

    LabelStore &m_store;
    JobCaller *m_caller;
    qint64 m_total = 0;
    QByteArray m_faulty; // the key of the record whose quantity was refused
};
