#pragma once

#include "core/AppError.h"
#include "store/LabelRecord.h"

#include <QElapsedTimer>
#include <QSet>
#include <map>
#include <memory>
#include <vector>

class Database;
class Statement;

// A row that the database refused; the rows added before it are committed.
class RowRefused : public AppError
{
public:
    RowRefused(const QString &message, int row) : AppError(message), m_row(row) {}
    int row() const { return m_row; }

private:
    int m_row;
};

// Stores imported records: a record whose code is stored replaces all the columns of that row,
// any other is added. Records go to the database many to a statement (on a server each
// statement is a round trip, more than the row itself) and are committed together at least every
// CommitIntervalMs (a commit flushes to the disk, which costs more than many rows), so that one
// transaction holds one batch of rows, on the file as on the server.
class ImportWriter
{
public:
    static constexpr int CommitIntervalMs = 250;
    static constexpr int RowsPerStatement = 100;
    static constexpr int RowsPerCommit = 5000; // bounds what is held for a replay

    explicit ImportWriter(Database &db);
    ~ImportWriter();
    ImportWriter(const ImportWriter &) = delete;
    ImportWriter &operator=(const ImportWriter &) = delete;

    // Adds a record; `row` names it if it is refused. May write and commit earlier records.
    void add(const LabelRecord &record, int row);
    // Writes and commits every record added. Where the database refuses one, the records
    // before it are committed and RowRefused names it, with the database's message.
    void commit();
    // Records committed so far.
    qint64 stored() const { return m_stored; }

private:
    struct Pending
    {
        LabelRecord record;
        int row;
    };
    void send();
    void write(size_t first, size_t count);
    Statement &statementFor(int rows);
    void recover(const AppError &error);
    void settle(size_t committed);

    Database &m_db;
    std::vector<Pending> m_pending; // since the last commit
    size_t m_sent = 0; // of m_pending, written in the open transaction
    QSet<QString> m_unsentCodes;
    std::map<int, std::unique_ptr<Statement>> m_statements; // by rows per statement
    QElapsedTimer m_sinceCommit;
    qint64 m_stored = 0;
};
