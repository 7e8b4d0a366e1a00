#pragma once

#include "label/Symbologies.h"

#include <QByteArray>
#include <QColor>
#include <QMarginsF>
#include <QPageLayout>
#include <QPageSize>
#include <QPainterPath>
#include <QRectF>
#include <QString>
#include <QVector>
#include <optional>

// What a label shows. Positions and sizes are millimetres from the label's top-left corner.
enum class DesignObjectKind { Text, Picture, Line, Frame, Barcode, Image, Ellipse };

struct DesignObject
{
    DesignObjectKind kind = DesignObjectKind::Text;
    // A line runs from the rectangle's top-left to its bottom-right corner.
    QRectF rect;
    // Text objects: fixed text and field references such as [QRCODE] or [INFO1].
    QString text;
    // Picture objects: the column whose stored picture they show.
    QString field;
    QString fontFamily = QStringLiteral("DejaVu Sans");
    double fontSize = 10; // points
    bool bold = false;
    bool italic = false;
    Qt::Alignment alignment = Qt::AlignLeft | Qt::AlignTop;
    double lineWidth = 0.3; // millimetres, lines, frames and ellipses
    // Text colour, or the outline of a line, frame or ellipse; a frame and an ellipse may be filled.
    QColor color = QColor(Qt::black);
    QColor fill; // invalid: no fill
    // Barcode objects: text holds the value (fixed text and field references alike).
    Symbology symbology = Symbology::Code128;
    bool showValue = true; // the value as text under a linear symbol
    // Image objects: the picture file as it was read (PNG, JPEG or SVG), kept in the design.
    QByteArray imageData;
    // Degrees clockwise (0, 90, 180 or 270): the content turns inside rect, which stays the area
    // the object covers on the label. Lines are turned by moving their ends instead.
    int rotation = 0;

    static DesignObject makeText(const QRectF &rect, const QString &text);
    static DesignObject makePicture(const QRectF &rect, const QString &field = QStringLiteral("QRIMAGE"));
    static DesignObject makeLine(const QPointF &from, const QPointF &to);
    static DesignObject makeFrame(const QRectF &rect);
    static DesignObject makeEllipse(const QRectF &rect);
    static DesignObject makeBarcode(const QRectF &rect, Symbology symbology, const QString &value);
    static DesignObject makeImage(const QRectF &rect, const QByteArray &data);

    bool operator==(const DesignObject &) const = default;
};

// A further grid of labels on the same sheet, for stock whose labels do not form one grid.
struct LabelGrid
{
    QPointF origin; // the first label's top-left corner on the paper, millimetres
    int columns = 1;
    int rows = 1;
    QSizeF gap{0, 0};

    bool operator==(const LabelGrid &) const = default;
};

// The shape of the label stock, drawn as an outline in the designer and the preview only.
// Labels are placed by their bounding box whatever the shape.
enum class LabelShape { Rectangle, Round, Ellipse, Cd };

struct LabelOutline
{
    LabelShape shape = LabelShape::Rectangle;
    double radius = 0; // corner radius of a rectangle, outer radius of a CD (may exceed the box)
    double hole = 0; // radius of a CD's hole

    bool operator==(const LabelOutline &) const = default;
};

// Paper and the grids of labels on it. The first label's top-left corner lies at the left and
// top margins; labels fill a row from left to right, then the next row down; further grids
// follow the first one, each in the same way.
struct SheetLayout
{
    // Beyond these a sheet is refused where it comes in (design file, template, designer): every
    // label of a page is laid out and painted, and the count must fit an int.
    static constexpr int MaxLabelsPerPage = 10000;
    static constexpr int MaxGrids = 100; // the first grid and the further ones

    QPageSize pageSize{QPageSize::A4};
    QPageLayout::Orientation orientation = QPageLayout::Portrait;
    QMarginsF margins; // millimetres
    QSizeF labelSize{70, 37}; // millimetres
    int columns = 1;
    int rows = 1;
    QSizeF gap{0, 0}; // millimetres between neighbouring labels, across and down
    QVector<LabelGrid> moreGrids;
    LabelOutline outline;

    int labelsPerPage() const; // saturates instead of overflowing, for a sheet not yet checked
    // Whether the grids and labels stay within the bounds above.
    bool withinBounds() const;
    QSizeF paperSizeMm() const; // oriented
    QPageLayout pageLayout() const; // no margins: we place everything ourselves
    // Cell 0 .. labelsPerPage()-1, in page millimetres. With further grids, cells go from the top
    // of the sheet down, each row of positions from left to right, whichever grid they are in.
    QRectF labelRect(int cell) const;
    // The cell-th position counting grid by grid, each across and then down.
    QRectF gridRect(int cell) const;

    bool operator==(const SheetLayout &) const = default;
};

struct LabelPage
{
    // Beyond these a design is refused where it comes in (design file, designer): every label
    // of a job lays out all of it, so its work must stay bounded.
    static constexpr qsizetype MaxObjects = 1000;
    static constexpr qsizetype MaxTextChars = 10000; // of one text or barcode value
    static constexpr qsizetype MaxLabelTextChars = 20000; // of all of them together

    SheetLayout sheet;
    QVector<DesignObject> objects;

    // The characters of the texts and barcode values, as written (before fields are filled in).
    qsizetype textLength() const;

    bool operator==(const LabelPage &) const = default;
};

// A label design: one page description that repeats for every print-list row, or none yet.
struct LabelDesign
{
    std::optional<LabelPage> page;

    bool operator==(const LabelDesign &) const = default;
};

// The outline of a label whose bounding box is box (in any unit; scale maps millimetres to it).
QPainterPath labelOutlinePath(const LabelOutline &outline, const QRectF &box, double scale);

// A custom paper size in millimetres, named the same way every time so that sizes compare equal.
QPageSize customPageSize(const QSizeF &sizeMm);
