/*
 * Builds the objects that make up a label page and works out the sheet geometry that painting
 * relies on: paper size, page layout and the place of each label cell, in millimetres. Each
 * factory sets the fields its kind needs and leaves the rest at their defaults.
 */
#include "print/LabelDesign.h"

DesignObject DesignObject::makeText(const QRectF &rect, const QString &text)
{
    DesignObject o;
    o.kind = DesignObjectKind::Text;
    o.rect = rect;
    o.text = text;
    return o;
}

DesignObject DesignObject::makePicture(const QRectF &rect, const QString &field)
{
    DesignObject o;
    o.kind = DesignObjectKind::Picture;
    o.rect = rect;
    o.field = field;
    return o;
}

DesignObject DesignObject::makeLine(const QPointF &from, const QPointF &to)
{
    DesignObject o;
    o.kind = DesignObjectKind::Line;
    // The two corners keep the direction of the line, so width or height may be negative.
    // Normalizing the rectangle would flip the slope of a line that rises to the right.
    o.rect = QRectF(from, to);
    return o;
}

DesignObject DesignObject::makeFrame(const QRectF &rect)
{
    DesignObject o;
    o.kind = DesignObjectKind::Frame;
    o.rect = rect;
    return o;
}

QSizeF SheetLayout::paperSizeMm() const
{
    const QSizeF size = pageSize.size(QPageSize::Millimeter);
    return orientation == QPageLayout::Landscape ? size.transposed() : size;
}

QPageLayout SheetLayout::pageLayout() const
{
    // The page margins are zero because labelRect already adds the sheet's own margins.
    return QPageLayout(pageSize, orientation, QMarginsF(), QPageLayout::Millimeter);
}

// Cells run across, then down: with 3 columns, cell 4 falls in column 1, row 1. A column count
// below 1 is taken as 1, which keeps the division valid.
QRectF SheetLayout::labelRect(int cell) const
{
    const int across = std::max(columns, 1);
    const int column = cell % across;
    const int row = cell / across;
    return QRectF(margins.left() + column * (labelSize.width() + gap.width()),
                  margins.top() + row * (labelSize.height() + gap.height()), labelSize.width(), labelSize.height());
}

QPageSize customPageSize(const QSizeF &sizeMm)
{
    return QPageSize(sizeMm, QPageSize::Millimeter, QString(), QPageSize::ExactMatch);
}
