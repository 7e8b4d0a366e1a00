/*
 * Finds and fills the [NAME] field references in label texts. Names are compared without regard to
 * case against the text columns of the label record, and anything else in brackets is ordinary
 * text. fieldsUsed and withField step through nextReference, while expand scans for itself because
 * it must also copy the text in between; both scans must agree on what counts as a reference.
 */
#include "label/LabelFields.h"

namespace LabelFields {

QStringList textFieldNames()
{
    QStringList names;
    for (int i = 0; i < LabelTextColumnCount; ++i)
        names << QString::fromLatin1(labelColumnName(LabelColumn(i)));
    return names;
}

QString pictureFieldName()
{
    return QString::fromLatin1(labelColumnName(LabelColumn::Picture));
}

namespace {

// The next [NAME] of a text column from pos on: its start and length, or -1.
std::pair<qsizetype, qsizetype> nextReference(const QString &text, qsizetype pos, int *column)
{
    while (pos < text.size()) {
        const qsizetype open = text.indexOf(QLatin1Char('['), pos);
        const qsizetype close = open < 0 ? -1 : text.indexOf(QLatin1Char(']'), open + 1);
        if (close < 0)
            break;
        const QStringView name = QStringView(text).mid(open + 1, close - open - 1);
        for (int i = 0; i < LabelTextColumnCount; ++i)
            if (name.compare(QLatin1String(labelColumnName(LabelColumn(i))), Qt::CaseInsensitive) == 0) {
                *column = i;
                return {open, close - open + 1};
            }
        // Restarts just after the opening bracket, not after the closing one: in "[x[INFO1]" the
        // first try reads "x[INFO1", the second finds INFO1.
        pos = open + 1;
    }
    return {-1, 0};
}

} // namespace

QStringList fieldsUsed(const QString &text)
{
    QStringList used;
    int column = -1;
    for (auto [at, length] = nextReference(text, 0, &column); at >= 0;
         std::tie(at, length) = nextReference(text, at + length, &column)) {
        // Takes the column's own spelling, so [info1] and [INFO1] are listed once.
        const QString name = QString::fromLatin1(labelColumnName(LabelColumn(column)));
        if (!used.contains(name))
            used << name;
    }
    return used;
}

QString withField(const QString &text, const QString &field)
{
    const QString reference = QLatin1Char('[') + field + QLatin1Char(']');
    int column = -1;
    const auto [at, length] = nextReference(text, 0, &column);
    // Text without a reference is replaced entirely: with INFO2, "No." becomes "[INFO2]", whereas
    // "No. [INFO1]" becomes "No. [INFO2]" and later references stay.
    if (at < 0)
        return reference;
    return QString(text).replace(at, length, reference);
}

QString expand(const QString &text, const LabelRecord &row)
{
    QString out;
    out.reserve(text.size() + 32);
    qsizetype pos = 0;
    while (pos < text.size()) {
        const qsizetype open = text.indexOf(QLatin1Char('['), pos);
        const qsizetype close = open < 0 ? -1 : text.indexOf(QLatin1Char(']'), open + 1);
        if (close < 0) {
            out += QStringView(text).mid(pos);
            break;
        }
        out += QStringView(text).mid(pos, open - pos);
        const QStringView name = QStringView(text).mid(open + 1, close - open - 1);
        int column = -1;
        for (int i = 0; i < LabelTextColumnCount && column < 0; ++i)
            if (name.compare(QLatin1String(labelColumnName(LabelColumn(i))), Qt::CaseInsensitive) == 0)
                column = i;
        if (column >= 0) {
            // The value goes straight to the output and is not scanned again, so brackets inside a
            // record's data print as they are.
            out += row.textOf(LabelColumn(column));
            pos = close + 1;
        } else {
            out += QLatin1Char('[');
            pos = open + 1; // a later bracket may still open a field
        }
    }
    return out;
}

} // namespace LabelFields
