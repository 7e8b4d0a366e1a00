/*
 * Keeps a text file as raw bytes plus a table of line positions, so that one line can be exchanged
 * and the rest written back byte for byte. The table is valid only for the present bytes, so
 * split() must follow every change to them.
 */
#include "jobs/SettingsText.h"

#include "core/AppError.h"
#include "core/Messages.h"
#include "core/SafeFile.h"

#include <QFile>

SettingsText::SettingsText(QByteArray bytes) : m_bytes(std::move(bytes))
{
    split();
}

void SettingsText::split()
{
    m_lines.clear();
    const qsizetype n = m_bytes.size();
    qsizetype start = 0;
    qsizetype i = 0;
    while (i < n) {
        const char c = m_bytes[i];
        if (c != '\r' && c != '\n') {
            ++i;
            continue;
        }
        m_lines.append({start, i - start});
        const char pair = c == '\r' ? '\n' : '\r';
        // The opposite character directly after belongs to the same end: "a\r\nb" gives the lines
        // "a" and "b", while "\r\r" gives two empty lines.
        i += (i + 1 < n && m_bytes[i + 1] == pair) ? 2 : 1;
        start = i;
    }
    // Text after the last line end is a line too, but a file that ends with a line end gets no
    // extra empty one.
    if (start < n)
        m_lines.append({start, n - start});
}

SettingsText SettingsText::load(const QString &fileName)
{
    QFile file(fileName);
    if (!file.open(QIODevice::ReadOnly))
        throw AppError(Msg::unableToOpenFile(fileName));
    return SettingsText(file.readAll());
}

void SettingsText::save(const QString &fileName) const
{
    SafeFile::writeAll(fileName, m_bytes);
}

void SettingsText::checkIndex(int index) const
{
    if (index < 0 || index >= m_lines.size())
        throw AppError(Msg::listIndexExceedsBounds(index));
}

QByteArray SettingsText::line(int index) const
{
    checkIndex(index);
    return m_bytes.mid(m_lines[index].start, m_lines[index].length);
}

void SettingsText::replaceLine(int index, const QByteArray &text)
{
    checkIndex(index);
    m_bytes.replace(m_lines[index].start, m_lines[index].length, text);
    split();
}
