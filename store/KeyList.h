#pragma once

#include <QByteArray>
#include <QString>
#include <vector>

// The codes of a list, kept as UTF-8 in one buffer: 100,000 codes cost two allocations, not
// 100,000, which keeps the reopen after every write fast.
class KeyList
{
public:
    void clear()
    {
        m_bytes.clear();
        m_ends.clear();
    }
    void append(const char *data, qsizetype size)
    {
        m_bytes.append(data, size);
        m_ends.push_back(m_bytes.size());
    }
    int size() const { return int(m_ends.size()); }
    bool isEmpty() const { return m_ends.empty(); }
    QByteArrayView bytesAt(int i) const
    {
        const qsizetype begin = i == 0 ? 0 : m_ends[size_t(i) - 1];
        return QByteArrayView(m_bytes.constData() + begin, m_ends[size_t(i)] - begin);
    }
    QString at(int i) const { return QString::fromUtf8(bytesAt(i)); }
    // Position of a code, compared byte for byte; -1 when absent. The codes are in SQLite's
    // plain text order, which is the bytes' order, so a binary search finds it.
    int indexOf(const QString &code) const
    {
        const QByteArray utf8 = code.toUtf8();
        int low = 0, high = size();
        while (low < high) {
            const int mid = (low + high) / 2;
            if (bytesAt(mid).compare(utf8) < 0)
                low = mid + 1;
            else
                high = mid;
        }
        return low < size() && bytesAt(low) == utf8 ? low : -1;
    }

private:
    QByteArray m_bytes;
    std::vector<qsizetype> m_ends;
};
