#pragma once

#include <QByteArray>
#include <QString>
#include <algorithm>
#include <memory>
#include <vector>

// The codes of a list in byte order, kept as UTF-8 in chunks of a few thousand codes, each chunk
// one buffer: a million codes cost a few hundred allocations, not a million. Chunks are shared
// between copies and copied only when changed, so a write that copies the list and changes one
// code costs one chunk, not the whole list.
class KeyList
{
public:
    void clear()
    {
        m_chunks.clear();
        m_starts.assign(1, 0);
    }
    void append(const char *data, qsizetype size)
    {
        if (m_chunks.empty() || m_chunks.back()->size() >= ChunkSize) {
            if (!m_chunks.empty())
                own(m_chunks.size() - 1).squeeze();
            m_chunks.push_back(std::make_shared<Chunk>());
            m_starts.push_back(m_starts.back());
        }
        own(m_chunks.size() - 1).insert(m_chunks.back()->size(), QByteArrayView(data, size));
        ++m_starts.back();
    }
    int size() const { return m_starts.back(); }
    bool isEmpty() const { return size() == 0; }
    QByteArrayView bytesAt(int i) const
    {
        const size_t c = chunkOf(i);
        return m_chunks[c]->at(i - m_starts[c]);
    }
    QString at(int i) const { return QString::fromUtf8(bytesAt(i)); }
    // Where a code is or would go in byte order.
    int lowerBound(QByteArrayView key) const
    {
        // The first chunk whose last code is not below the key holds the place.
        size_t low = 0, high = m_chunks.size();
        while (low < high) {
            const size_t mid = (low + high) / 2;
            const Chunk &chunk = *m_chunks[mid];
            if (chunk.at(chunk.size() - 1).compare(key) < 0)
                low = mid + 1;
            else
                high = mid;
        }
        return low == m_chunks.size() ? size() : m_starts[low] + m_chunks[low]->lowerBound(key);
    }
    int indexOf(QByteArrayView key) const
    {
        const int at = lowerBound(key);
        return at < size() && bytesAt(at) == key ? at : -1;
    }
    // Keeps the byte order: a write changes one code of a million without reading them again.
    void insertInOrder(QByteArrayView key)
    {
        const int at = lowerBound(key);
        if (m_chunks.empty()) {
            append(key.data(), key.size());
            return;
        }
        // Past the end goes into the last chunk.
        const size_t c = at == size() ? m_chunks.size() - 1 : chunkOf(at);
        own(c).insert(at - m_starts[c], key);
        for (size_t i = c + 1; i < m_starts.size(); ++i)
            ++m_starts[i];
        if (m_chunks[c]->size() >= 2 * ChunkSize)
            split(c);
    }
    void remove(QByteArrayView key)
    {
        const int at = indexOf(key);
        if (at < 0)
            return;
        const size_t c = chunkOf(at);
        own(c).remove(at - m_starts[c]);
        for (size_t i = c + 1; i < m_starts.size(); ++i)
            --m_starts[i];
        if (m_chunks[c]->size() == 0) {
            m_chunks.erase(m_chunks.begin() + qsizetype(c));
            m_starts.erase(m_starts.begin() + qsizetype(c));
        }
    }
    // Position of a code, compared byte for byte; -1 when absent. The codes are in SQLite's
    // plain text order, which is the bytes' order, so a binary search finds it.
    int indexOf(const QString &code) const { return indexOf(QByteArrayView(code.toUtf8())); }

private:
    static constexpr int ChunkSize = 4096;

    class Chunk
    {
    public:
        int size() const { return int(m_ends.size()); }
        QByteArrayView at(int i) const
        {
            const quint32 begin = i == 0 ? 0 : m_ends[size_t(i) - 1];
            return QByteArrayView(m_bytes.constData() + begin, m_ends[size_t(i)] - begin);
        }
        int lowerBound(QByteArrayView key) const
        {
            int low = 0, high = size();
            while (low < high) {
                const int mid = (low + high) / 2;
                if (at(mid).compare(key) < 0)
                    low = mid + 1;
                else
                    high = mid;
            }
            return low;
        }
        void insert(int i, QByteArrayView key)
        {
            const quint32 begin = i == 0 ? 0 : m_ends[size_t(i) - 1];
            m_bytes.insert(begin, key.data(), key.size());
            m_ends.insert(m_ends.begin() + i, begin);
            for (size_t k = size_t(i); k < m_ends.size(); ++k)
                m_ends[k] += quint32(key.size());
        }
        void remove(int i)
        {
            const quint32 begin = i == 0 ? 0 : m_ends[size_t(i) - 1];
            const quint32 length = m_ends[size_t(i)] - begin;
            m_bytes.remove(begin, length);
            m_ends.erase(m_ends.begin() + i);
            for (size_t k = size_t(i); k < m_ends.size(); ++k)
                m_ends[k] -= length;
        }
        // Gives back what growing by appends reserved.
        void squeeze()
        {
            m_bytes.squeeze();
            m_ends.shrink_to_fit();
        }
        // The codes from i on, taken out into a chunk of their own.
        std::shared_ptr<Chunk> takeTail(int i)
        {
            auto tail = std::make_shared<Chunk>();
            const quint32 begin = m_ends[size_t(i) - 1];
            tail->m_bytes = m_bytes.sliced(begin);
            for (size_t k = size_t(i); k < m_ends.size(); ++k)
                tail->m_ends.push_back(m_ends[k] - begin);
            m_bytes.truncate(begin);
            m_ends.resize(size_t(i));
            return tail;
        }

    private:
        QByteArray m_bytes;
        std::vector<quint32> m_ends;
    };

    // The chunk that holds position i (0 <= i < size()).
    size_t chunkOf(int i) const
    {
        return size_t(std::upper_bound(m_starts.begin(), m_starts.end() - 1, i) - m_starts.begin()) - 1;
    }
    // A chunk shared with a copy is copied before it changes.
    Chunk &own(size_t c)
    {
        if (m_chunks[c].use_count() > 1)
            m_chunks[c] = std::make_shared<Chunk>(*m_chunks[c]);
        return *m_chunks[c];
    }
    void split(size_t c)
    {
        const int half = m_chunks[c]->size() / 2;
        m_chunks.insert(m_chunks.begin() + qsizetype(c) + 1, own(c).takeTail(half));
        m_starts.insert(m_starts.begin() + qsizetype(c) + 1, m_starts[c] + half);
    }

    std::vector<std::shared_ptr<Chunk>> m_chunks;
    // Position of each chunk's first code, and the count of all codes last.
    std::vector<int> m_starts = std::vector<int>(1, 0);
};
