/*
 * Holds the file as raw lines in memory and interprets them only when asked. Lookups go through
 * parse(), which applies the owner's test, so a line that fails it is invisible to them yet still
 * written by save(). Changes made with set() reach the disk only through save().
 */
#include "output/PrinterLines.h"

#include "core/AppError.h"
#include "core/Messages.h"
#include "core/SafeFile.h"

#include <QFile>

PrinterLines::PrinterLines(int fieldCount, Understood understood) : m_fieldCount(fieldCount), m_understood(std::move(understood))
{}

void PrinterLines::load(const QString &path)
{
    m_lines.clear();
    QFile file(path);
    if (!file.exists())
        return;
    if (!file.open(QIODevice::ReadOnly))
        throw AppError(Msg::unableToOpenFile(path));
    for (QByteArray line : file.readAll().split('\n')) {
        // Accepts both line endings; save() writes CRLF throughout. Blank lines are dropped here.
        if (line.endsWith('\r'))
            line.chop(1);
        if (!line.isEmpty())
            m_lines << line;
    }
}

void PrinterLines::save(const QString &path, const QByteArray &header) const
{
    QByteArray text;
    // A loaded file already has the header as its first line, so it is added only when absent and
    // does not pile up with each save.
    if (m_lines.isEmpty() || m_lines.first() != header)
        text += header + "\r\n";
    for (const QByteArray &line : m_lines)
        text += line + "\r\n";
    SafeFile::writeAll(path, text);
}

std::optional<std::pair<PrinterLines::Fields, QString>> PrinterLines::parse(const QByteArray &line) const
{
    Fields fields = line.split('\t');
    // With two fields, "1.5", "-2" and "Office" make three parts. A tab inside a name makes a
    // fourth, and the line is not understood.
    if (line.startsWith('#') || fields.size() != m_fieldCount + 1 || fields.last().isEmpty())
        return std::nullopt;
    const QString printer = QString::fromUtf8(fields.takeLast());
    if (!m_understood(fields))
        return std::nullopt;
    return std::pair{fields, printer};
}

int PrinterLines::lineOf(const QString &printer) const
{
    // The first match wins, so a later line for the same printer has no effect.
    for (int i = 0; i < m_lines.size(); ++i)
        if (const auto entry = parse(m_lines[i]); entry && entry->second.compare(printer, Qt::CaseInsensitive) == 0)
            return i;
    return -1;
}

std::optional<PrinterLines::Fields> PrinterLines::fields(const QString &printer) const
{
    const int line = lineOf(printer);
    if (line < 0)
        return std::nullopt;
    // lineOf() returns only lines that parse, so this result has a value.
    return parse(m_lines[line])->first;
}

void PrinterLines::set(const QString &printer, const Fields &fields)
{
    const QByteArray line = QByteArrayList(fields).join('\t') + '\t' + printer.toUtf8();
    // Replacing in place keeps the file's order, and the name takes the spelling given now.
    if (const int i = lineOf(printer); i >= 0)
        m_lines[i] = line;
    else
        m_lines << line;
}

QStringList PrinterLines::printers() const
{
    QStringList names;
    for (const QByteArray &line : m_lines)
        if (const auto entry = parse(line))
            names << entry->second;
    return names;
}
