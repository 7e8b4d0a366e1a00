// libFuzzer target for the CSV reader; built by hand with build.sh, not part of the CMake build.
//
// Any input: parsing must not crash, hang or leak, and the grid must agree with itself.
// The same input, cut at 0xFF bytes into values: an exported line must read back as those values.

#include "core/AppError.h"
#include "store/CsvReader.h"
#include "store/CsvWriter.h"

#include <cstdio>
#include <cstdlib>

namespace {

void check(bool condition, const char *what)
{
    if (!condition) {
        std::fprintf(stderr, "check failed: %s\n", what);
        std::abort();
    }
}

bool throwsRangeError(const CsvGrid &grid, int col, int row)
{
    try {
        grid.cell(col, row);
    } catch (const AppError &) {
        return true;
    }
    return false;
}

void checkGrid(const CsvGrid &grid)
{
    check(grid.rowCount() >= 0 && grid.columnCount() >= 0, "counts not negative");
    check(grid.dataRowCount() == (grid.rowCount() > 0 ? grid.rowCount() - 1 : 0), "data rows");
    int widest = 0;
    for (int row = 0; row < grid.rowCount(); ++row) {
        const QStringList fields = grid.fields(row);
        check(!fields.isEmpty(), "a row has at least one field");
        widest = std::max(widest, int(fields.size()));
        for (int col = 0; col < grid.columnCount(); ++col)
            check(grid.cell(col, row) == (col < fields.size() ? fields[col] : QString()), "cell matches fields");
        check(throwsRangeError(grid, grid.columnCount(), row), "column past the end throws");
    }
    check(widest == grid.columnCount(), "column count is the widest row");
    check(throwsRangeError(grid, 0, grid.rowCount()), "row past the end throws");
    check(throwsRangeError(grid, -1, 0), "negative column throws");
}

void checkExportReadsBack(const QByteArray &input)
{
    const QList<QByteArray> parts = input.split('\xFF');
    LabelRecord record;
    for (int i = 0; i < parts.size() && i < 6; ++i)
        record.setValue(LabelColumn(i), QString::fromUtf8(parts[i]));
    const QString text = CsvWriter::header() + QStringLiteral("\r\n") + CsvWriter::recordLine(1, record) + QStringLiteral("\r\n");
    const CsvGrid grid = CsvReader::parse(text.toUtf8());
    check(grid.rowCount() == 2 && grid.columnCount() == 7, "exported line is one row of seven fields");
    check(grid.cell(0, 1) == QStringLiteral("1"), "record number");
    for (int i = 0; i < 6; ++i)
        check(grid.cell(i + 1, 1) == record.textOf(LabelColumn(i)), "exported value reads back");
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size)
{
    const QByteArray input(reinterpret_cast<const char *>(data), qsizetype(size));
    checkGrid(CsvReader::parse(input));
    checkExportReadsBack(input);
    return 0;
}
