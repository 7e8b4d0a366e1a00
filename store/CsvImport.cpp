#include "store/CsvImport.h"

#include "core/AppError.h"
#include "core/Messages.h"
#include "store/CsvReader.h"
#include "store/LabelRecordSql.h"
#include "store/LabelStore.h"
#include "store/PictureRenderer.h"

#include <QElapsedTimer>
#include <QScopeGuard>

bool CsvImport::run(const CsvGrid &grid, const Progress &progress)
{
    if (!m_store.quDataList.isOpen())
        m_store.OpenTable();
    m_store.quDataList.completePendingEdit();
    // Whatever happens, the list shows what is stored now.
    auto reopen = qScopeGuard([this] {
        try {
            m_store.OpenTable();
        } catch (const AppError &) {
            // the import's own error is the one to report
        }
    });
    const bool finished = importRows(grid, progress);
    reopen.dismiss();
    m_store.OpenTable();
    return finished;
}

bool CsvImport::importRows(const CsvGrid &grid, const Progress &progress)
{
    Database &db = m_store.SQLCon;
    const int rows = grid.dataRowCount();
    // Cut to the column first, so the lookup, the picture and the stored code all agree.
    QStringList codes;
    codes.reserve(rows);
    for (int row = 1; row <= rows; ++row)
        codes << cutToColumnSize(grid.cell(1, row));
    QElapsedTimer sinceCommit;
    sinceCommit.start();
    LabelRecordSql::Prepared statements(db);
    const auto writeRendered = [&](int index, const std::optional<QByteArray> &picture) {
        const int row = index + 1;
        writeRow(statements, grid, row, codes[index], picture);
        if (sinceCommit.hasExpired(CommitIntervalMs)) {
            db.commit();
            sinceCommit.restart();
        }
    };
    try {
        // The pictures may be rendered several at once; the rows are written in their order.
        PictureRenderer *renderer = m_store.renderer();
        bool finished = true;
        if (renderer) {
            finished = renderer->renderEach(codes, writeRendered, progress);
        } else {
            for (int i = 0; i < rows && finished; ++i) {
                writeRendered(i, std::nullopt);
                finished = goOn(progress, i + 1, rows) || i + 1 == rows;
            }
        }
        db.commit();
        return finished;
    } catch (...) {
        // A row fails before or inside its one statement, which then changed nothing: the rows
        // before it are whole and are kept.
        try {
            db.commit();
        } catch (const AppError &) {
            db.rollback();
        }
        throw;
    }
}

void CsvImport::writeRow(LabelRecordSql::Prepared &statements, const CsvGrid &grid, int row, const QString &code,
                         const std::optional<QByteArray> &picture)
{
    const std::optional<LabelRecord> stored = statements.find(code);
    LabelRecord record = stored.value_or(LabelRecord{});
    record.setValue(LabelColumn::Code, code);
    const LabelColumn fields[] = {LabelColumn::Quantity, LabelColumn::Info1, LabelColumn::Info2, LabelColumn::Info3,
                                  LabelColumn::Info4};
    for (int i = 0; i < 5; ++i)
        record.setValue(fields[i], grid.cell(2 + i, row));
    record.setValue(LabelColumn::Info5, QString());
    if (code.isEmpty())
        throw AppError(Msg::codeMustNotBeEmpty());
    record.picture = picture; // rendered afresh from the code, as for every record written
    if (stored)
        statements.update(record, code.toUtf8());
    else
        statements.insert(record);
}
