#pragma once

#include "core/Progress.h"
#include <QByteArray>
#include <QString>

#include <functional>
#include <optional>

class CsvGrid;
namespace LabelRecordSql {
class Prepared;
}
class LabelStore;

// Merges the data rows of an import grid into the label table: field 1 is the code, 2 the
// quantity, 3 to 6 INFO1 to INFO4; INFO5 becomes empty. A code stored anywhere in the table,
// also outside a filter, is updated; any other is added. Each row is written with a picture
// rendered afresh by the store's renderer. Rows are committed together at most CommitIntervalMs
// apart (a commit per row would cost a disk flush each, more than the row's encoder run); a row
// that fails, or a cancel, commits the rows before it, so they stay stored whatever happens.
class CsvImport
{
public:
    static constexpr int CommitIntervalMs = 250;

    explicit CsvImport(LabelStore &store) : m_store(store) {}

    // Settles a record being edited first, imports, and reopens the label list without a filter
    // on its first record, also after an error or a cancel. True when every row was imported.
    // Throws AppError for the row that failed; the rows before it are stored.
    // The progress is told after each row; false cancels the import after that row.
    bool run(const CsvGrid &grid, const Progress &progress = {});

private:
    bool importRows(const CsvGrid &grid, const Progress &progress);
    void writeRow(LabelRecordSql::Prepared &statements, const CsvGrid &grid, int row, const QString &code,
                  const std::optional<QByteArray> &picture);

    LabelStore &m_store;
};
