#include "label/GreySurface.h"

#include <algorithm>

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
