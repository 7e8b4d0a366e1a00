#pragma once

#include <QByteArray>
#include <QElapsedTimer>
#include <QFile>
#include <QList>
#include <QString>
#include <algorithm>
#include <cstdio>
#include <functional>
#include <vector>

namespace Bench {

// The sizes given on the command line, or the defaults.
inline QList<int> sizesFrom(int argc, char **argv, QList<int> defaults = {1000, 10000})
{
    QList<int> sizes;
    for (int i = 1; i < argc; ++i)
        sizes.append(QByteArray(argv[i]).toInt());
    return sizes.isEmpty() ? defaults : sizes;
}

// Median wall time in milliseconds of `runs` calls.
inline double medianMs(int runs, const std::function<void()> &work)
{
    std::vector<double> times;
    for (int i = 0; i < runs; ++i) {
        QElapsedTimer timer;
        timer.start();
        work();
        times.push_back(double(timer.nsecsElapsed()) / 1e6);
    }
    std::sort(times.begin(), times.end());
    return times[times.size() / 2];
}

// The median and the range of figures taken in alternating runs.
struct Summary
{
    double median, min, max;
};

inline Summary summarize(std::vector<double> values)
{
    std::sort(values.begin(), values.end());
    const size_t n = values.size();
    return {n % 2 ? values[n / 2] : (values[n / 2 - 1] + values[n / 2]) / 2, values.front(), values.back()};
}

// Resident memory of this process in MiB.
inline double residentMiB()
{
    QFile status(QStringLiteral("/proc/self/status"));
    if (!status.open(QIODevice::ReadOnly))
        return 0;
    for (const QByteArray &line : status.readAll().split('\n'))
        if (line.startsWith("VmRSS:"))
            return line.mid(6).trimmed().split(' ').first().toDouble() / 1024.0;
    return 0;
}

// Work measured in short blocks, every variant on the same block in turn and in a rotating order
// (A B C, B C A, C A B ...), so that drifts of a shared machine weigh on all alike; variants
// are compared by the ratios of their times block by block.
class Interleaved
{
public:
    using Block = std::function<void(int first, int count)>; // items first .. first + count - 1

    // `items` split into blocks of about equal size, at most `blockSize`, and at least 7 of them
    // (so at least 7 pairs) when there are that many items.
    Interleaved(int items, int blockSize) : m_items(std::max(items, 1))
    {
        const int blocks = std::max(7, (m_items + blockSize - 1) / blockSize);
        m_blockSize = std::max(1, (m_items + blocks - 1) / blocks);
    }

    int blockSize() const { return m_blockSize; }
    int blockCount() const { return (m_items + m_blockSize - 1) / m_blockSize; }

    // Returns the variant's number for ratio() and seconds(). `prepare` is untimed work done
    // just before each of the variant's blocks.
    int add(QString name, Block block, Block prepare = {})
    {
        m_variants.push_back({std::move(name), std::move(block), std::move(prepare), {}});
        return int(m_variants.size()) - 1;
    }

    // Each variant once on a short untimed block, then every block with every variant.
    void measure(int warmUpItems = 10)
    {
        for (Variant &v : m_variants) {
            if (v.prepare)
                v.prepare(0, std::min(warmUpItems, m_items));
            v.block(0, std::min(warmUpItems, m_items));
        }
        for (int b = 0; b < blockCount(); ++b) {
            const int first = b * m_blockSize;
            const int count = std::min(m_blockSize, m_items - first);
            for (size_t k = 0; k < m_variants.size(); ++k) {
                Variant &v = m_variants[(size_t(b) + k) % m_variants.size()];
                if (v.prepare)
                    v.prepare(first, count);
                QElapsedTimer timer;
                timer.start();
                v.block(first, count);
                v.seconds.push_back(double(timer.nsecsElapsed()) / 1e9);
            }
        }
    }

    double seconds(int variant) const
    {
        double sum = 0;
        for (double s : m_variants[size_t(variant)].seconds)
            sum += s;
        return sum;
    }

    struct Ratio
    {
        double median, min, max;
        int pairs;
    };
    Ratio ratio(int a, int b) const
    {
        std::vector<double> r;
        for (size_t i = 0; i < m_variants[size_t(a)].seconds.size(); ++i)
            r.push_back(m_variants[size_t(a)].seconds[i] / m_variants[size_t(b)].seconds[i]);
        std::sort(r.begin(), r.end());
        const size_t n = r.size();
        const double median = n % 2 ? r[n / 2] : (r[n / 2 - 1] + r[n / 2]) / 2;
        return {median, r.front(), r.back(), int(n)};
    }

    void printTimes() const
    {
        for (size_t v = 0; v < m_variants.size(); ++v)
            std::printf("  %-24s %8.2f s\n", qPrintable(m_variants[v].name), seconds(int(v)));
    }
    void printRatio(int a, int b, const char *goal = "") const
    {
        const Ratio r = ratio(a, b);
        const QString label = m_variants[size_t(a)].name + QStringLiteral(" / ") + m_variants[size_t(b)].name;
        std::printf("  %-40s median %.3f  (min %.3f, max %.3f, %d pairs)%s\n", qPrintable(label), r.median, r.min, r.max, r.pairs,
                    goal);
    }

private:
    struct Variant
    {
        QString name;
        Block block;
        Block prepare;
        std::vector<double> seconds;
    };
    int m_items;
    int m_blockSize;
    std::vector<Variant> m_variants;
};

} // namespace Bench
