#pragma once

#include "core/Progress.h"
#include <QString>

class CsvGrid;
class LabelStore;

// Merges the data rows of an import grid into the label table: field 1 is the code, 2 the
// quantity, 3 to 6 INFO1 to INFO4; INFO5 becomes empty. A code stored anywhere in the table,
// also outside a filter, is updated; any other is added. Each row is written with a picture
// rendered afresh by the store's renderer, the rows in batches (see ImportWriter).
//
// The import stops at the first row that cannot be stored: an empty code, a code with a control
// character (the encoder would stop at a NUL and print another code's symbol), a NUL in any field
// (a server cannot store it), a picture that fails, a row the database refuses. Every row before
// it is stored, and the error names it by its line in the file and its code, with the number of
// rows stored.
class CsvImport
{
public:
    explicit CsvImport(LabelStore &store) : m_store(store) {}

    // Settles a record being edited first, imports, and reopens the label list without a filter
    // on its first record, also after an error or a cancel. True when every row was imported.
    // Throws AppError for the row that failed; the rows before it are stored.
    // The progress is told after each row; false cancels the import after that row.
    bool run(const CsvGrid &grid, const Progress &progress = {});

    // Rows stored by the last run(), also when it stopped.
    qint64 stored() const { return m_stored; }
    // The last row that run() stored, by its line and code; empty when none was. After a cancel,
    // where the import stopped.
    QString lastStored() const { return m_lastStored; }
    // Values of the last run() longer than their column, stored cut to it, and the line of the
    // first (0 for none).
    qint64 cutValues() const { return m_cutValues; }
    qint64 firstCutLine() const { return m_firstCutLine; }

    // Why a data row cannot be imported; empty when it can. Throws the grid's range error for a
    // file whose widest line lacks a field.
    static QString problemOf(const CsvGrid &grid, int row);

private:
    bool importRows(const CsvGrid &grid, const Progress &progress);

    LabelStore &m_store;
    qint64 m_stored = 0;
    QString m_lastStored;
    qint64 m_cutValues = 0;
    qint64 m_firstCutLine = 0;
};
