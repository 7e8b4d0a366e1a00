/*
 * Supplies the wording of print messages and formats their numbers by Indonesian rules, whatever
 * locale the system uses.
 */
#pragma once

#include <QLocale>
#include <QString>

// The Indonesian texts of printing that more than one place shows.
namespace PrintTexts {

inline QString number(qint64 n)
{
    // Groups thousands with a dot: 12500 becomes "12.500".
    return QLocale(QLocale::Indonesian, QLocale::Indonesia).toString(n);
}
inline QString millimetres(double mm)
{
    // Uses a decimal comma and no more digits than needed: 12.5 becomes "12,5" and 10 stays "10".
    return QLocale(QLocale::Indonesian, QLocale::Indonesia).toString(mm, 'f', QLocale::FloatingPointShortest);
}
inline QString preparing()
{
    return QStringLiteral("Menyiapkan label...");
}
inline QString noLabels()
{
    return QStringLiteral("Tidak ada label untuk dicetak");
}
inline QString largeJob(qint64 labels)
{
    // The count goes in as formatted text, since a plain number would lose its grouping.
    return QStringLiteral("Akan mencetak %1 label. Lanjutkan?").arg(number(labels));
}
inline QString noPrinters()
{
    return QStringLiteral("Tidak ada printer yang terpasang");
}
inline QString cancel()
{
    return QStringLiteral("Batal");
}

} // namespace PrintTexts
