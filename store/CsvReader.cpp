#include "store/CsvReader.h"

#include "core/AppError.h"
#include "core/Messages.h"

#include <QFile>
#include <QStringDecoder>
#include <algorithm>
#include <climits>
#include <cstring>

namespace {

QByteArray utf16ToUtf8(QByteArrayView bytes, QStringConverter::Encoding encoding)
{
    // The mark, if any, is already cut off; a second one is text. Stateless, so that an odd last
    // byte shows as a replacement character instead of vanishing.
    QStringDecoder decoder(encoding, QStringConverter::Flag::Stateless | QStringConverter::Flag::ConvertInitialBom);
    return QString(decoder.decode(bytes)).toUtf8();
}

// The file's text as UTF-8 without a byte-order mark.
QByteArray decodedText(QByteArray bytes)
{
    if (bytes.size() >= 2) {
        const uchar first = uchar(bytes[0]);
        const uchar second = uchar(bytes[1]);
        if (first == 0xFF && second == 0xFE)
            return utf16ToUtf8(QByteArrayView(bytes).sliced(2), QStringConverter::Utf16LE);
        if (first == 0xFE && second == 0xFF)
            return utf16ToUtf8(QByteArrayView(bytes).sliced(2), QStringConverter::Utf16BE);
        if (first != 0 && second == 0)
            return utf16ToUtf8(bytes, QStringConverter::Utf16LE);
        if (first == 0 && second != 0)
            return utf16ToUtf8(bytes, QStringConverter::Utf16BE);
    }
    if (bytes.startsWith("\xEF\xBB\xBF"))
        bytes.remove(0, 3);
    return bytes;
}

bool isBlank(char c)
{
    return c == ' ' || c == '\t';
}
bool isLineEnd(char c)
{
    return c == '\r' || c == '\n';
}

// A spreadsheet whose decimal mark is "," separates fields with ";". Such a file is known by its
// titles line: ";" in it and no "," outside quotes. Quotes are followed as the parser does,
// taking either mark as the end of a field.
char separatorOf(QByteArrayView text)
{
    const char *data = text.data();
    const qsizetype size = text.size();
    const auto skipBlanks = [&](qsizetype at) {
        while (at < size && isBlank(data[at]))
            ++at;
        return at;
    };
    qsizetype at = 0;
    while (at < size && isLineEnd(data[at]))
        ++at;
    bool semicolon = false;
    while (at < size && !isLineEnd(data[at])) {
        const qsizetype start = skipBlanks(at);
        if (start < size && data[start] == '"') {
            at = start + 1;
            for (;;) {
                const void *found = std::memchr(data + at, '"', size_t(size - at));
                if (!found)
                    return ','; // never closed: the titles are the whole file
                const qsizetype quote = static_cast<const char *>(found) - data;
                if (quote + 1 < size && data[quote + 1] == '"') {
                    at = quote + 2;
                    continue;
                }
                at = skipBlanks(quote + 1);
                if (at == size || data[at] == ',' || data[at] == ';' || isLineEnd(data[at]))
                    break;
            }
        } else {
            at = start;
            while (at < size && data[at] != ',' && data[at] != ';' && !isLineEnd(data[at]))
                ++at;
        }
        if (at < size && data[at] == ',')
            return ',';
        if (at < size && data[at] == ';') {
            semicolon = true;
            ++at;
        }
    }
    return semicolon ? ';' : ',';
}

// One pass over the text. Field values are compacted to the front of the same buffer (the
// separators, enclosing quotes and doubled quotes that are dropped make sure that writing never
// overtakes reading), so no field needs an allocation of its own.
class Parser
{
public:
    Parser(QByteArray &text, char separator, std::vector<qsizetype> &fieldEnd, std::vector<qsizetype> &rowFirstField)
        : m_text(text),
          m_data(text.data()),
          m_size(text.size()),
          m_separator(separator),
          m_fieldEnd(fieldEnd),
          m_rowFirstField(rowFirstField)
    {}

    // Returns the widest line's field count.
    qsizetype run()
    {
        qsizetype at = 0;
        while (at < m_size) {
            if (isLineEnd(m_data[at]))
                at = afterLineEnd(at); // an empty line leaves no row
            else
                at = readLine(at);
        }
        m_text.truncate(m_written);
        return m_widest;
    }

private:
    qsizetype readLine(qsizetype at)
    {
        const qsizetype firstField = qsizetype(m_fieldEnd.size());
        for (;;) {
            const qsizetype opening = skipBlanks(at);
            at = opening < m_size && m_data[opening] == '"' ? readQuoted(opening + 1) : readUnquoted(at);
            m_fieldEnd.push_back(m_written);
            if (at == m_size)
                break;
            if (m_data[at] == m_separator) {
                ++at;
                if (at == m_size)
                    break; // a separator that ends the file adds no field
                continue;
            }
            at = afterLineEnd(at);
            break;
        }
        m_rowFirstField.push_back(qsizetype(m_fieldEnd.size()));
        m_widest = std::max(m_widest, qsizetype(m_fieldEnd.size()) - firstField);
        return at;
    }

    // Every character up to the next separator or line end counts, blanks and quotes included.
    qsizetype readUnquoted(qsizetype at)
    {
        qsizetype end = at;
        while (end < m_size && m_data[end] != m_separator && !isLineEnd(m_data[end]))
            ++end;
        keep(at, end);
        return end;
    }

    // Returns the position after the closing quote and its trailing blanks, or the end of the
    // text when the quote is never closed.
    qsizetype readQuoted(qsizetype at)
    {
        for (;;) {
            const void *found = std::memchr(m_data + at, '"', size_t(m_size - at));
            if (!found) {
                keep(at, m_size);
                return m_size;
            }
            const qsizetype quote = static_cast<const char *>(found) - m_data;
            keep(at, quote);
            if (quote + 1 < m_size && m_data[quote + 1] == '"') {
                put('"');
                at = quote + 2;
                continue;
            }
            const qsizetype after = skipBlanks(quote + 1);
            if (after == m_size || m_data[after] == m_separator || isLineEnd(m_data[after]))
                return after;
            put('"'); // a quote inside the value; the search goes on
            at = quote + 1;
        }
    }

    qsizetype skipBlanks(qsizetype at) const
    {
        while (at < m_size && isBlank(m_data[at]))
            ++at;
        return at;
    }

    qsizetype afterLineEnd(qsizetype at) const
    {
        if (m_data[at] == '\r' && at + 1 < m_size && m_data[at + 1] == '\n')
            return at + 2;
        return at + 1;
    }

    void keep(qsizetype from, qsizetype to)
    {
        const qsizetype length = to - from;
        if (length > 0 && m_written != from)
            std::memmove(m_data + m_written, m_data + from, size_t(length));
        m_written += length;
    }

    void put(char c) { m_data[m_written++] = c; }

    QByteArray &m_text;
    char *m_data;
    qsizetype m_size;
    char m_separator;
    qsizetype m_written = 0;
    qsizetype m_widest = 0;
    std::vector<qsizetype> &m_fieldEnd;
    std::vector<qsizetype> &m_rowFirstField;
};

} // namespace

QString CsvGrid::field(qsizetype index) const
{
    const qsizetype begin = index > 0 ? m_fieldEnd[size_t(index - 1)] : 0;
    const QByteArrayView value = QByteArrayView(m_values).sliced(begin, m_fieldEnd[size_t(index)] - begin);
    if (!value.startsWith("\xEF\xBB\xBF"))
        return QString::fromUtf8(value);
    // QString::fromUtf8 drops a byte-order mark that begins the text; in a value it is text.
    QStringDecoder decoder(QStringConverter::Utf8, QStringConverter::Flag::Stateless | QStringConverter::Flag::ConvertInitialBom);
    return decoder.decode(value);
}

QString CsvGrid::cell(int col, int row) const
{
    if (col < 0 || row < 0 || col >= m_columnCount || row >= rowCount())
        throw AppError(Msg::indexOutOfRangeCell(col, row));
    if (col >= fieldCount(row))
        return QString();
    return field(m_rowFirstField[size_t(row)] + col);
}

QStringList CsvGrid::fields(int row) const
{
    if (row < 0 || row >= rowCount())
        throw AppError(Msg::indexOutOfRangeCell(0, row));
    QStringList result;
    const qsizetype first = m_rowFirstField[size_t(row)];
    for (qsizetype i = first; i < m_rowFirstField[size_t(row) + 1]; ++i)
        result << field(i);
    return result;
}

CsvGrid CsvReader::parse(QByteArray bytes)
{
    CsvGrid grid;
    grid.m_values = decodedText(std::move(bytes));
    const char separator = separatorOf(grid.m_values);
    const qsizetype widest = Parser(grid.m_values, separator, grid.m_fieldEnd, grid.m_rowFirstField).run();
    grid.m_columnCount = int(std::min<qsizetype>(widest, INT_MAX));
    return grid;
}

CsvGrid CsvReader::readFile(const QString &path)
{
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly))
        throw AppError(Msg::unableToOpenFile(path));
    QByteArray bytes = file.readAll();
    if (file.error() != QFileDevice::NoError)
        throw AppError(Msg::unableToOpenFile(path));
    return parse(std::move(bytes));
}
