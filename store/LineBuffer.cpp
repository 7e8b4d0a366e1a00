/*
 * Joins the collected lines into one UTF-8 byte array with CR LF endings and hands it to SafeFile
 * in a single write.
 */
#include "store/LineBuffer.h"

#include "core/SafeFile.h"

void LineBuffer::saveToFile(const QString &path) const
{
    QByteArray bytes;
    qsizetype estimate = 0;
    for (const QString &line : m_lines)
        estimate += line.size() + 2;
    bytes.reserve(estimate);
    for (const QString &line : m_lines) {
        bytes += line.toUtf8();
        bytes += "\r\n";
    }

    SafeFile::writeAll(path, bytes);
}
