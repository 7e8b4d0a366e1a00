/*
 * Splits the font list into names in one pass over its bytes; load reads the whole file for parse
 * and throws if it cannot be opened.
 */
#include "sheet/FontList.h"

#include "core/AppError.h"
#include "core/Messages.h"

#include <QFile>

namespace FontList {

QStringList parse(const QByteArray &bytes)
{
    QStringList names;
    qsizetype start = 0;
    for (qsizetype i = 0; i < bytes.size(); ++i) {
        if (bytes[i] != '\r' && bytes[i] != '\n')
            continue;
        names << QString::fromUtf8(bytes.mid(start, i - start));
        // CR LF is one line end: without this skip "A\r\nB" would yield an empty name between A
        // and B.
        if (bytes[i] == '\r' && i + 1 < bytes.size() && bytes[i + 1] == '\n')
            ++i;
        start = i + 1;
    }
    if (start < bytes.size())
        names << QString::fromUtf8(bytes.mid(start));
    return names;
}

QStringList load(const QString &fileName)
{
    QFile file(fileName);
    if (!file.open(QIODevice::ReadOnly))
        throw AppError(Msg::unableToOpenFile(fileName));
    return parse(file.readAll());
}

} // namespace FontList
