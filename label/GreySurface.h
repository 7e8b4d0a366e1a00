#pragma once

#include <QImage>
#include <QSize>
#include <cstddef>
#include <vector>

// Cuts dots at half grey, as a print head prints a dot or none: darker than half prints (0), the
// rest stays white (255).
void cutAtHalfGrey(uchar *dots, size_t count);

// A part of a label drawn in grey, one byte a dot and the rows packed one after another: the
// layout decoders read fastest, and one that pictures can be scaled into without a painter.
class GreySurface
{
public:
    // Makes it size dots, all white. Rows are padded with white to a multiple of four dots, so
    // that a QImage can hold them as they are; the memory is kept for the next label.
    void reset(const QSize &size);
    // The dots that show the label, without the padding.
    QSize size() const { return m_size; }
    uchar *row(int y) { return m_dots.data() + qsizetype(y) * m_stride; }
    // All of it, the padding included, sharing the dots: for a painter to draw on, and to read.
    QImage image();
    // The dots that show the label, sharing them.
    QImage dots();
    // Every dot, the padding included, cut at half grey.
    void cutAtHalfGrey();

private:
    std::vector<uchar> m_dots;
    QSize m_size;
    int m_stride = 0;
};
