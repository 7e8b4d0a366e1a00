#pragma once

#include "print/LabelDesign.h"
#include "store/LabelRecord.h"

#include <QImage>
#include <QVector>

class QPainter;

// Labels laid out on pages, ready to paint: one label per row, in row order, filling each page's
// grid across and then down. Each distinct stored picture is decoded once, and every label that
// carries it draws the same QImage, so a PDF embeds it once.
class PreparedReport
{
public:
    PreparedReport() = default;
    // Throws AppError when a stored picture does not decode.
    PreparedReport(const LabelPage &page, const QVector<LabelRecord> &rows);

    int pageCount() const;
    int labelCount() const { return int(m_rows.size()); }
    const SheetLayout &sheet() const { return m_page.sheet; }
    int distinctPictureCount() const { return int(m_pictures.size()); }

    // Paints a page onto a painter whose device is one sheet of paper, origin at its top-left.
    void paintPage(QPainter &painter, int pageIndex) const;
    // Paints a page at a scale of pxPerMm with no regard to the device's own resolution;
    // the preview and the designer use it. Outlines show the shape of every label of the sheet;
    // they are never printed.
    void paintPage(QPainter &painter, int pageIndex, double pxPerMm, double pointsToPx, bool outlines = false) const;

private:
    LabelPage m_page;
    QVector<LabelRecord> m_rows;
    QVector<QImage> m_pictures; // one per distinct value
    QVector<int> m_pictureOfRow; // index into m_pictures, -1 for none
};

// Paints one label's objects. The scale maps millimetres to device units; pointsToPx maps a
// font's point size to device units.
struct LabelScale
{
    double pxPerMm;
    double pointsToPx;
    static LabelScale forDevice(const QPainter &painter);
};

void paintLabel(QPainter &painter, const LabelPage &page, const QRectF &labelMm, const LabelRecord &row, const QImage &picture,
                const LabelScale &scale);

// Draws the outline of the label stock around one label, as a thin grey line.
void paintLabelOutline(QPainter &painter, const SheetLayout &sheet, const QRectF &labelMm, double pxPerMm);
