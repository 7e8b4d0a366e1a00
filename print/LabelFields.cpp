/*
 * Replaces bracketed column names in a label's text with the values of one record, and lists the
 * names that can be used. Names are compared without regard to case, and text that matches no
 * column is kept as typed.
 */
#include "print/LabelFields.h"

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

QString expand(const QString &text, const LabelRecord &row)
{
    QString out;
    out.reserve(text.size() + 32);
    qsizetype pos = 0;
    while (pos < text.size()) {
        const qsizetype open = text.indexOf(QLatin1Char('['), pos);
        const qsizetype close = open < 0 ? -1 : text.indexOf(QLatin1Char(']'), open + 1);
        // Without a closing bracket no further field can follow, so the rest is copied literally.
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
            // The scan goes on behind the bracket, so brackets inside a record's value are not
            // expanded again.
            out += row.textOf(LabelColumn(column));
            pos = close + 1;
        } else {
            // Just the bracket is consumed here. If CODE names a column, "[[CODE]" first fails on
            // the name "[CODE", then yields "[" followed by the value.
            out += QLatin1Char('[');
            pos = open + 1; // a later bracket may still open a field
        }
    }
    return out;
}

} // namespace LabelFields
