/*
 * Lays out label records on sheets and paints them through QPainter, for screen, printer and PDF
 * alike. Layout is kept in millimetres and turned into device units by the scale passed along.
 * Painting a page reads its rows, readies their symbols, fetches pictures from the cache or the
 * page's shared image, and hands each row to paintLabel, which walks the design's objects. The
 * number of positions skipped on the first page enters all page arithmetic, so page count, row
 * range and cell positions must change together. Text is measured with the same font and flags it
 * is painted with.
 */
#include "label/PreparedReport.h"

#include "core/AppError.h"
#include "core/Messages.h"
#include "label/LabelFields.h"
#include "label/WholeDots.h"

#include <QFontMetricsF>
#include <QPaintDevice>
#include <QPaintEngine>
#include <QPainter>
#include <algorithm>
#include <cmath>
#include <functional>

// A 10 x 10 picture in a 40 x 20 box becomes 20 x 20, moved right by 10. A picture without a size
// has no aspect to keep and takes the whole box, which also avoids scaling by zero.
QRectF keepAspect(const QRectF &box, const QSizeF &picture)
{
    if (picture.isEmpty())
        return box;
    const QSizeF fitted = picture.scaled(box.size(), Qt::KeepAspectRatio);
    return QRectF(box.x() + (box.width() - fitted.width()) / 2, box.y() + (box.height() - fitted.height()) / 2, fitted.width(),
                  fitted.height());
}

namespace {

// A red frame and a red corner at the bottom right: the text goes on beyond what is shown.
void paintOverflowMark(QPainter &painter, const QRectF &box)
{
    painter.save();
    const QColor red(220, 0, 0);
    // Width 0 is Qt's cosmetic pen: one device pixel whatever the painter's transform.
    painter.setPen(QPen(red, 0));
    painter.setBrush(Qt::NoBrush);
    painter.drawRect(box);
    // A third of the shorter side, held between 3 and 10 device units: a box 60 x 18 gets a corner
    // of 6.
    const double corner = std::clamp(std::min(box.width(), box.height()) / 3, 3.0, 10.0);
    const QPointF end = box.bottomRight();
    painter.setPen(Qt::NoPen);
    painter.setBrush(red);
    painter.drawPolygon(QPolygonF{end, end - QPointF(corner, 0), end - QPointF(0, corner)});
    painter.restore();
}

// A label that will not scan: a thick red outline in the stock's shape.
void paintFlag(QPainter &painter, const SheetLayout &sheet, const QRectF &labelMm, double pxPerMm)
{
    const QRectF box(labelMm.topLeft() * pxPerMm, labelMm.size() * pxPerMm);
    painter.save();
    painter.setRenderHint(QPainter::Antialiasing, true);
    const double width = std::max(0.6 * pxPerMm, 2.0);
    painter.setPen(QPen(QColor(220, 0, 0), width));
    painter.setBrush(Qt::NoBrush);
    // The pen is centred on its path, so the path is moved in by half the width to keep the whole
    // stroke inside the label.
    painter.drawPath(labelOutlinePath(sheet.outline, box.adjusted(width / 2, width / 2, -width / 2, -width / 2), pxPerMm));
    painter.restore();
}

} // namespace

namespace {

bool overflows(const QFontMetricsF &metrics, const QRectF &box, int flags, const QString &text)
{
    // Half a device pixel of slack: rounding alone is no overflow.
    const QRectF needed = metrics.boundingRect(box, flags, text);
    return needed.height() > box.height() + 0.5 || needed.width() > box.width() + 0.5;
}

// Used for painting and for measuring; a difference between the two would make the overflow check
// disagree with what is drawn. At least 1 pixel, because Qt refuses a pixel size of zero.
QFont textFont(const DesignObject &o, const LabelScale &scale)
{
    QFont font(o.fontFamily);
    font.setPixelSize(std::max(1, qRound(o.fontSize * scale.pointsToPx)));
    font.setBold(o.bold);
    font.setItalic(o.italic);
    return font;
}

int textFlags(const DesignObject &o)
{
    return int(o.alignment) | Qt::TextWordWrap;
}

} // namespace

bool textOverflows(const QPainter &painter, const QRectF &box, int flags, const QString &text)
{
    return overflows(QFontMetricsF(painter.font(), painter.device()), box, flags, text);
}

bool textObjectOverflows(QPaintDevice *device, const DesignObject &o, const QSizeF &box, const LabelRecord &row,
                         const LabelScale &scale)
{
    // Only sizes are compared, so the box may lie at the origin wherever the object is on the
    // label.
    return overflows(QFontMetricsF(textFont(o, scale), device), QRectF(QPointF(), box), textFlags(o),
                     LabelFields::expand(o.text, row));
}

LabelScale LabelScale::forDevice(const QPainter &painter)
{
    const QPaintDevice *device = painter.device();
    // At 300 dpi this gives about 11.81 units per millimetre and 4.17 per point. The two flags
    // keep their default of false, so painting with this scale shows no overflow marks or red
    // outlines.
    return {device->logicalDpiX() / 25.4, device->logicalDpiY() / 72.0};
}

// Members are initialised in the order they are declared, and m_symbols comes before m_art: it
// must take its copy before the pointer is moved into the art.
PreparedReport::PreparedReport(const LabelPage &page, std::shared_ptr<const LabelSource> labels,
                               std::shared_ptr<SymbolRenderer> symbols)
    : m_page(page), m_labels(std::move(labels)), m_symbols(symbols), m_art(std::make_shared<LabelArt>(std::move(symbols)))
{}

PreparedReport::PreparedReport(const LabelPage &page, const QVector<LabelRecord> &rows, std::shared_ptr<SymbolRenderer> symbols)
    : PreparedReport(page, std::make_shared<LabelRows>(rows), std::move(symbols))
{
    prepare();
}

bool PreparedReport::prepare(const Progress &progress)
{
    // Only the first page: the preview shows it at once whatever the job's size. The other
    // pictures and symbols are made as their pages are painted, each picture decoded once while
    // its labels follow each other and drawn from that one image, so a PDF embeds it once.
    if (!goOn(progress, 0, 1))
        return false;
    if (pageCount() > 0) {
        const QVector<LabelRecord> rows = rowsOfPage(0);
        // The images are not used here. Fetching them fills the cache and brings out an unreadable
        // picture of the first page before anything is painted.
        for (const LabelRecord &row : rows)
            if (row.picture && !row.picture->isEmpty())
                pictureOf(row);
        m_art->prepare(m_page, rows);
    }
    return goOn(progress, 1, 1);
}

// The row must have a picture, as it is dereferenced unchecked; callers test that first. The error
// is thrown again with the record's code, which the cache does not know.
QImage PreparedReport::pictureOf(const LabelRecord &row) const
{
    try {
        return m_pictures->picture(*row.picture);
    } catch (const AppError &e) {
        throw AppError(Msg::recordPictureNotReadable(row.code(), e.message()));
    }
}

void PreparedReport::setStartLabel(int label)
{
    const int skip = std::clamp(label, 1, perPage()) - 1;
    if (skip == m_skip)
        return;
    // The cached rows were chosen with the old skip. The same page index now stands for other
    // rows, so the cached page must be forgotten.
    m_skip = skip;
    m_cachedPage = -1;
}

int PreparedReport::pageCount() const
{
    const int labels = labelCount();
    // Rounds up over skipped and used positions: 3 skipped and 20 labels at 10 a page give (3 + 20
    // + 9) / 10 = 3 pages. Without labels there is no page, even when positions are skipped.
    return labels == 0 ? 0 : (m_skip + labels + perPage() - 1) / perPage();
}

int PreparedReport::labelsOnPage(int index) const
{
    // With 10 a page, 3 skipped and 20 labels, the pages hold labels 0 to 6, 7 to 16 and 17 to 19,
    // so 7, 10 and 3. The lower bound takes the skipped positions off page 0, and an index past
    // the end comes out as 0.
    const int first = std::max(index * perPage() - m_skip, 0);
    const int end = std::min((index + 1) * perPage() - m_skip, labelCount());
    return std::max(end - first, 0);
}

QVector<LabelRecord> PreparedReport::rowsOfPage(int pageIndex) const
{
    if (pageIndex != m_cachedPage) {
        m_cachedRows.clear(); // one page at a time
        // The first row uses the same formula as labelsOnPage; both must stay alike, or rows would
        // be repeated or lost between pages.
        m_cachedRows = m_labels->labels(std::max(pageIndex * perPage() - m_skip, 0), labelsOnPage(pageIndex));
        m_cachedPage = pageIndex;
    }
    return m_cachedRows;
}

std::optional<PagedDocument::CellRecords> PreparedReport::cellRecords(int pageIndex) const
{
    // Cells start without a record, so skipped positions, the unfilled end of the last page and a
    // page out of range all read as empty.
    CellRecords cells(perPage());
    if (pageIndex < 0 || pageIndex >= pageCount())
        return cells;
    const QVector<LabelRecord> &rows = rowsOfPage(pageIndex);
    const int first = pageIndex == 0 ? m_skip : 0;
    for (int i = 0; i < rows.size() && first + i < cells.size(); ++i)
        cells[first + i] = rows[i];
    return cells;
}

void PreparedReport::paintPage(QPainter &painter, int pageIndex) const
{
    paintPage(painter, pageIndex, LabelScale::forDevice(painter));
}

namespace {

// Turns the painter over left to right on the paper while it lives; what is visible turns with it.
class Mirrored
{
public:
    Mirrored(QPainter &painter, bool on, const SheetLayout &sheet, double pxPerMm, QRectF &visibleMm)
        : m_painter(painter), m_on(on)
    {
        if (!on)
            return;
        const double width = sheet.paperSizeMm().width();
        // The translation moves the origin to the paper's right edge and the scale then runs x
        // leftwards, so x lands at width - x. The other order would put the page off the paper.
        painter.save();
        painter.translate(width * pxPerMm, 0);
        painter.scale(-1, 1);
        if (visibleMm.isValid())
            visibleMm = QRectF(width - visibleMm.right(), visibleMm.y(), visibleMm.width(), visibleMm.height());
    }
    ~Mirrored()
    {
        if (m_on)
            m_painter.restore();
    }
    Mirrored(const Mirrored &) = delete;
    Mirrored &operator=(const Mirrored &) = delete;

private:
    QPainter &m_painter;
    bool m_on;
};

} // namespace

void PreparedReport::paintPage(QPainter &painter, int pageIndex, const LabelScale &scale, const QRectF &shownMm) const
{
    if (pageIndex < 0 || pageIndex >= pageCount())
        return;
    QRectF visibleMm = shownMm;
    // Must be a named object that lives to the end of the function, since its destructor undoes
    // the turn. It also rewrites visibleMm, so every visibility test has to come after it.
    const Mirrored mirrored(painter, m_marks.mirror, m_page.sheet, scale.pxPerMm, visibleMm);
    if (m_marks.cropMarks)
        paintCropMarks(painter, m_page.sheet, scale.pxPerMm);
    if (m_marks.outlines) {
        painter.save();
        painter.setRenderHint(QPainter::Antialiasing, true);
        painter.setPen(QPen(Qt::black, std::max(0.1 * scale.pxPerMm, 1.0)));
        painter.setBrush(Qt::NoBrush);
        // Runs over all positions of the sheet, including those without a label.
        for (int cell = 0; cell < m_page.sheet.labelsPerPage(); ++cell)
            if (const QRectF r = m_page.sheet.labelRect(cell); !visibleMm.isValid() || visibleMm.intersects(r))
                painter.drawPath(labelOutlinePath(m_page.sheet.outline,
                                                  QRectF(r.topLeft() * scale.pxPerMm, r.size() * scale.pxPerMm), scale.pxPerMm));
        painter.restore();
    }
    const QVector<LabelRecord> rows = rowsOfPage(pageIndex);
    m_art->prepare(m_page, rows); // nothing to do unless the page was not prepared or was let go
    const int firstCell = pageIndex == 0 ? m_skip : 0;
    const auto visible = [&](int i) {
        return !visibleMm.isValid() || visibleMm.intersects(m_page.sheet.labelRect(firstCell + i));
    };
    const auto hasPicture = [](const LabelRecord &row) { return row.picture && !row.picture->isEmpty(); };
    // A PDF gets the page's pictures as one image; the screen draws each on its own.
    const bool atlas = painter.paintEngine() && painter.paintEngine()->type() == QPaintEngine::Pdf;
    if (atlas) {
        // Only visible pictures are gathered. A value may appear more than once here; addPage
        // takes it once and passes over those a recent page still holds.
        std::vector<std::pair<QByteArray, QImage>> pictures;
        for (int i = 0; i < rows.size(); ++i)
            if (visible(i) && hasPicture(rows[i]))
                pictures.emplace_back(*rows[i].picture, pictureOf(rows[i]));
        m_atlas->addPage(pictures);
    }
    for (int i = 0; i < rows.size(); ++i) {
        if (!visible(i))
            continue;
        QRectF cell = m_page.sheet.labelRect(firstCell + i);
        // At 12 units per millimetre a cell at 10.04 mm lies at 120.48 units, is rounded to 120
        // and starts at 10 mm. Only the corner moves; the size stays.
        if (scale.wholeDots) // every label's dots the same wherever it lies
            cell.moveTopLeft(QPointF(std::round(cell.x() * scale.pxPerMm), std::round(cell.y() * scale.pxPerMm)) / scale.pxPerMm);
        const LabelRecord &row = rows[i];
        // A picture the atlas did not take, because it is not 1-bit, has no part and is drawn on
        // its own below.
        if (atlas && hasPicture(row))
            if (const auto part = m_atlas->part(*row.picture)) {
                paintLabel(painter, m_page, cell, row, part->image, scale, m_art.get(), part->area);
                continue;
            }
        const QImage picture = hasPicture(row) ? pictureOf(row) : QImage();
        paintLabel(painter, m_page, cell, row, picture, scale, m_art.get());
        // markOverflow also stands for painting on screen here, which keeps the red outline off
        // paper.
        if (scale.markOverflow && !m_flagged.isEmpty() && m_flagged.contains(row.code()))
            paintFlag(painter, m_page.sheet, cell, scale.pxPerMm);
    }
}

void PreparedReport::paintFlags(QPainter &painter, int pageIndex, const LabelScale &scale) const
{
    if (m_flagged.isEmpty() || pageIndex < 0 || pageIndex >= pageCount())
        return;
    // Left invalid on purpose: there is no visible part to turn, and every flagged label of the
    // page is drawn.
    QRectF visibleMm;
    const Mirrored mirrored(painter, m_marks.mirror, m_page.sheet, scale.pxPerMm, visibleMm);
    const QVector<LabelRecord> &rows = rowsOfPage(pageIndex);
    const int firstCell = pageIndex == 0 ? m_skip : 0;
    for (int i = 0; i < rows.size(); ++i)
        if (m_flagged.contains(rows[i].code()))
            paintFlag(painter, m_page.sheet, m_page.sheet.labelRect(firstCell + i), scale.pxPerMm);
}

// Needs no page index, because the positions are the same on each page, skipped and empty ones
// included.
void PreparedReport::paintOutlines(QPainter &painter, const LabelScale &scale, const QRectF &shownMm) const
{
    QRectF visibleMm = shownMm;
    const Mirrored mirrored(painter, m_marks.mirror, m_page.sheet, scale.pxPerMm, visibleMm);
    for (int cell = 0; cell < m_page.sheet.labelsPerPage(); ++cell)
        if (const QRectF r = m_page.sheet.labelRect(cell); !visibleMm.isValid() || visibleMm.intersects(r))
            paintLabelOutline(painter, m_page.sheet, r, scale.pxPerMm);
}

namespace {

// The height of a linear symbol's value under its bars.
double valueHeight(const QRectF &box, double pxPerMm)
{
    // A fifth of the box but at most 4 mm: a box 15 mm high gives 3 mm, one 30 mm high gives 4 mm.
    // Both the bars and the text take their share from here, so they meet without overlapping.
    return std::min(box.height() / 5, 4 * pxPerMm);
}

} // namespace

QRectF barcodeBars(const DesignObject &o, const QRectF &box, double pxPerMm)
{
    QRectF bars = box;
    if (o.showValue)
        bars.setBottom(box.bottom() - valueHeight(box, pxPerMm));
    return bars;
}

namespace {

QFont fontOf(const QString &family, double points, const LabelScale &scale)
{
    QFont font(family);
    font.setPixelSize(std::max(1, qRound(points * scale.pointsToPx)));
    return font;
}

// A barcode with no symbol yet (the designer) or with a value the encoder refused: a box that
// says so instead of a symbol a scanner could misread.
void paintSymbolBox(QPainter &painter, const QRectF &box, const QString &text, bool failed, const LabelScale &scale)
{
    painter.setPen(QPen(failed ? QColor(200, 0, 0) : QColor(120, 120, 120), std::max(0.3 * scale.pxPerMm, 1.0)));
    painter.setBrush(failed ? QColor(255, 225, 225) : QColor(235, 235, 235));
    painter.drawRect(box);
    if (failed) {
        painter.drawLine(box.topLeft(), box.bottomRight());
        painter.drawLine(box.topRight(), box.bottomLeft());
    }
    // A quarter of the box height in points, within 4 and 9: 60 units at 2.5 units a point are 24
    // points, so the text gets 6.
    painter.setFont(fontOf(QStringLiteral("DejaVu Sans"), std::clamp(box.height() / scale.pointsToPx / 4, 4.0, 9.0), scale));
    painter.setPen(failed ? QColor(160, 0, 0) : Qt::black);
    painter.drawText(box, Qt::AlignCenter | Qt::TextWordWrap, text);
}

void paintBarcode(QPainter &painter, const DesignObject &o, const QRectF &box, const LabelRecord &row, const LabelArt *art,
                  const LabelScale &scale)
{
    const QString value = LabelFields::expand(o.text, row);
    const SymbologyInfo &symbology = Symbologies::of(o.symbology);
    const QString name = Symbologies::title(o.symbology);
    // Without art the placeholder is drawn even for an empty value, so the object stays visible;
    // with art an empty value draws nothing.
    if (!art) {
        paintSymbolBox(painter, box, name + QLatin1Char('\n') + value, false, scale);
        return;
    }
    if (value.isEmpty())
        return; // like a record without a picture
    const LabelArt::Symbol symbol = art->symbol(o.symbology, value);
    if (symbol.state != LabelArt::State::Ready) {
        // A symbol that is neither ready nor failed gets the grey box with its name and value;
        // only a failed one gets the red box with the reason.
        const bool failed = symbol.state == LabelArt::State::Failed;
        paintSymbolBox(painter, box, failed ? Msg::symbolNotEncodable(name, value, symbol.why) : name + QLatin1Char('\n') + value,
                       failed, scale);
        return;
    }
    // A symbol that is not linear keeps its aspect, as its modules would be distorted otherwise.
    // Linear bars may be stretched to the box, since only the ratio of widths along them carries
    // data.
    if (!symbology.linear) {
        painter.drawImage(keepAspect(box, symbol.image.size()), symbol.image);
        return;
    }
    // Bars fill the box across; the value, when shown, takes the bottom fifth.
    const QRectF bars = barcodeBars(o, box, scale.pxPerMm);
    if (o.showValue) {
        const double textHeight = valueHeight(box, scale.pxPerMm);
        QFont font = fontOf(QStringLiteral("DejaVu Sans Mono"), 1, scale);
        // Replaces the size of 1 point given above: the text is sized by its strip, not in points,
        // and 85% leaves some room between bars and value.
        font.setPixelSize(std::max(1, qRound(textHeight * 0.85)));
        painter.setFont(font);
        painter.setPen(o.color);
        painter.drawText(QRectF(box.left(), bars.bottom(), box.width(), textHeight), Qt::AlignHCenter | Qt::AlignBottom,
                         symbology.shownText(value));
    }
    painter.drawImage(bars, symbol.image);
}

// Part of an image that holds several pictures: the whole image is drawn at the part's scale and
// cut to the part.
void paintPicturePart(QPainter &painter, const QRectF &box, const QImage &image, const QRect &area)
{
    const QRectF shown = keepAspect(box, area.size());
    // For an area 25 x 25 at y 29 shown as 50 x 50 at y 100, the scale is 2 and the whole image
    // starts at 100 - 58 = 42, which puts the part's top at 100. The clip is intersected so that
    // one already set on the painter still holds.
    const double sx = shown.width() / area.width(), sy = shown.height() / area.height();
    painter.save();
    painter.setClipRect(shown, Qt::IntersectClip);
    painter.drawImage(QRectF(shown.x() - area.x() * sx, shown.y() - area.y() * sy, image.width() * sx, image.height() * sy),
                      image);
    painter.restore();
}

void paintObject(QPainter &painter, const DesignObject &o, const QRectF &box, const LabelRecord &row, const QImage &picture,
                 const QRect &pictureArea, const LabelScale &scale, const LabelArt *art)
{
    switch (o.kind) {
    case DesignObjectKind::Text: {
        painter.setFont(textFont(o, scale));
        painter.setPen(o.color);
        const QString text = LabelFields::expand(o.text, row);
        const int flags = textFlags(o);
        painter.drawText(box, flags, text);
        if (scale.markOverflow && textOverflows(painter, box, flags, text))
            paintOverflowMark(painter, box);
        break;
    }
    case DesignObjectKind::Picture:
        // An object bound to another field than the picture field draws nothing, as does a record
        // without a picture.
        if (picture.isNull() || o.field.compare(LabelFields::pictureFieldName(), Qt::CaseInsensitive) != 0)
            break;
        // When this returns true the picture is done; otherwise the normal scaled drawing follows.
        // Parts of a shared image skip it, since the call is given no area.
        if (pictureArea.isEmpty() && scale.wholeDots && WholeDots::paint(painter, box, picture))
            break;
        if (pictureArea.isEmpty())
            painter.drawImage(keepAspect(box, picture.size()), picture);
        else
            paintPicturePart(painter, box, picture, pictureArea);
        break;
    case DesignObjectKind::Line:
    case DesignObjectKind::Frame:
    case DesignObjectKind::Ellipse: {
        // An outline of no width leaves only the fill.
        QPen pen(o.color, std::max(o.lineWidth * scale.pxPerMm, 1.0));
        // A line has no fill to fall back on, so with width 0 it is still drawn, one device unit
        // wide; frames and ellipses then lose their outline.
        painter.setPen(o.lineWidth > 0 || o.kind == DesignObjectKind::Line ? pen : QPen(Qt::NoPen));
        painter.setBrush(o.fill.isValid() ? QBrush(o.fill) : QBrush(Qt::NoBrush));
        if (o.kind == DesignObjectKind::Line)
            painter.drawLine(box.topLeft(), box.bottomRight());
        else if (o.kind == DesignObjectKind::Frame)
            painter.drawRect(box);
        else
            painter.drawEllipse(box);
        break;
    }
    case DesignObjectKind::Barcode:
        paintBarcode(painter, o, box, row, art, scale);
        break;
    case DesignObjectKind::Image:
        if (art)
            art->paintImage(painter, o.imageData, box);
        else
            LabelArt().paintImage(painter, o.imageData, box);
        break;
    }
}

} // namespace

void paintLabel(QPainter &painter, const LabelPage &page, const QRectF &labelMm, const LabelRecord &row, const QImage &picture,
                const LabelScale &scale, const LabelArt *art, const QRect &pictureArea)
{
    const double k = scale.pxPerMm;
    painter.save();
    // Modules of a QR symbol must stay sharp when a small picture is drawn large.
    painter.setRenderHint(QPainter::SmoothPixmapTransform, false);
    painter.setRenderHint(QPainter::Antialiasing, true);
    for (const DesignObject &o : page.objects) {
        const QRectF box((labelMm.x() + o.rect.x()) * k, (labelMm.y() + o.rect.y()) * k, o.rect.width() * k, o.rect.height() * k);
        // The remainder of a negative number is negative in C++, so a full turn is added: -90
        // becomes 270.
        const int turn = ((o.rotation % 360) + 360) % 360;
        if (turn == 0) {
            paintObject(painter, o, box, row, picture, pictureArea, scale, art);
            continue;
        }
        // The content is laid out upright in a box of the turned size, then turned into place.
        const QSizeF upright = turn % 180 == 0 ? box.size() : box.size().transposed();
        painter.save();
        // The origin goes to the box's centre before turning, and the content is laid out around
        // it, so the object turns in place.
        painter.translate(box.center());
        painter.rotate(turn);
        paintObject(painter, o, QRectF(QPointF(-upright.width() / 2, -upright.height() / 2), upright), row, picture, pictureArea,
                    scale, art);
        painter.restore();
    }
    painter.restore();
}

void paintCropMarks(QPainter &painter, const SheetLayout &sheet, double pxPerMm)
{
    constexpr double gapMm = 1; // between a mark and the labels
    constexpr double lengthMm = 5;
    QRectF all;
    QList<double> across, down;
    for (int cell = 0; cell < sheet.labelsPerPage(); ++cell) {
        const QRectF r = sheet.labelRect(cell);
        // The first rectangle replaces the null one rather than being united with it.
        all = all.isNull() ? r : all.united(r);
        across << r.left() << r.right();
        down << r.top() << r.bottom();
    }
    const auto distinct = [](QList<double> &values) {
        std::sort(values.begin(), values.end());
        // std::unique removes neighbours only, hence the sort. Labels at 10 to 60 and 60 to 110
        // share a cut, so 10, 60, 60, 110 becomes 10, 60, 110; the tolerance of 0.01 mm absorbs
        // rounding in the label positions.
        values.erase(std::unique(values.begin(), values.end(), [](double a, double b) { return std::abs(a - b) < 0.01; }),
                     values.end());
    };
    distinct(across);
    distinct(down);
    const QSizeF paper = sheet.paperSizeMm();
    QVector<QLineF> lines;
    // A mark only where the margin has room for it; it never reaches into a label.
    const auto mark = [&](double from, double to, const std::function<QLineF(double, double)> &line) {
        if (to - from > 0.5)
            lines << line(from, to);
    };
    for (double x : across) {
        // With labels starting 10 mm from the top the mark runs from 4 to 9 mm. At 1.2 mm it would
        // run from 0 to 0.2 mm, too short to be useful, and is dropped.
        mark(std::max(all.top() - gapMm - lengthMm, 0.0), all.top() - gapMm,
             [&](double a, double b) { return QLineF(x, a, x, b); });
        mark(all.bottom() + gapMm, std::min(all.bottom() + gapMm + lengthMm, paper.height()),
             [&](double a, double b) { return QLineF(x, a, x, b); });
    }
    for (double y : down) {
        mark(std::max(all.left() - gapMm - lengthMm, 0.0), all.left() - gapMm,
             [&](double a, double b) { return QLineF(a, y, b, y); });
        mark(all.right() + gapMm, std::min(all.right() + gapMm + lengthMm, paper.width()),
             [&](double a, double b) { return QLineF(a, y, b, y); });
    }
    // Converted only now, because the gaps, lengths and paper size above are all compared in
    // millimetres.
    for (QLineF &l : lines)
        l = QLineF(l.p1() * pxPerMm, l.p2() * pxPerMm);
    painter.save();
    painter.setPen(QPen(Qt::black, std::max(0.15 * pxPerMm, 1.0)));
    painter.drawLines(lines);
    painter.restore();
}

void paintLabelOutline(QPainter &painter, const SheetLayout &sheet, const QRectF &labelMm, double pxPerMm)
{
    const QRectF box(labelMm.topLeft() * pxPerMm, labelMm.size() * pxPerMm);
    painter.save();
    painter.setRenderHint(QPainter::Antialiasing, true);
    // Unlike the outlines printed by paintPage, whose width grows with the scale, this line stays
    // one device pixel wide.
    painter.setPen(QPen(QColor(160, 160, 160), 0));
    painter.setBrush(Qt::NoBrush);
    painter.drawPath(labelOutlinePath(sheet.outline, box, pxPerMm));
    painter.restore();
}
