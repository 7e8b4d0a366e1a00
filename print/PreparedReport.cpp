/*
 * Lays out one label per row on sheets and paints them at a given scale. The constructor decodes
 * the pictures and remembers which one each row uses; after that, painting only reads this state.
 * paintPage picks the rows of a page, paintLabel places each object of the design in its cell, and
 * paintObject draws it. Design measures stay in millimetres and points until the scale turns them
 * into device units.
 */
#include "print/PreparedReport.h"

#include "print/LabelFields.h"
#include "store/StoredPicture.h"

#include <QHash>
#include <QPaintDevice>
#include <QPainter>

namespace {

// Pictures go to the PDF as bit maps when they are black and white.
QImage compactPicture(QImage image)
{
    if (image.format() == QImage::Format_Mono || image.isNull())
        return image;
    // Just indexed images with at most two grey colours are reduced to one bit per pixel. Other
    // formats pass through unchanged, even if they look black and white.
    if (image.allGray() && image.format() == QImage::Format_Indexed8 && image.colorCount() <= 2)
        return image.convertToFormat(QImage::Format_Mono, Qt::ThresholdDither);
    return image;
}

QRectF keepAspect(const QRectF &box, const QSizeF &picture)
{
    // An empty picture has no aspect ratio to keep, so the box is used as it is.
    if (picture.isEmpty())
        return box;
    // A square picture in a 40 x 20 box becomes 20 x 20 and is moved right by (40 - 20) / 2 = 10
    // to sit in the middle.
    const QSizeF fitted = picture.scaled(box.size(), Qt::KeepAspectRatio);
    return QRectF(box.x() + (box.width() - fitted.width()) / 2, box.y() + (box.height() - fitted.height()) / 2, fitted.width(),
                  fitted.height());
}

} // namespace

LabelScale LabelScale::forDevice(const QPainter &painter)
{
    const QPaintDevice *device = painter.device();
    // An inch is 25.4 mm or 72 points: at 600 dpi this gives about 23.62 units per millimetre and
    // 8.33 per point.
    return {device->logicalDpiX() / 25.4, device->logicalDpiY() / 72.0};
}

PreparedReport::PreparedReport(const LabelPage &page, const QVector<LabelRecord> &rows)
    : m_page(page), m_rows(rows), m_pictureOfRow(rows.size(), -1)
{
    // Maps a stored value to its index in m_pictures. Rows holding A, B, A and nothing give two
    // pictures and the indexes 0, 1, 0, -1.
    QHash<QByteArray, int> byValue;
    for (qsizetype i = 0; i < m_rows.size(); ++i) {
        const auto &value = m_rows[i].picture;
        if (!value || value->isEmpty())
            continue;
        auto it = byValue.constFind(*value);
        if (it == byValue.constEnd()) {
            // The size is read before the append below, so it is the index the new picture will
            // get. The two steps must stay in this order.
            it = byValue.insert(*value, int(m_pictures.size()));
            m_pictures.append(compactPicture(StoredPicture::read(*value)));
        }
        m_pictureOfRow[i] = *it;
    }
}

int PreparedReport::pageCount() const
{
    const int perPage = std::max(m_page.sheet.labelsPerPage(), 1);
    // Rounds up: 25 rows at 12 per page give (25 + 11) / 12 = 3 pages, and no rows give 0.
    return int((m_rows.size() + perPage - 1) / perPage);
}

void PreparedReport::paintPage(QPainter &painter, int pageIndex) const
{
    const LabelScale scale = LabelScale::forDevice(painter);
    paintPage(painter, pageIndex, scale.pxPerMm, scale.pointsToPx);
}

void PreparedReport::paintPage(QPainter &painter, int pageIndex, double pxPerMm, double pointsToPx, bool outlines) const
{
    const int perPage = std::max(m_page.sheet.labelsPerPage(), 1);
    // Outlines are drawn before the labels, so the contents lie on top, and cells without a row
    // get one too.
    if (outlines)
        for (int cell = 0; cell < m_page.sheet.labelsPerPage(); ++cell)
            paintLabelOutline(painter, m_page.sheet, m_page.sheet.labelRect(cell), pxPerMm);
    const int first = pageIndex * perPage;
    // The last page may be partly filled: with 25 rows at 12 per page, page index 2 covers row 24
    // alone. A page index past the end paints no labels.
    const int end = std::min(first + perPage, int(m_rows.size()));
    static const QImage none;
    for (int i = first; i < end; ++i) {
        const int picture = m_pictureOfRow[i];
        paintLabel(painter, m_page, m_page.sheet.labelRect(i - first), m_rows[i], picture >= 0 ? m_pictures[picture] : none,
                   {pxPerMm, pointsToPx});
    }
}

namespace {

void paintObject(QPainter &painter, const DesignObject &o, const QRectF &box, const LabelRecord &row, const QImage &picture,
                 const LabelScale &scale)
{
    switch (o.kind) {
    case DesignObjectKind::Text: {
        QFont font(o.fontFamily);
        // The size is set in pixels so that text follows the given scale and not the device's own
        // resolution. Qt does not accept a pixel size of 0, hence the minimum of 1.
        font.setPixelSize(std::max(1, qRound(o.fontSize * scale.pointsToPx)));
        font.setBold(o.bold);
        font.setItalic(o.italic);
        painter.setFont(font);
        painter.setPen(Qt::black);
        painter.drawText(box, int(o.alignment) | Qt::TextWordWrap, LabelFields::expand(o.text, row));
        break;
    }
    case DesignObjectKind::Picture:
        // A picture object bound to another field draws nothing, as does a row without a picture.
        if (!picture.isNull() && o.field.compare(LabelFields::pictureFieldName(), Qt::CaseInsensitive) == 0)
            painter.drawImage(keepAspect(box, picture.size()), picture);
        break;
    case DesignObjectKind::Line:
    case DesignObjectKind::Frame: {
        // Thin lines are kept at least one device unit wide so they stay visible at small scales.
        QPen pen(Qt::black, std::max(o.lineWidth * scale.pxPerMm, 1.0));
        painter.setPen(pen);
        painter.setBrush(Qt::NoBrush);
        if (o.kind == DesignObjectKind::Line)
            painter.drawLine(box.topLeft(), box.bottomRight());
        else
            painter.drawRect(box);
        break;
    }
    }
}

} // namespace

void paintLabel(QPainter &painter, const LabelPage &page, const QRectF &labelMm, const LabelRecord &row, const QImage &picture,
                const LabelScale &scale)
{
    const double k = scale.pxPerMm;
    painter.save();
    // Modules of a QR symbol must stay sharp when a small picture is drawn large.
    painter.setRenderHint(QPainter::SmoothPixmapTransform, false);
    painter.setRenderHint(QPainter::Antialiasing, true);
    for (const DesignObject &o : page.objects) {
        const QRectF box((labelMm.x() + o.rect.x()) * k, (labelMm.y() + o.rect.y()) * k, o.rect.width() * k, o.rect.height() * k);
        // Brings the angle into 0 to 359, since % keeps the sign in C++: -90 becomes -90 + 360 =
        // 270.
        const int turn = ((o.rotation % 360) + 360) % 360;
        if (turn == 0) {
            paintObject(painter, o, box, row, picture, scale);
            continue;
        }
        // The content is laid out upright in a box of the turned size, then turned into place.
        const QSizeF upright = turn % 180 == 0 ? box.size() : box.size().transposed();
        painter.save();
        painter.translate(box.center());
        painter.rotate(turn);
        // The origin now lies at the centre of the box, so the content is centred on it. For a
        // quarter turn, a 30 x 10 box is laid out as 10 x 30 and covers 30 x 10 again once
        // rotated.
        paintObject(painter, o, QRectF(QPointF(-upright.width() / 2, -upright.height() / 2), upright), row, picture, scale);
        painter.restore();
    }
    painter.restore();
}

void paintLabelOutline(QPainter &painter, const SheetLayout &sheet, const QRectF &labelMm, double pxPerMm)
{
    const QRectF box(labelMm.topLeft() * pxPerMm, labelMm.size() * pxPerMm);
    painter.save();
    painter.setRenderHint(QPainter::Antialiasing, true);
    // A pen of width 0 is cosmetic: it stays one pixel wide at any zoom.
    painter.setPen(QPen(QColor(160, 160, 160), 0));
    painter.setBrush(Qt::NoBrush);
    painter.drawPath(labelOutlinePath(sheet.outline, box, pxPerMm));
    painter.restore();
}
