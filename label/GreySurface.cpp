#include "label/GreySurface.h"

#include <algorithm>
#include <cstdint>
#include <cstring>

void cutAtHalfGrey(uchar *dots, size_t count)
{
    // Eight dots at a time: a dot's top bit says on which side of half it lies, and 255 times
    // that bit is the dot printed or not, with no carry into its neighbour.
    constexpr std::uint64_t lowBits = 0x0101010101010101u;
    size_t i = 0;
    for (; i + 8 <= count; i += 8) {
        std::uint64_t eight;
        std::memcpy(&eight, dots + i, 8);
        eight = ((eight >> 7) & lowBits) * 255u;
        std::memcpy(dots + i, &eight, 8);
    }
    for (; i < count; ++i)
        dots[i] = dots[i] < 128 ? 0 : 255;
}

void GreySurface::reset(const QSize &size)
{
    m_size = size.expandedTo(QSize(1, 1));
    m_stride = (m_size.width() + 3) & ~3;
    const size_t used = size_t(m_stride) * size_t(m_size.height());
    // Grown only: fresh memory for every label costs more in page faults than the drawing itself.
    if (m_dots.size() < used)
        m_dots.resize(used);
    std::fill_n(m_dots.begin(), used, uchar(255));
}

QImage GreySurface::image()
{
    return QImage(m_dots.data(), m_stride, m_size.height(), m_stride, QImage::Format_Grayscale8);
}

QImage GreySurface::dots()
{
    return QImage(m_dots.data(), m_size.width(), m_size.height(), m_stride, QImage::Format_Grayscale8);
}

void GreySurface::cutAtHalfGrey()
{
    ::cutAtHalfGrey(m_dots.data(), size_t(m_stride) * size_t(m_size.height()));
}
