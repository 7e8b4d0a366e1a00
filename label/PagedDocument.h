#pragma once

#include "store/LabelRecord.h"

#include <QRectF>
#include <QVector>
#include <optional>

class QPainter;
struct LabelScale;
struct SheetLayout;

// Pages on one kind of paper, ready to paint: the labels of a job, or the calibration page.
class PagedDocument
{
public:
    virtual ~PagedDocument() = default;
    virtual int pageCount() const = 0;
    virtual const SheetLayout &sheet() const = 0;
    virtual int labelsOnPage(int index) const = 0;
    // Paints a page onto a painter whose origin is the paper's top-left corner. With a valid
    // visibleMm (page millimetres) only what lies there needs to be painted.
    virtual void paintPage(QPainter &painter, int index, const LabelScale &scale, const QRectF &visibleMm = QRectF()) const = 0;

    // The record each cell of a page shows (none for an empty cell), to tell parts of pages
    // apart without painting them; none when the document does not say.
    using CellRecords = QVector<std::optional<LabelRecord>>;
    virtual std::optional<CellRecords> cellRecords(int /*index*/) const { return std::nullopt; }
};
