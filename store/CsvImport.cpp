#include "store/CsvImport.h"

#include "core/AppError.h"
#include "core/EncoderLog.h"
#include "core/Messages.h"
#include "store/CsvReader.h"
#include "store/ImportWriter.h"
#include "store/LabelStore.h"
#include "store/PictureRenderer.h"

#include <QScopeGuard>
#include <iterator>

namespace {

constexpr int CodeField = 1;
constexpr LabelColumn FieldColumns[] = {LabelColumn::Quantity, LabelColumn::Info1, LabelColumn::Info2, LabelColumn::Info3,
                                        LabelColumn::Info4};

bool isControl(QChar c)
{
    const char16_t u = c.unicode();
    return u < 0x20 || u == 0x7F || (u >= 0x80 && u < 0xA0);
}

// The record a data row stores. Cut to the column first, so the lookup, the picture and the
// stored code all agree.
LabelRecord recordOf(const CsvGrid &grid, int row)
{
    LabelRecord record;
    record.setValue(LabelColumn::Code, grid.cell(CodeField, row));
    for (int i = 0; i < int(std::size(FieldColumns)); ++i)
        record.setValue(FieldColumns[i], grid.cell(CodeField + 1 + i, row));
    record.setValue(LabelColumn::Info5, QString());
    return record;
}

// How many of a data row's fields the record holds cut to their column.
int cutFields(const CsvGrid &grid, int row, const LabelRecord &record)
{
    int cut = record.code().size() != grid.cell(CodeField, row).size();
    for (int i = 0; i < int(std::size(FieldColumns)); ++i)
        cut += record.textOf(FieldColumns[i]).size() != grid.cell(CodeField + 1 + i, row).size();
    return cut;
}

} // namespace

QString CsvImport::problemOf(const CsvGrid &grid, int row)
{
    const LabelRecord record = recordOf(grid, row);
    const QString code = record.code();
    if (code.isEmpty())
        return Msg::codeMustNotBeEmpty();
    for (const QChar c : code)
        if (isControl(c))
            return Msg::codeHasControlCharacter(c);
    for (const LabelColumn column : FieldColumns)
        if (record.textOf(column).contains(QChar(0)))
            return Msg::valueHasNul(QString::fromLatin1(labelColumnName(column)));
    return {};
}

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
    m_stored = 0;
    m_lastStored.clear();
    m_cutValues = 0;
    m_firstCutLine = 0;
    const int rows = grid.dataRowCount();
    // Rows are checked first: pictures are rendered, and rows stored, up to the first that
    // cannot be.
    QStringList codes;
    codes.reserve(rows);
    int stopRow = 0;
    QString stopReason;
    for (int row = 1; row <= rows; ++row) {
        stopReason = problemOf(grid, row);
        if (!stopReason.isEmpty()) {
            stopRow = row;
            break;
        }
        codes << cutToColumnSize(grid.cell(CodeField, row));
    }

    // Names the row an import stopped at, after the reason.
    const auto stoppedAt = [&](int row, const QString &reason) {
        QString message = Msg::withEngineText(
            reason,
            Msg::importStoppedAt(grid.lineOf(row), codes.value(row - 1, cutToColumnSize(grid.cell(CodeField, row))), m_stored));
        if (grid.windows1252Line() > 0)
            message += QLatin1Char('\n') + Msg::readAsWindows1252(grid.windows1252Line());
        return AppError(message);
    };

    ImportWriter writer(m_store.SQLCon);
    int delivered = 0;
    bool finished = true;
    try {
        const auto write = [&](int index, const std::optional<QByteArray> &picture, const QString &encoderLines) {
            const int row = index + 1;
            EncoderLog::said(Msg::recordAtLine(grid.lineOf(row), codes[index]), encoderLines);
            LabelRecord record = recordOf(grid, row);
            record.picture = picture; // rendered afresh from the code, as for every record written
            writer.add(record, row);
            if (const int cut = cutFields(grid, row, record); cut > 0) {
                m_cutValues += cut;
                if (m_firstCutLine == 0)
                    m_firstCutLine = grid.lineOf(row);
            }
            ++delivered;
        };
        if (PictureRenderer *renderer = m_store.renderer()) {
            finished = renderer->renderEach(codes, write, progress);
        } else {
            for (int i = 0; i < codes.size() && finished; ++i) {
                write(i, std::nullopt, QString());
                finished = goOn(progress, i + 1, codes.size()) || i + 1 == codes.size();
            }
        }
        writer.commit();
        m_stored = writer.stored();
        if (delivered > 0)
            m_lastStored = Msg::recordAtLine(grid.lineOf(delivered), codes[delivered - 1]);
    } catch (const RowRefused &refused) {
        m_stored = writer.stored();
        throw stoppedAt(refused.row(), refused.message());
    } catch (const AppError &e) {
        // The rows before the one that failed are whole and are kept.
        const int failedRow = delivered + 1;
        try {
            writer.commit();
        } catch (const RowRefused &refused) {
            m_stored = writer.stored();
            throw stoppedAt(refused.row(), refused.message());
        }
        m_stored = writer.stored();
        throw stoppedAt(failedRow, e.message());
    }
    if (finished && stopRow > 0)
        throw stoppedAt(stopRow, stopReason);
    return finished;
}
