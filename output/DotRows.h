#pragma once

#include "label/LabelDesign.h"

#include <QImage>
#include <QVector>

class PagedDocument;

// A sheet as a label printer prints it: each row of label positions (those that share their top
// edge) is one printer label, drawn in dots at the printer's resolution by the same painter as
// the preview, then black or white by one threshold. Every label starts on a whole dot, so a
// label's dots are the same wherever it lies on the sheet.
class DotRows
{
public:
    // The most dots drawn at once, a printer label or a page: a label of the largest size a
    // design may give, at a label printer's resolution, would take gigabytes.
    static constexpr qint64 MaxDots = 8192 * 8192;

    DotRows(const SheetLayout &sheet, double dotsPerMm);

    int count() const { return int(m_rows.size()); }
    // The cells of a row (SheetLayout::labelRect), left to right.
    const QVector<int> &cells(int row) const { return m_rows[row].cells; }
    // What one printer label covers: from the paper's left edge to the right edge of the
    // rightmost label, one label high.
    QSize dots() const { return m_dots; }
    double widthMm() const { return m_widthMm; }
    double heightMm() const { return m_sheet.labelSize.height(); }

    // Why the printer labels cannot be drawn (more than MaxDots each), or empty.
    QString sizeProblem() const;

    // The row of a page, one byte a dot: 0 black, 255 white. Throws AppError when too large.
    QImage draw(const PagedDocument &document, int page, int row) const;
    // A page in dots, as draw() gives each of its rows. Throws AppError when too large.
    QImage drawPage(const PagedDocument &document, int page) const;

private:
    struct Row
    {
        double topMm;
        QVector<int> cells;
    };
    QImage paint(const PagedDocument &document, int page, const QRectF &visibleMm, int topDot, const QSize &size,
                 const QSizeF &sizeMm) const;

    SheetLayout m_sheet;
    double m_dotsPerMm;
    QVector<Row> m_rows;
    QSize m_dots;
    double m_widthMm = 0;
};

// Dots packed eight a byte, the leftmost in the highest bit, each row starting on a new byte;
// black dots are set bits, or cleared ones when blackIsSet is false.
QByteArray packDots(const QImage &dots, bool blackIsSet = true);
