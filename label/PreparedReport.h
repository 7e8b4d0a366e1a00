#pragma once

#include "core/Progress.h"
#include "label/LabelArt.h"
#include "label/LabelDesign.h"
#include "label/LabelSource.h"
#include "label/PagedDocument.h"
#include "label/PictureCache.h"
#include "store/LabelRecord.h"

#include <QImage>
#include <QSet>
#include <QVector>
#include <memory>

class QPainter;

// What is printed besides the labels, for stock without pre-cut labels or for transparent stock.
struct PrintMarks
{
    bool cropMarks = false; // short lines in the paper's margins where the cuts between labels run
    bool outlines = false; // each label's outline, printed
    bool mirror = false; // the whole page turned over left to right, to be read through the stock

    bool operator==(const PrintMarks &) const = default;
};

// Labels laid out on pages: one label per row, in row order, filling each page's grid across
// and then down, the first page from the start label on. Rows are read from their source a page
// at a time and pictures decoded through a bounded cache, so memory does not grow with the job.
class PreparedReport : public PagedDocument
{
public:
    PreparedReport() = default;
    // Barcode objects are drawn through the symbols renderer; without one they show placeholders.
    PreparedReport(const LabelPage &page, std::shared_ptr<const LabelSource> labels,
                   std::shared_ptr<SymbolRenderer> symbols = {});
    // Labels held in memory, prepared at once. Throws AppError when a stored picture does not
    // decode.
    PreparedReport(const LabelPage &page, const QVector<LabelRecord> &rows, std::shared_ptr<SymbolRenderer> symbols = {});

    // Reads the first page and decodes its pictures. Throws AppError when a stored picture
    // does not decode (one on a later page when that page is painted); false when the progress
    // asked to stop.
    bool prepare(const Progress &progress = {});

    int pageCount() const override;
    int labelCount() const { return m_labels ? m_labels->labelCount() : 0; }
    int labelsOnPage(int index) const override;
    const SheetLayout &sheet() const override { return m_page.sheet; }
    // Pictures decoded so far: each distinct one once while its labels follow each other.
    int distinctPictureCount() const { return m_pictures->decodedCount(); }
    // Encoder runs for barcode objects so far.
    int symbolRunCount() const { return m_art->renderedCount(); }
    // What draws the barcode objects' symbols; none when they show placeholders.
    const std::shared_ptr<SymbolRenderer> &symbolRenderer() const { return m_symbols; }

    // The position (1 .. labels per page) of the first label on the first page; the positions
    // before it stay empty, so that a partly used sheet can be used up.
    int startLabel() const { return m_skip + 1; }
    void setStartLabel(int label);

    const PrintMarks &printMarks() const { return m_marks; }

    const LabelPage &labelPage() const { return m_page; }
    // The labels in print order; none for a report without labels.
    const LabelSource *labelSource() const { return m_labels.get(); }
    // Labels of these codes are outlined in red on screen (a check found they do not scan);
    // paper never shows it.
    void setFlaggedCodes(QSet<QString> codes) { m_flagged = std::move(codes); }
    void setPrintMarks(const PrintMarks &marks) { m_marks = marks; }

    std::optional<CellRecords> cellRecords(int pageIndex) const override;

    // Paints a page onto a painter whose device is one sheet of paper, origin at its top-left.
    void paintPage(QPainter &painter, int pageIndex) const;
    // With print marks the page carries them too, and a mirrored page is turned over whole.
    void paintPage(QPainter &painter, int pageIndex, const LabelScale &scale, const QRectF &visibleMm = QRectF()) const override;
    // The red outline of the page's flagged labels alone, over dots painted otherwise.
    void paintFlags(QPainter &painter, int pageIndex, const LabelScale &scale) const;
    // The outline of every label position in the stock's shape, for the preview; never printed.
    void paintOutlines(QPainter &painter, const LabelScale &scale, const QRectF &visibleMm = QRectF()) const;

private:
    // A copy, not a reference into the cache: painting a page may wait for the encoder, and a
    // repaint of another page meanwhile refills the cache.
    QVector<LabelRecord> rowsOfPage(int pageIndex) const;
    int perPage() const { return std::max(m_page.sheet.labelsPerPage(), 1); }
    // The record's picture as it prints; an unreadable one stops the job naming the record.
    QImage pictureOf(const LabelRecord &row) const;

    LabelPage m_page;
    std::shared_ptr<const LabelSource> m_labels;
    std::shared_ptr<SymbolRenderer> m_symbols;
    int m_skip = 0;
    PrintMarks m_marks;
    QSet<QString> m_flagged;
    std::shared_ptr<PictureCache> m_pictures = std::make_shared<PictureCache>();
    std::shared_ptr<PictureAtlas> m_atlas = std::make_shared<PictureAtlas>();
    std::shared_ptr<LabelArt> m_art = std::make_shared<LabelArt>();
    // The rows of the page painted last.
    mutable int m_cachedPage = -1;
    mutable QVector<LabelRecord> m_cachedRows;
};

// Paints one label's objects. The scale maps millimetres to device units; pointsToPx maps a
// font's point size to device units. On screen a text that does not fit its box is marked, so
// that it is not cut unseen; paper never shows the mark.
struct LabelScale
{
    double pxPerMm;
    double pointsToPx;
    bool markOverflow = false;
    // For a printer that prints whole dots, one device unit a dot: labels start on whole dots
    // and QR pictures take a whole number of dots a module.
    bool wholeDots = false;
    static LabelScale forDevice(const QPainter &painter);
};

// Where a picture of this size is drawn in a box: as large as fits keeping its aspect, centred.
QRectF keepAspect(const QRectF &box, const QSizeF &picture);

// Where a linear symbol's bars are drawn in its box (upright, in units of pxPerMm per
// millimetre): across the whole box, above its value when the value is shown.
QRectF barcodeBars(const DesignObject &o, const QRectF &box, double pxPerMm);

// Whether the text, laid out as painted, needs more room than its box.
bool textOverflows(const QPainter &painter, const QRectF &box, int flags, const QString &text);
// Whether a text object's text for the record, laid out as painted on the device, needs more room
// than the object's box (upright, in the device's units).
bool textObjectOverflows(QPaintDevice *device, const DesignObject &o, const QSizeF &box, const LabelRecord &row,
                         const LabelScale &scale);

// Barcodes are drawn from art (placeholders when it holds no symbol for them, or without art).
// With a picture area the picture is that part of the image given.
void paintLabel(QPainter &painter, const LabelPage &page, const QRectF &labelMm, const LabelRecord &row, const QImage &picture,
                const LabelScale &scale, const LabelArt *art = nullptr, const QRect &pictureArea = {});

// Draws the crop marks of a sheet: in the margins around its labels, a short line where each
// edge of a label column or row runs.
void paintCropMarks(QPainter &painter, const SheetLayout &sheet, double pxPerMm);

// Draws the outline of the label stock around one label, as a thin grey line.
void paintLabelOutline(QPainter &painter, const SheetLayout &sheet, const QRectF &labelMm, double pxPerMm);
