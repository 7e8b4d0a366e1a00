#pragma once

#include <QByteArray>
#include <QString>
#include <QStringList>
#include <vector>

// The import grid: row 0 is the titles line, rows 1.. the data lines in file order.
// The field values are kept as one UTF-8 buffer with their end offsets, so that a large file
// costs little more memory than its text and no allocation per field.
class CsvGrid
{
public:
    int columnCount() const { return m_columnCount; } // fields of the widest line
    int rowCount() const { return int(m_rowFirstField.size()) - 1; }
    int dataRowCount() const { return rowCount() > 0 ? rowCount() - 1 : 0; }

    // A field that the line lacks reads as empty text; col or row outside the grid throws
    // AppError(Msg::indexOutOfRangeCell).
    QString cell(int col, int row) const;

    // The fields that the line has (fewer than columnCount() for a short line).
    QStringList fields(int row) const;

    // The line of the file on which a row begins, counting from 1 (empty lines and line ends
    // inside quoted values count).
    int lineOf(int row) const { return m_rowLine[size_t(row)]; }
    // The first line that was not UTF-8 when the file was read as Windows-1252 instead; 0 when
    // it was UTF-8 or UTF-16.
    int windows1252Line() const { return m_windows1252Line; }

private:
    friend class CsvReader;

    qsizetype fieldCount(int row) const { return m_rowFirstField[row + 1] - m_rowFirstField[row]; }
    QString field(qsizetype index) const;

    QByteArray m_values; // every value, back to back
    std::vector<qsizetype> m_fieldEnd; // end of field i in m_values; it begins where i - 1 ends
    std::vector<qsizetype> m_rowFirstField{0}; // first field of each row, plus one past the last
    std::vector<int> m_rowLine;
    int m_columnCount = 0;
    int m_windows1252Line = 0;
};

// Reads comma-separated text into a grid. UTF-16 (by mark or by a zero byte in the first two)
// or UTF-8 with an optional mark, and text that is neither as Windows-1252, as the spreadsheets
// of that system save it (no byte is ever turned into a replacement character); CR LF, LF or CR
// line ends; quoted fields with doubled quotes;
// empty lines skipped. A file whose titles line has ";" and no "," outside quotes is read with
// ";" between fields, as spreadsheets with a decimal comma write it. Never throws on content:
// every byte sequence gives a grid.
class CsvReader
{
public:
    static CsvGrid parse(QByteArray bytes);
    static CsvGrid readFile(const QString &path); // throws AppError(Msg::unableToOpenFile)
};
