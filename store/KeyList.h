#pragma once

#include <QByteArray>
#include <QString>
#include <algorithm>
#include <memory>
#include <utility>
#include <vector>

// The codes of a list in byte order, kept as UTF-8 in chunks of about a thousand codes. Inside a
// chunk each code is stored as the length it shares with the code before it and the bytes that
// follow: codes in order share their beginnings ("LBL-000123", "LBL-000124"), so a million codes
// cost a few megabytes, not fourteen. Every RestartEvery-th code is stored whole, so reading one
// code decodes at most that many. Chunks are shared between copies and copied only when changed:
// a write that copies the list and changes one code costs one chunk, not the whole list.
class KeyList
{
public:
    void clear()
    {
        m_chunks.clear();
        m_starts.assign(1, 0);
    }
    // The codes must come in byte order.
    void append(const char *data, qsizetype size)
    {
        if (m_chunks.empty() || m_chunks.back()->size() >= ChunkSize) {
            if (!m_chunks.empty())
                own(m_chunks.size() - 1).squeeze();
            m_chunks.push_back(std::make_shared<Chunk>());
            m_starts.push_back(m_starts.back());
        }
        own(m_chunks.size() - 1).append(QByteArrayView(data, size));
        ++m_starts.back();
    }
    int size() const { return m_starts.back(); }
    bool isEmpty() const { return size() == 0; }
    QByteArray bytesAt(int i) const
    {
        const size_t c = chunkOf(i);
        return m_chunks[c]->at(i - m_starts[c]);
    }
    QString at(int i) const { return QString::fromUtf8(bytesAt(i)); }
    // The codes from first on, at most count of them, decoded in one pass.
    std::vector<QByteArray> range(int first, int count) const
    {
        std::vector<QByteArray> codes;
        const int end = std::min(size(), first + count);
        codes.reserve(size_t(std::max(0, end - first)));
        for (int i = first; i < end;) {
            const size_t c = chunkOf(i);
            const int taken = std::min(end, m_starts[c + 1]) - i;
            m_chunks[c]->decode(i - m_starts[c], taken, codes);
            i += taken;
        }
        return codes;
    }
    // Where a code is or would go in byte order.
    int lowerBound(QByteArrayView key) const
    {
        // The last chunk that starts below the key holds the place, or its end does.
        const auto after = std::partition_point(m_chunks.begin(), m_chunks.end(), [&](const std::shared_ptr<Chunk> &chunk) {
            return chunk->first().compare(key) < 0;
        });
        if (after == m_chunks.begin())
            return 0;
        const size_t c = size_t(after - m_chunks.begin()) - 1;
        return m_starts[c] + m_chunks[c]->lowerBound(key);
    }
    int indexOf(QByteArrayView key) const
    {
        const int at = lowerBound(key);
        return at < size() && bytesAt(at) == key ? at : -1;
    }
    // Keeps the byte order: a write changes one code of a million without reading them again.
    void insertInOrder(QByteArrayView key)
    {
        if (m_chunks.empty()) {
            append(key.data(), key.size());
            return;
        }
        const int at = lowerBound(key);
        // Past the end goes into the last chunk.
        const size_t c = at == size() ? m_chunks.size() - 1 : chunkOf(at);
        Codes codes = m_chunks[c]->codes();
        codes.insert(at - m_starts[c], key);
        for (size_t i = c + 1; i < m_starts.size(); ++i)
            ++m_starts[i];
        if (codes.size() >= 2 * ChunkSize) {
            const int half = codes.size() / 2;
            m_chunks[c] = Chunk::of(codes, 0, half);
            m_chunks.insert(m_chunks.begin() + qsizetype(c) + 1, Chunk::of(codes, half, codes.size()));
            m_starts.insert(m_starts.begin() + qsizetype(c) + 1, m_starts[c] + half);
        } else {
            m_chunks[c] = Chunk::of(codes, 0, codes.size());
        }
    }
    void remove(QByteArrayView key)
    {
        const int at = indexOf(key);
        if (at < 0)
            return;
        const size_t c = chunkOf(at);
        Codes codes = m_chunks[c]->codes();
        codes.remove(at - m_starts[c]);
        for (size_t i = c + 1; i < m_starts.size(); ++i)
            --m_starts[i];
        if (codes.size() == 0) {
            m_chunks.erase(m_chunks.begin() + qsizetype(c));
            m_starts.erase(m_starts.begin() + qsizetype(c));
        } else {
            m_chunks[c] = Chunk::of(codes, 0, codes.size());
        }
    }
    // Position of a code, compared byte for byte; -1 when absent. The codes are in SQLite's
    // plain text order, which is the bytes' order, so a binary search finds it.
    int indexOf(const QString &code) const { return indexOf(QByteArrayView(code.toUtf8())); }

private:
    static constexpr int ChunkSize = 1024;
    static constexpr int RestartEvery = 16;
    static constexpr quint8 LongHeader = 0xff;

    // A chunk's codes written out whole, one after the other, while one is inserted or removed.
    class Codes
    {
    public:
        int size() const { return int(m_ends.size()); }
        QByteArrayView at(int i) const
        {
            const quint32 begin = i == 0 ? 0 : m_ends[size_t(i) - 1];
            return QByteArrayView(m_bytes.constData() + begin, m_ends[size_t(i)] - begin);
        }
        void append(QByteArrayView code)
        {
            m_bytes.append(code.data(), code.size());
            m_ends.push_back(quint32(m_bytes.size()));
        }
        void insert(int i, QByteArrayView code)
        {
            const quint32 begin = i == 0 ? 0 : m_ends[size_t(i) - 1];
            m_bytes.insert(begin, code.data(), code.size());
            m_ends.insert(m_ends.begin() + i, begin);
            for (size_t k = size_t(i); k < m_ends.size(); ++k)
                m_ends[k] += quint32(code.size());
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

    private:
        QByteArray m_bytes;
        std::vector<quint32> m_ends;
    };

    class Chunk
    {
    public:
        static std::shared_ptr<Chunk> of(const Codes &codes, int begin, int end)
        {
            auto chunk = std::make_shared<Chunk>();
            for (int i = begin; i < end; ++i)
                chunk->append(codes.at(i));
            chunk->squeeze();
            return chunk;
        }
        int size() const { return m_count; }
        void append(QByteArrayView key)
        {
            qsizetype shared = 0;
            if (m_count % RestartEvery == 0) {
                m_restarts.push_back(quint32(m_bytes.size()));
            } else {
                const qsizetype most = std::min(key.size(), m_last.size());
                while (shared < most && key[shared] == m_last[shared])
                    ++shared;
            }
            putHeader(shared, key.size() - shared);
            m_bytes.append(key.data() + shared, key.size() - shared);
            // Keeps its buffer: a million appends make no million allocations.
            m_last.truncate(shared);
            m_last.append(key.data() + shared, key.size() - shared);
            ++m_count;
        }
        // The first code, stored whole.
        QByteArrayView first() const { return whole(0); }
        QByteArray at(int i) const
        {
            qsizetype pos = m_restarts[size_t(i / RestartEvery)];
            QByteArray code;
            for (int k = i - i % RestartEvery; k <= i; ++k)
                pos = next(pos, code);
            return code;
        }
        void decode(int first, int count, std::vector<QByteArray> &out) const
        {
            qsizetype pos = m_restarts[size_t(first / RestartEvery)];
            QByteArray code;
            for (int k = first - first % RestartEvery; k < first + count; ++k) {
                pos = next(pos, code);
                if (k >= first)
                    out.push_back(code);
            }
        }
        Codes codes() const
        {
            Codes all;
            qsizetype pos = 0;
            QByteArray code;
            for (int k = 0; k < m_count; ++k) {
                pos = next(pos, code);
                all.append(code);
            }
            return all;
        }
        int lowerBound(QByteArrayView key) const
        {
            // The last whole code below the key starts the run that holds the place.
            int low = 0, high = int(m_restarts.size());
            while (low < high) {
                const int mid = (low + high) / 2;
                if (whole(mid).compare(key) < 0)
                    low = mid + 1;
                else
                    high = mid;
            }
            if (low == 0)
                return 0;
            const int begin = (low - 1) * RestartEvery, end = std::min(m_count, begin + RestartEvery);
            qsizetype pos = m_restarts[size_t(low - 1)];
            QByteArray code;
            for (int k = begin; k < end; ++k) {
                pos = next(pos, code);
                if (QByteArrayView(code).compare(key) >= 0)
                    return k;
            }
            return end;
        }
        // Gives back what growing by appends reserved.
        void squeeze()
        {
            m_bytes.squeeze();
            m_restarts.shrink_to_fit();
        }

    private:
        // Both lengths in one byte when they are short, as they mostly are; else a mark and both
        // as numbers.
        void putHeader(qsizetype shared, qsizetype rest)
        {
            if (shared < 15 && rest < 16) {
                m_bytes.append(char(shared << 4 | rest));
                return;
            }
            m_bytes.append(char(LongHeader));
            putNumber(quint64(shared));
            putNumber(quint64(rest));
        }
        std::pair<qsizetype, qsizetype> takeHeader(qsizetype &pos) const
        {
            const auto byte = quint8(m_bytes[pos++]);
            if (byte != LongHeader)
                return {byte >> 4, byte & 0xf};
            const auto shared = qsizetype(takeNumber(pos));
            return {shared, qsizetype(takeNumber(pos))};
        }
        void putNumber(quint64 n)
        {
            for (; n >= 0x80; n >>= 7)
                m_bytes.append(char(n | 0x80));
            m_bytes.append(char(n));
        }
        quint64 takeNumber(qsizetype &pos) const
        {
            quint64 n = 0;
            for (int shift = 0;; shift += 7) {
                const auto byte = quint8(m_bytes[pos++]);
                n |= quint64(byte & 0x7f) << shift;
                if (byte < 0x80)
                    return n;
            }
        }
        // Turns the code before pos into the code at pos; returns where the next one starts.
        qsizetype next(qsizetype pos, QByteArray &code) const
        {
            const auto [shared, rest] = takeHeader(pos);
            code.truncate(shared);
            code.append(m_bytes.constData() + pos, rest);
            return pos + rest;
        }
        // The code that starts a run of RestartEvery, stored whole.
        QByteArrayView whole(int restart) const
        {
            qsizetype pos = m_restarts[size_t(restart)];
            const qsizetype length = takeHeader(pos).second; // shares nothing
            return QByteArrayView(m_bytes.constData() + pos, length);
        }

        QByteArray m_bytes;
        std::vector<quint32> m_restarts; // where each whole code starts
        int m_count = 0;
        QByteArray m_last; // for the next append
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

    std::vector<std::shared_ptr<Chunk>> m_chunks;
    // Position of each chunk's first code, and the count of all codes last.
    std::vector<int> m_starts = std::vector<int>(1, 0);
};
