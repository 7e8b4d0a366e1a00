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
    // Where a code is or would go in byte order.
    int lowerBound(QByteArrayView key) const
    {
        int low = 0, high = size();
        while (low < high) {
            const int mid = (low + high) / 2;
            if (bytesAt(mid).compare(key) < 0)
                low = mid + 1;
            else
                high = mid;
        }
        return low;
    }
    int indexOf(QByteArrayView key) const
    {
        const int at = lowerBound(key);
        return at < size() && bytesAt(at) == key ? at : -1;
    }
    // Keeps the byte order: a write changes one code of 100,000 without reading them again.
    void insertInOrder(QByteArrayView key)
    {
        const int at = lowerBound(key);
        const qsizetype begin = at == 0 ? 0 : m_ends[size_t(at) - 1];
        m_bytes.insert(begin, key.data(), key.size());
        m_ends.insert(m_ends.begin() + at, begin);
        for (size_t i = size_t(at); i < m_ends.size(); ++i)
            m_ends[i] += key.size();
    }
    void remove(QByteArrayView key)
    {
        const int at = indexOf(key);
        if (at < 0)
            return;
        const qsizetype begin = at == 0 ? 0 : m_ends[size_t(at) - 1];
        const qsizetype length = m_ends[size_t(at)] - begin;
        m_bytes.remove(begin, length);
        m_ends.erase(m_ends.begin() + at);
        for (size_t i = size_t(at); i < m_ends.size(); ++i)
            m_ends[i] -= length;
    }
    // Position of a code, compared byte for byte; -1 when absent. The codes are in SQLite's
    // plain text order, which is the bytes' order, so a binary search finds it.
    int indexOf(const QString &code) const { return indexOf(QByteArrayView(code.toUtf8())); }

private:
    QByteArray m_bytes;
    std::vector<qsizetype> m_ends;
};
