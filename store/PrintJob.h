#pragma once

#include "core/Progress.h"

#include <QList>
#include <QString>
#include <functional>
#include <utility>

class LabelStore;
struct LabelRecord;

// Rebuilds the print list from the label list: one row per label, each record repeated as
// often as its quantity says, committed once, then both lists opened again.
class PrintJob
{
public:
    enum Mode : unsigned char { CurrentRecord = 1, AllRecords = 2 };

    // A record asks for at most this many labels; more is surely a typing error.
    static constexpr qint32 MaxQuantity = 1'000'000;
    // A job of more labels than this is asked about before anything is done.
    static constexpr qint64 LargeJob = 100'000;

    struct Hooks
    {
        // Asked with the number of labels of a large job; false stops it.
        std::function<bool(qint64 labels)> confirmLarge;
        // While the print list is filled; a stop rolls the job back.
        Progress progress;
    };

    explicit PrintJob(LabelStore &store, Hooks hooks = {}) : m_store(store), m_hooks(std::move(hooks)) {}

    // Returns false, having changed nothing, when the label list holds no record, or when the
    // user declined a large job or stopped it. Any other value than AllRecords prints the
    // current record. Throws AppError (a quantity that is not a number or above MaxQuantity,
    // a database error); the job's statements are then rolled back, so the print list keeps
    // the rows it had, and in AllRecords mode the record at fault becomes current.
    bool run(Mode mode);

    static QString printListStatement() { return QStringLiteral("select rowid from datalistprn order by QRCODE, rowid"); }

private:
    // The records to print with their quantities, read once and checked before anything changes.
    struct Labels
    {
        QList<std::pair<QString, qint32>> records; // code, quantity above zero
        qint64 total = 0;
    };
    Labels count(unsigned char mode);
    bool fill(const Labels &labels);
    qint32 quantityOf(const LabelRecord &record, int row);

    LabelStore &m_store;
    Hooks m_hooks;
};
