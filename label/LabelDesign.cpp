/*
 * Builds design objects and works out where labels lie on a sheet. The make functions set only the
 * members their kind needs and leave the rest at the defaults. For the sheet, labelsPerPage gives
 * the number of cells, gridRect turns a cell number into a rectangle grid by grid, and labelRect
 * reorders those rectangles by position once there are further grids. Positions are millimetres
 * throughout; only labelOutlinePath works in the caller's unit, through its scale.
 */
#include "label/LabelDesign.h"

#include <algorithm>
#include <limits>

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
    // Not normalized, so the direction survives: a line from (10, 10) to (5, 20) has width -5 and
    // height 10. Code that needs the covered area must allow for negative sizes.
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

DesignObject DesignObject::makeEllipse(const QRectF &rect)
{
    DesignObject o;
    o.kind = DesignObjectKind::Ellipse;
    o.rect = rect;
    return o;
}

qsizetype LabelPage::textLength() const
{
    qsizetype length = 0;
    // Field references count as written: [INFO1] adds 7 characters, however long the row's value
    // is.
    for (const DesignObject &o : objects)
        if (o.kind == DesignObjectKind::Text || o.kind == DesignObjectKind::Barcode)
            length += o.text.size();
    return length;
}

DesignObject DesignObject::makeBarcode(const QRectF &rect, Symbology symbology, const QString &value)
{
    DesignObject o;
    o.kind = DesignObjectKind::Barcode;
    o.rect = rect;
    o.symbology = symbology;
    o.text = value;
    return o;
}

DesignObject DesignObject::makeImage(const QRectF &rect, const QByteArray &data)
{
    DesignObject o;
    o.kind = DesignObjectKind::Image;
    o.rect = rect;
    o.imageData = data;
    return o;
}

QSizeF SheetLayout::paperSizeMm() const
{
    // The page size is held upright and turned only here: A4 gives 210 by 297, in landscape 297 by
    // 210.
    const QSizeF size = pageSize.size(QPageSize::Millimeter);
    return orientation == QPageLayout::Landscape ? size.transposed() : size;
}

QPageLayout SheetLayout::pageLayout() const
{
    return QPageLayout(pageSize, orientation, QMarginsF(), QPageLayout::Millimeter);
}

int SheetLayout::labelsPerPage() const
{
    // Multiplied in 64 bits, since two large int counts would overflow an int; a negative count
    // gives no cells. Grids of 3 by 8 and 2 by 2 make 24 + 4 = 28.
    const auto cells = [](int across, int down) { return qint64(std::max(across, 0)) * std::max(down, 0); };
    qint64 count = cells(columns, rows);
    for (const LabelGrid &grid : moreGrids)
        count = std::min(count + cells(grid.columns, grid.rows), qint64(std::numeric_limits<int>::max()));
    // Needed for a sheet without further grids, where the loop's own limit never ran.
    return int(std::min(count, qint64(std::numeric_limits<int>::max())));
}

bool SheetLayout::withinBounds() const
{
    return moreGrids.size() < MaxGrids && labelsPerPage() <= MaxLabelsPerPage;
}

QRectF SheetLayout::gridRect(int cell) const
{
    QPointF origin(margins.left(), margins.top());
    // At least 1, because the cell number is divided by it below.
    int across = std::max(columns, 1);
    QSizeF spacing = gap;
    int first = columns * rows;
    // Cells past the first grid belong to the further grids in turn.
    for (qsizetype i = 0; i < moreGrids.size() && cell >= first; ++i) {
        // Makes the number relative to the next grid. With a first grid of 2 by 3 and a further
        // one of 2 by 2, cell 7 becomes 1: column 1, row 0 of the further grid. A number past the
        // last grid carries on in rows below it.
        cell -= first;
        const LabelGrid &grid = moreGrids[i];
        origin = grid.origin;
        across = std::max(grid.columns, 1);
        spacing = grid.gap;
        first = grid.columns * grid.rows;
    }
    const int column = cell % across;
    const int row = cell / across;
    return QRectF(origin.x() + column * (labelSize.width() + spacing.width()),
                  origin.y() + row * (labelSize.height() + spacing.height()), labelSize.width(), labelSize.height());
}

QRectF SheetLayout::labelRect(int cell) const
{
    if (moreGrids.isEmpty())
        return gridRect(cell);
    // Several grids (a spin label's, say) fill together from the top down and then across, so
    // that neighbouring rows of the list stay neighbours on the sheet.
    QVector<QRectF> cells;
    // The whole list is built and sorted on each call, so the cost grows with the labels on the
    // sheet and not with the cell asked for.
    const int count = labelsPerPage();
    cells.reserve(count);
    for (int i = 0; i < count; ++i)
        cells << gridRect(i);
    // Tops that differ by rounding alone must count as one row: labels at y 10.000 and 10.004 are
    // ordered by x.
    std::stable_sort(cells.begin(), cells.end(), [](const QRectF &a, const QRectF &b) {
        if (std::abs(a.y() - b.y()) > 0.01)
            return a.y() < b.y();
        return a.x() < b.x() - 0.01;
    });
    return cell >= 0 && cell < count ? cells[cell] : gridRect(cell);
}

QPainterPath labelOutlinePath(const LabelOutline &outline, const QRectF &box, double scale)
{
    QPainterPath path;
    switch (outline.shape) {
    case LabelShape::Rectangle:
        if (outline.radius > 0)
            path.addRoundedRect(box, outline.radius * scale, outline.radius * scale);
        else
            path.addRect(box);
        break;
    case LabelShape::Round:
    case LabelShape::Ellipse:
        path.addEllipse(box);
        break;
    case LabelShape::Cd: {
        // The radius is in millimetres and takes the scale, while the box is already in the
        // caller's unit. With no radius given, the disc reaches the middle of the longer sides'
        // ends.
        const double r = outline.radius > 0 ? outline.radius * scale : std::max(box.width(), box.height()) / 2;
        QPainterPath disc;
        disc.addEllipse(box.center(), r, r);
        QPainterPath clip; // a CD cut to a card keeps only what lies inside its box
        clip.addRect(box);
        // A disc of radius 40 in an 85 by 55 box is 80 across and loses 12.5 at the top and at the
        // bottom.
        path = disc.intersected(clip);
        if (outline.hole > 0) {
            QPainterPath hole;
            hole.addEllipse(box.center(), outline.hole * scale, outline.hole * scale);
            path = path.subtracted(hole);
        }
        break;
    }
    }
    return path;
}

QPageSize customPageSize(const QSizeF &sizeMm)
{
    // Qt's default fuzzy match would turn a size slightly off A4 into A4; the exact match keeps
    // the millimetres asked for.
    return QPageSize(sizeMm, QPageSize::Millimeter, QString(), QPageSize::ExactMatch);
}
