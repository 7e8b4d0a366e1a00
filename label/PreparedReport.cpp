#include "label/PreparedReport.h"

#include "label/LabelFields.h"

#include <QFontMetricsF>
#include <QPaintDevice>
#include <QPainter>

namespace {

QRectF keepAspect(const QRectF &box, const QSizeF &picture)
{
    if (picture.isEmpty())
        return box;
    const QSizeF fitted = picture.scaled(box.size(), Qt::KeepAspectRatio);
    return QRectF(box.x() + (box.width() - fitted.width()) / 2, box.y() + (box.height() - fitted.height()) / 2, fitted.width(),
                  fitted.height());
}

// A red frame and a red corner at the bottom right: the text goes on beyond what is shown.
void paintOverflowMark(QPainter &painter, const QRectF &box)
{
    painter.save();
    const QColor red(220, 0, 0);
    painter.setPen(QPen(red, 0));
    painter.setBrush(Qt::NoBrush);
    painter.drawRect(box);
    const double corner = std::clamp(std::min(box.width(), box.height()) / 3, 3.0, 10.0);
    const QPointF end = box.bottomRight();
    painter.setPen(Qt::NoPen);
    painter.setBrush(red);
    painter.drawPolygon(QPolygonF{end, end - QPointF(corner, 0), end - QPointF(0, corner)});
    painter.restore();
}

} // namespace

bool textOverflows(const QPainter &painter, const QRectF &box, int flags, const QString &text)
{
    // Half a device pixel of slack: rounding alone is no overflow.
    const QRectF needed = QFontMetricsF(painter.font(), painter.device()).boundingRect(box, flags, text);
    return needed.height() > box.height() + 0.5 || needed.width() > box.width() + 0.5;
}

LabelScale LabelScale::forDevice(const QPainter &painter)
{
    const QPaintDevice *device = painter.device();
    return {device->logicalDpiX() / 25.4, device->logicalDpiY() / 72.0};
}

PreparedReport::PreparedReport(const LabelPage &page, std::shared_ptr<const LabelSource> labels)
    : m_page(page), m_labels(std::move(labels))
{}

PreparedReport::PreparedReport(const LabelPage &page, const QVector<LabelRecord> &rows)
    : PreparedReport(page, std::make_shared<LabelRows>(rows))
{
    prepare();
}

bool PreparedReport::prepare(const Progress &progress)
{
    // Only the first page: the preview shows it at once whatever the job's size. The other
    // pictures are decoded as their pages are painted, each once while its labels follow each
    // other, and drawn from that one image, so a PDF embeds it once.
    if (!goOn(progress, 0, 1))
        return false;
    if (pageCount() > 0)
        for (const LabelRecord &row : rowsOfPage(0))
            if (row.picture && !row.picture->isEmpty())
                m_pictures->picture(*row.picture);
    return goOn(progress, 1, 1);
}

void PreparedReport::setStartLabel(int label)
{
    const int skip = std::clamp(label, 1, perPage()) - 1;
    if (skip == m_skip)
        return;
    m_skip = skip;
    m_cachedPage = -1;
}

int PreparedReport::pageCount() const
{
    const int labels = labelCount();
    return labels == 0 ? 0 : (m_skip + labels + perPage() - 1) / perPage();
}

int PreparedReport::labelsOnPage(int index) const
{
    const int first = std::max(index * perPage() - m_skip, 0);
    const int end = std::min((index + 1) * perPage() - m_skip, labelCount());
    return std::max(end - first, 0);
}

const QVector<LabelRecord> &PreparedReport::rowsOfPage(int pageIndex) const
{
    if (pageIndex != m_cachedPage) {
        m_cachedRows.clear(); // one page at a time
        m_cachedRows = m_labels->labels(std::max(pageIndex * perPage() - m_skip, 0), labelsOnPage(pageIndex));
        m_cachedPage = pageIndex;
    }
    return m_cachedRows;
}

void PreparedReport::paintPage(QPainter &painter, int pageIndex) const
{
    paintPage(painter, pageIndex, LabelScale::forDevice(painter));
}

void PreparedReport::paintPage(QPainter &painter, int pageIndex, const LabelScale &scale, const QRectF &visibleMm) const
{
    if (pageIndex < 0 || pageIndex >= pageCount())
        return;
    const QVector<LabelRecord> &rows = rowsOfPage(pageIndex);
    const int firstCell = pageIndex == 0 ? m_skip : 0;
    for (int i = 0; i < rows.size(); ++i) {
        const QRectF cell = m_page.sheet.labelRect(firstCell + i);
        if (visibleMm.isValid() && !visibleMm.intersects(cell))
            continue;
        const LabelRecord &row = rows[i];
        const QImage picture = row.picture && !row.picture->isEmpty() ? m_pictures->picture(*row.picture) : QImage();
        paintLabel(painter, m_page, cell, row, picture, scale);
    }
}

void PreparedReport::paintOutlines(QPainter &painter, const LabelScale &scale, const QRectF &visibleMm) const
{
    for (int cell = 0; cell < m_page.sheet.labelsPerPage(); ++cell)
        if (const QRectF r = m_page.sheet.labelRect(cell); !visibleMm.isValid() || visibleMm.intersects(r))
            paintLabelOutline(painter, m_page.sheet, r, scale.pxPerMm);
}

namespace {

void paintObject(QPainter &painter, const DesignObject &o, const QRectF &box, const LabelRecord &row, const QImage &picture,
                 const LabelScale &scale)
{
    switch (o.kind) {
    case DesignObjectKind::Text: {
        QFont font(o.fontFamily);
        font.setPixelSize(std::max(1, qRound(o.fontSize * scale.pointsToPx)));
        font.setBold(o.bold);
        font.setItalic(o.italic);
        painter.setFont(font);
        painter.setPen(Qt::black);
        const QString text = LabelFields::expand(o.text, row);
        const int flags = int(o.alignment) | Qt::TextWordWrap;
        painter.drawText(box, flags, text);
        if (scale.markOverflow && textOverflows(painter, box, flags, text))
            paintOverflowMark(painter, box);
        break;
    }
    case DesignObjectKind::Picture:
        if (!picture.isNull() && o.field.compare(LabelFields::pictureFieldName(), Qt::CaseInsensitive) == 0)
            painter.drawImage(keepAspect(box, picture.size()), picture);
        break;
    case DesignObjectKind::Line:
    case DesignObjectKind::Frame: {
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
    painter.setPen(QPen(QColor(160, 160, 160), 0));
    painter.setBrush(Qt::NoBrush);
    painter.drawPath(labelOutlinePath(sheet.outline, box, pxPerMm));
    painter.restore();
}
