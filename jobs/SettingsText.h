#pragma once

#include <QByteArray>
#include <QVector>

// The settings file held as one block of bytes with the position of every line. CR, LF, CR LF
// and LF CR each end a line; CR CR and LF LF are two ends. Replacing a line changes only its bytes.
class SettingsText
{
public:
    SettingsText() = default;
    explicit SettingsText(QByteArray bytes);

    static SettingsText load(const QString &fileName); // throws "Unable to open file"
    void save(const QString &fileName) const; // throws "Unable to create file"

    int lineCount() const { return int(m_lines.size()); }
    QByteArray line(int index) const; // throws "List index exceeds bounds"
    void replaceLine(int index, const QByteArray &text); // throws "List index exceeds bounds"

private:
    struct Span
    {
        qsizetype start;
        qsizetype length;
    };
    void split();
    void checkIndex(int index) const;

    QByteArray m_bytes;
    QVector<Span> m_lines;
};
