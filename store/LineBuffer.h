#pragma once

#include <QString>
#include <QStringList>

// The text buffer that an export fills line by line and then saves: UTF-8 without a
// byte-order mark, every line, the last one too, ended by CR LF.
class LineBuffer
{
public:
    void clear() { m_lines.clear(); }
    void add(const QString &line) { m_lines.append(line); }
    const QStringList &lines() const { return m_lines; }

    // Replaces the file. Throws AppError(Msg::unableToCreateFile) when it cannot be written;
    // a file that existed keeps its old contents then.
    void saveToFile(const QString &path) const;

private:
    QStringList m_lines;
};
