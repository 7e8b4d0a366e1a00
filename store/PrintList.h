#pragma once

#include "store/DataSet.h"
#include "store/Database.h"
#include "store/LabelRecord.h"

#include <QVector>
#include <memory>

// The labels of the last print job. A job is kept on a connection of its own, in a TEMP table
// that no other connection can see or change: one row per record printed with its text as it
// was when the job was made, where its first label falls and how many labels it has. Another
// copy of the program or another station printing at the same moment has its own. The pictures
// are read from the record itself, by its key, a page at a time, so a job of a million labels
// keeps little in memory and copies no picture. The file's datalistprn table is no longer filled.
class PrintList : public DataSet
{
public:
    // Commits on the store's connection close the list, as they close every query.
    explicit PrintList(Database &db);
    ~PrintList() override;

    // A second connection to the store's database with an empty job table, for PrintJob to fill.
    static std::unique_ptr<Database> newJob(const Database &store);
    // Puts records' labels at the end of the job, copying their text columns in the database, a
    // batch of records per statement (on a server, one round trip per record would cost more
    // than the record). Throws AppError when a record is no longer stored: a job never prints
    // fewer labels than it counted.
    class Filler
    {
    public:
        // Records per statement on the file, as parameters of their own.
        static constexpr int BatchSize = 256;
        // Records per statement on a server, as three array parameters: a statement of hundreds
        // of parameters costs the server more to parse and plan than to run.
        static constexpr int ServerBatchSize = 65'536;

        // `batchSize` 0 takes the one of the job's database.
        explicit Filler(Database &job, int batchSize = 0);
        void add(QByteArrayView key, qint32 labels);
        // Copies what is still pending; the job is whole only after it.
        void finish();
        qint64 total() const { return m_total; }

    private:
        void flush();
        void copyAsValues();
        void copyAsArrays();

        Database &m_job;
        const int m_batchSize;
        std::unique_ptr<Statement> m_fullBatch;
        QList<QPair<QByteArray, qint32>> m_pending;
        qint64 m_pendingFirst = 0;
        qint64 m_total = 0;
    };

    // Shows the job held by the connection, which the list takes over.
    void open(std::unique_ptr<Database> job);
    void close() override;
    bool isOpen() const override { return m_job != nullptr; }
    int rowCount() const { return m_count; }
    // The records the job prints labels of.
    int recordCount() const;
    // Labels first .. first + count - 1 in print order (fewer at the end), the eight columns each.
    // Throws AppError when a record of the job has been deleted since: nothing wrong is printed.
    QVector<LabelRecord> readRows(int first, int count) const;

private:
    Database &m_db;
    std::unique_ptr<Database> m_job;
    int m_count = 0;
};
