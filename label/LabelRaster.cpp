#include "label/LabelRaster.h"

#include "label/GreySurface.h"
#include "label/LabelFields.h"
#include "label/PreparedReport.h"

#include <QPainter>
#include <algorithm>
#include <cmath>

namespace {

int turnOf(const DesignObject &o)
{
    return ((o.rotation % 360) + 360) % 360;
}

bool isUprightRecordPicture(const DesignObject &o)
{
    return o.kind == DesignObjectKind::Picture && turnOf(o) == 0
        && o.field.compare(LabelFields::pictureFieldName(), Qt::CaseInsensitive) == 0;
}

} // namespace

bool objectReaches(const DesignObject &o, const QRectF &areaMm, double mmPerDot)
{
    // A line runs between its box's corners, so the box may be flat; a box turned by other than
    // right angles sweeps the circle around it.
    QRectF box = QRectF(o.rect.topLeft(), o.rect.bottomRight()).normalized();
    if (turnOf(o) % 90 != 0) {
        const double radius = std::hypot(box.width(), box.height()) / 2;
        box = QRectF(box.center() - QPointF(radius, radius), QSizeF(2 * radius, 2 * radius));
    }
    const double reach = std::max(o.lineWidth, mmPerDot) / 2 + mmPerDot;
    return box.adjusted(-reach, -reach, reach, reach).intersects(areaMm);
}

LabelRaster::LabelRaster(const LabelPage &page, int dpi, bool wholeDots)
    : m_page(page), m_dpi(std::max(dpi, 1)), m_wholeDots(wholeDots)
{}

QRect LabelRaster::dotsOf(const QRectF &areaMm, const QPointF &labelMm) const
{
    const double pxPerMm = dotsPerMm();
    const QRectF area = areaMm.translated(labelMm);
    const QPoint first(int(std::floor(area.left() * pxPerMm)), int(std::floor(area.top() * pxPerMm)));
    const QPoint end(int(std::ceil(area.right() * pxPerMm)), int(std::ceil(area.bottom() * pxPerMm)));
    return QRect(first, QSize(end.x() - first.x(), end.y() - first.y()).expandedTo(QSize(1, 1)));
}

QImage LabelRaster::draw(GreySurface &surface, const QRect &dots, const QPointF &labelMm, const LabelRecord &record,
                         const QImage &picture, const LabelArt *art, const PictureDots &pictureDots) const
{
    const double pxPerMm = dotsPerMm();
    const QRectF labelArea(labelMm, m_page.sheet.labelSize);
    const QPointF origin = dots.topLeft();
    const QRectF areaMm(origin / pxPerMm - labelMm, QSizeF(dots.size()) / pxPerMm);
    surface.reset(dots.size());
    // Objects are painted in the design's order, so that what lies on top stays on top; the
    // record's upright pictures may be scaled onto the dots directly between them.
    LabelPage painted{m_page.sheet, {}};
    const auto paint = [&] {
        if (painted.objects.isEmpty())
            return;
        QImage canvas = surface.image();
        QPainter painter(&canvas);
        painter.setClipRect(QRect(QPoint(), surface.size())); // the padding stays white
        painter.translate(-origin);
        paintLabel(painter, painted, labelArea, record, picture, {pxPerMm, m_dpi / 72.0, false, m_wholeDots}, art);
        painted.objects.clear();
    };
    for (const DesignObject &o : m_page.objects) {
        if (!objectReaches(o, areaMm, 1 / pxPerMm))
            continue;
        if (m_wholeDots || !pictureDots || !isUprightRecordPicture(o)) {
            painted.objects << o;
            continue;
        }
        paint();
        pictureDots(surface, QRectF((labelMm + o.rect.topLeft()) * pxPerMm - origin, o.rect.size() * pxPerMm));
    }
    paint();
    surface.cutAtHalfGrey();
    return surface.dots();
}
