/*
 * Builds export lines as plain strings without a line end; recordLine() passes every value through
 * field(), which alone decides on quoting.
 */
#include "store/CsvWriter.h"

namespace CsvWriter {

// With commas and no ";" here, the import's separatorOf() settles on ",", so field() may leave a
// ";" unquoted.
QString header()
{
    return QStringLiteral("NO.,KODE,JML,INFO1,INFO2,INFO3,INFO4");
}

QString recordLine(int number, const LabelRecord &record)
{
    static constexpr LabelColumn exported[] = {LabelColumn::Code,  LabelColumn::Quantity, LabelColumn::Info1,
                                               LabelColumn::Info2, LabelColumn::Info3,    LabelColumn::Info4};
    QString line = QString::number(number);
    for (LabelColumn column : exported) {
        line += QLatin1Char(',');
        line += field(record.textOf(column));
    }
    return line;
}

QString field(const QString &value)
{
    const bool needsQuotes = value.contains(QLatin1Char(',')) || value.contains(QLatin1Char('"'))
        || value.contains(QLatin1Char('\r')) || value.contains(QLatin1Char('\n'));
    if (!needsQuotes)
        return value;
    QString quoted = value;
    // Doubling comes before the enclosing quotes are added, or those would be doubled too: a"b
    // becomes "a""b".
    quoted.replace(QLatin1Char('"'), QStringLiteral("\"\""));
    return QLatin1Char('"') + quoted + QLatin1Char('"');
}

} // namespace CsvWriter
