/*
 * Stores an offset as two numbers in a line of PrinterLines. offsetOf() decides which lines count,
 * both as the test given to PrinterLines and when offset() reads one. usable() sets the same
 * bounds for reading and for setting, so an offset accepted by setOffset() can be read back.
 */
#include "output/PrinterOffsets.h"

#include "core/AppError.h"
#include "core/Messages.h"

#include <cmath>

namespace {

bool usable(double mm)
{
    // The limit itself is allowed: 20 and -20 pass, 20.1 does not.
    return std::isfinite(mm) && std::abs(mm) <= PrinterOffsets::Limit;
}

// Across and down; "nan" and "inf" read as numbers, and a line with them is one not understood.
std::optional<QPointF> offsetOf(const PrinterLines::Fields &fields)
{
    bool acrossOk = false, downOk = false;
    const double across = fields.value(0).toDouble(&acrossOk);
    const double down = fields.value(1).toDouble(&downOk);
    if (!acrossOk || !downOk || !usable(across) || !usable(down))
        return std::nullopt;
    return QPointF(across, down);
}

const QByteArray header = "# Geser kalibrasi tiap printer: ke kanan (mm), ke bawah (mm), nama printer";

} // namespace

PrinterOffsets::PrinterOffsets() : m_lines(2, [](const PrinterLines::Fields &f) { return offsetOf(f).has_value(); })
{}

PrinterOffsets PrinterOffsets::load(const QString &path)
{
    PrinterOffsets offsets;
    offsets.m_lines.load(path);
    return offsets;
}

void PrinterOffsets::save(const QString &path) const
{
    m_lines.save(path, header);
}

QPointF PrinterOffsets::offset(const QString &printer) const
{
    const auto fields = m_lines.fields(printer);
    return fields ? *offsetOf(*fields) : QPointF();
}

void PrinterOffsets::setOffset(const QString &printer, const QPointF &mm)
{
    // Both axes are checked before the line is touched, so a refusal leaves the old offset in
    // place.
    if (!usable(mm.x()) || !usable(mm.y()))
        throw AppError(Msg::calibrationOutOfRange(Limit));
    // Six significant digits: 1.2345678 is kept as 1.23457.
    m_lines.set(printer, {QByteArray::number(mm.x(), 'g', 6), QByteArray::number(mm.y(), 'g', 6)});
}
