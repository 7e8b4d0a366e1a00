#include "output/PrinterOffsets.h"

#include "core/AppError.h"
#include "core/Messages.h"
#include "core/SafeFile.h"

#include <QFile>

#include <cmath>

namespace {

struct Entry
{
    QPointF offset;
    QString printer;
    bool valid = false;
};

Entry parse(const QByteArray &line)
{
    const QList<QByteArray> fields = line.split('\t');
    if (line.startsWith('#') || fields.size() != 3 || fields[2].isEmpty())
        return {};
    bool acrossOk = false, downOk = false;
    const double across = fields[0].toDouble(&acrossOk);
    const double down = fields[1].toDouble(&downOk);
    // "nan" and "inf" read as numbers; a line with them is one we do not understand.
    const auto usable = [](double mm) { return std::isfinite(mm) && std::abs(mm) <= PrinterOffsets::Limit; };
    if (!acrossOk || !downOk || !usable(across) || !usable(down))
        return {};
    return {QPointF(across, down), QString::fromUtf8(fields[2]), true};
}

const QByteArray header = "# Geser kalibrasi tiap printer: ke kanan (mm), ke bawah (mm), nama printer";

} // namespace

PrinterOffsets PrinterOffsets::load(const QString &path)
{
    PrinterOffsets offsets;
    QFile file(path);
    if (!file.exists())
        return offsets;
    if (!file.open(QIODevice::ReadOnly))
        throw AppError(Msg::unableToOpenFile(path));
    for (QByteArray line : file.readAll().split('\n')) {
        if (line.endsWith('\r'))
            line.chop(1);
        if (!line.isEmpty())
            offsets.m_lines << line;
    }
    return offsets;
}

void PrinterOffsets::save(const QString &path) const
{
    QByteArray text;
    if (m_lines.isEmpty() || m_lines.first() != header)
        text += header + "\r\n";
    for (const QByteArray &line : m_lines)
        text += line + "\r\n";
    SafeFile::writeAll(path, text);
}

int PrinterOffsets::lineOf(const QString &printer) const
{
    for (int i = 0; i < m_lines.size(); ++i) {
        const Entry entry = parse(m_lines[i]);
        if (entry.valid && entry.printer.compare(printer, Qt::CaseInsensitive) == 0)
            return i;
    }
    return -1;
}

QPointF PrinterOffsets::offset(const QString &printer) const
{
    const int line = lineOf(printer);
    return line < 0 ? QPointF() : parse(m_lines[line]).offset;
}

void PrinterOffsets::setOffset(const QString &printer, const QPointF &mm)
{
    if (!std::isfinite(mm.x()) || !std::isfinite(mm.y()) || std::abs(mm.x()) > Limit || std::abs(mm.y()) > Limit)
        throw AppError(Msg::calibrationOutOfRange(Limit));
    const QByteArray line =
        QByteArray::number(mm.x(), 'g', 6) + '\t' + QByteArray::number(mm.y(), 'g', 6) + '\t' + printer.toUtf8();
    if (const int i = lineOf(printer); i >= 0)
        m_lines[i] = line;
    else
        m_lines << line;
}
