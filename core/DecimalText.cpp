/*
 * Reads a typed decimal number with either separator, turning a comma into a dot so that the C
 * locale's parser takes it.
 */
#include "core/DecimalText.h"

#include <QLocale>
#include <QString>
#include <cmath>

namespace DecimalText {

std::optional<double> read(QStringView text)
{
    QString plain = text.trimmed().toString();
    // More than one separator is refused: "1.000,5" would need grouping to make sense.
    if (plain.count(QLatin1Char('.')) + plain.count(QLatin1Char(',')) > 1)
        return std::nullopt;
    plain.replace(QLatin1Char(','), QLatin1Char('.'));
    for (const QChar c : plain)
        if (!c.isDigit() && c != QLatin1Char('.') && c != QLatin1Char('-') && c != QLatin1Char('+'))
            return std::nullopt; // no exponents, no "nan"
    bool ok = false;
    const double value = QLocale::c().toDouble(plain, &ok);
    if (!ok || !std::isfinite(value))
        return std::nullopt;
    return value;
}

} // namespace DecimalText
