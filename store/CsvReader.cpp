#include "store/CsvReader.h"

#include "core/AppError.h"
#include "core/Messages.h"

#include <QFile>
#include <QScopeGuard>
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

// Where the bytes stop being UTF-8 as RFC 3629 has it (no overlong forms, no surrogates, nothing
// above U+10FFFF); -1 when they never do.
qsizetype firstInvalidUtf8(QByteArrayView bytes)
{
    const auto *p = reinterpret_cast<const uchar *>(bytes.data());
    const qsizetype size = bytes.size();
    qsizetype i = 0;
    while (i < size) {
        const uchar c = p[i];
        if (c < 0x80) {
            ++i;
            continue;
        }
        int length = 0;
        uchar low = 0x80, high = 0xBF; // the allowed range of the second byte
        if (c >= 0xC2 && c <= 0xDF) {
            length = 2;
        } else if (c >= 0xE0 && c <= 0xEF) {
            length = 3;
            if (c == 0xE0)
                low = 0xA0;
            else if (c == 0xED)
                high = 0x9F;
        } else if (c >= 0xF0 && c <= 0xF4) {
            length = 4;
            if (c == 0xF0)
                low = 0x90;
            else if (c == 0xF4)
                high = 0x8F;
        } else {
            return i;
        }
        if (i + length > size || p[i + 1] < low || p[i + 1] > high)
            return i;
        for (int k = 2; k < length; ++k)
            if ((p[i + k] & 0xC0) != 0x80)
                return i;
        i += length;
    }
    return -1;
}

// Windows-1252 as UTF-8: 0x80 to 0x9F are its own letters and signs (the five it leaves free
// stay the control characters of the same number), the rest is ISO 8859-1.
QByteArray windows1252ToUtf8(QByteArrayView bytes)
{
    static constexpr char16_t high[32] = {0x20AC, 0x0081, 0x201A, 0x0192, 0x201E, 0x2026, 0x2020, 0x2021, 0x02C6, 0x2030, 0x0160,
                                          0x2039, 0x0152, 0x008D, 0x017D, 0x008F, 0x0090, 0x2018, 0x2019, 0x201C, 0x201D, 0x2022,
                                          0x2013, 0x2014, 0x02DC, 0x2122, 0x0161, 0x203A, 0x0153, 0x009D, 0x017E, 0x0178};
    QString text(bytes.size(), Qt::Uninitialized);
    QChar *out = text.data();
    for (const char b : bytes) {
        const uchar c = uchar(b);
        *out++ = QChar(c >= 0x80 && c < 0xA0 ? high[c - 0x80] : char16_t(c));
    }
    return text.toUtf8();
}

// Line ends before a position, as the parser counts them: CR LF, LF or CR.
int linesBefore(QByteArrayView text, qsizetype end)
{
    int lines = 0;
    for (qsizetype i = 0; i < end; ++i) {
        if (text[i] == '\n' || (text[i] == '\r' && (i + 1 >= text.size() || text[i + 1] != '\n')))
            ++lines;
    }
    return lines;
}

struct DecodedText
{
    QByteArray utf8; // without a byte-order mark
    int windows1252Line = 0; // the first line that was not UTF-8, when it was read as Windows-1252
};

DecodedText decodedText(QByteArray bytes)
{
    if (bytes.size() >= 2) {
        const uchar first = uchar(bytes[0]);
        const uchar second = uchar(bytes[1]);
        if (first == 0xFF && second == 0xFE)
            return {utf16ToUtf8(QByteArrayView(bytes).sliced(2), QStringConverter::Utf16LE)};
        if (first == 0xFE && second == 0xFF)
            return {utf16ToUtf8(QByteArrayView(bytes).sliced(2), QStringConverter::Utf16BE)};
        if (first != 0 && second == 0)
            return {utf16ToUtf8(bytes, QStringConverter::Utf16LE)};
        if (first == 0 && second != 0)
            return {utf16ToUtf8(bytes, QStringConverter::Utf16BE)};
    }
    if (bytes.startsWith("\xEF\xBB\xBF"))
        bytes.remove(0, 3);
    const qsizetype invalid = firstInvalidUtf8(bytes);
    if (invalid < 0)
        return {std::move(bytes)};
    return {windows1252ToUtf8(bytes), linesBefore(bytes, invalid) + 1};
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
    Parser(QByteArray &text, char separator, std::vector<qsizetype> &fieldEnd, std::vector<qsizetype> &rowFirstField,
           std::vector<int> &rowLine)
        : m_text(text),
          m_data(text.data()),
          m_size(text.size()),
          m_separator(separator),
          m_fieldEnd(fieldEnd),
          m_rowFirstField(rowFirstField),
          m_rowLine(rowLine)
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
        m_rowLine.push_back(m_line);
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
        m_quoted = true;
        const auto unquoted = qScopeGuard([this] { m_quoted = false; });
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

    qsizetype afterLineEnd(qsizetype at)
    {
        ++m_line;
        if (m_data[at] == '\r' && at + 1 < m_size && m_data[at + 1] == '\n')
            return at + 2;
        return at + 1;
    }

    void keep(qsizetype from, qsizetype to)
    {
        // Only a quoted value holds line ends; they are counted before the bytes move.
        if (m_quoted)
            m_line += linesBefore(QByteArrayView(m_data + from, to - from), to - from);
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
    std::vector<int> &m_rowLine;
    int m_line = 1;
    bool m_quoted = false;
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
    DecodedText text = decodedText(std::move(bytes));
    grid.m_values = std::move(text.utf8);
    grid.m_windows1252Line = text.windows1252Line;
    const char separator = separatorOf(grid.m_values);
    const qsizetype widest = Parser(grid.m_values, separator, grid.m_fieldEnd, grid.m_rowFirstField, grid.m_rowLine).run();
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
