/*
 * Gives the label columns their database names and cuts each text set through setValue to the
 * column size, counted in UTF-8 bytes.
 */
#include "store/LabelRecord.h"

#include <QStringList>

const char *labelColumnName(LabelColumn column)
{
    static constexpr const char *names[LabelColumnCount] = {"QRCODE", "JML",   "INFO1", "INFO2",
                                                            "INFO3",  "INFO4", "INFO5", "QRIMAGE"};
    return names[int(column)];
}

QString labelTextColumnList()
{
    QStringList names;
    for (int i = 0; i < LabelTextColumnCount; ++i)
        names << QString::fromLatin1(labelColumnName(LabelColumn(i)));
    return names.join(QStringLiteral(", "));
}

QString labelColumnList()
{
    return labelTextColumnList() + QStringLiteral(", QRIMAGE");
}

QString cutToColumnSize(const QString &value)
{
    QByteArray utf8 = value.toUtf8();
    if (utf8.size() <= LabelTextMaxBytes)
        return value;
    // With 254 ASCII letters and then a two-byte character, byte 255 is a continuation byte, so
    // end moves to 254 and the character is dropped whole.
    int end = LabelTextMaxBytes;
    // Step back over continuation bytes so that no character is split.
    while (end > 0 && (uchar(utf8[end]) & 0xC0) == 0x80)
        --end;
    utf8.truncate(end);
    return QString::fromUtf8(utf8);
}

void LabelRecord::setValue(LabelColumn column, const TextValue &v)
{
    // The array holds the seven text columns, so Picture must not be passed; NULL stays NULL.
    text[size_t(column)] = v ? TextValue(cutToColumnSize(*v)) : std::nullopt;
}
